#include "settings/windowplacement.h"

#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "settings/settingstext.h"

#include <array>
#include <optional>
#include <string>

#include <cmath>

namespace cantalo {

namespace {

using settings::AsInt16;
using settings::AsSingle;
using settings::Row;
using settings::SettingRow;

// Section "Window", in the order it is written. Top and Left have no fixed
// default: the reads centre the window (ReadWindowPosition).
constexpr std::array<SettingRow<WindowPlacement>, 5> kWindowRows = {
    Row<WindowPlacement, AsInt16, &WindowPlacement::windowState>(
        settings::kWindowState, "0"),
    Row<WindowPlacement, AsSingle, &WindowPlacement::top>(settings::kTop, ""),
    Row<WindowPlacement, AsSingle, &WindowPlacement::left>(settings::kLeft, ""),
    Row<WindowPlacement, AsSingle, &WindowPlacement::height>(settings::kHeight,
                                                             "6000"),
    Row<WindowPlacement, AsSingle, &WindowPlacement::width>(settings::kWidth,
                                                            "8175"),
};

constexpr settings::SettingsSection<WindowPlacement> kWindowSection{
    settings::kWindow, kWindowRows};

// Reads `key` into its field, with `defaultText` when given instead of the
// row's; a failure is added to `failures`.
void ReadKey(const SettingsBacking &store, std::string_view key,
             WindowPlacement &placement, ReadFailures &failures,
             const std::optional<std::string> &defaultText = std::nullopt) {
  const SettingRow<WindowPlacement> *row = kWindowSection.Find(key);
  if (!settings::ReadRow(store, kWindowSection.name, *row, placement,
                         defaultText)) {
    failures.Add(key);
  }
}

} // namespace

const settings::SettingsSection<WindowPlacement> &WindowSection() {
  return kWindowSection;
}

std::int64_t CentredPosition(double screenLength, double windowLength) {
  // nearbyint rounds halves to even; integer division drops toward zero.
  const double difference = std::nearbyint(screenLength - windowLength);
  return static_cast<std::int64_t>(difference) / 2;
}

ReadFailures ReadWindowSize(const SettingsBacking &store,
                            WindowPlacement &placement) {
  ReadFailures failures;
  for (std::string_view key :
       {settings::kWindowState, settings::kHeight, settings::kWidth}) {
    ReadKey(store, key, placement, failures);
  }
  return failures;
}

ReadFailures ReadWindowPosition(const SettingsBacking &store,
                                WindowPlacement &placement, TwipsSize screen,
                                TwipsSize window) {
  ReadFailures failures;
  ReadKey(store, settings::kTop, placement, failures,
          std::to_string(CentredPosition(screen.height, window.height)));
  ReadKey(store, settings::kLeft, placement, failures,
          std::to_string(CentredPosition(screen.width, window.width)));
  return failures;
}

ReadFailures ReadWindowPlacement(const SettingsBacking &store,
                                 WindowPlacement &placement, TwipsSize screen) {
  ReadFailures failures = ReadWindowSize(store, placement);
  failures.Add(ReadWindowPosition(
      store, placement, screen, TwipsSize{placement.width, placement.height}));
  return failures;
}

void WriteWindowPlacement(SettingsBacking &store,
                          const WindowPlacement &placement) {
  settings::WriteSection(store, kWindowSection, placement);
}

} // namespace cantalo
