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
using settings::Within;

// The values each key takes: the window's states 0 (normal), 1 (minimised)
// and 2 (maximised); outer sizes of 1 to 288,000 twips and edges within
// 288,000 twips of the screen's origin either way (200 inches: more than
// any screen, at any scale, shows).
constexpr float kMaxTwips = 288000;

constexpr bool IsWindowState(std::int16_t state) {
  return state >= 0 && state <= 2;
}
constexpr bool IsEdge(float twips) {
  return twips >= -kMaxTwips && twips <= kMaxTwips;
}
constexpr bool IsOuterSize(float twips) {
  return twips >= 1 && twips <= kMaxTwips;
}

using WindowState = Within<AsInt16, &IsWindowState>;
using Edge = Within<AsSingle, &IsEdge>;
using OuterSize = Within<AsSingle, &IsOuterSize>;

// Section "Window", in the order it is written. Top and Left have no fixed
// default: the reads centre the window (ReadWindowPosition).
constexpr std::array<SettingRow<WindowPlacement>, 5> kWindowRows = {
    Row<WindowPlacement, WindowState, &WindowPlacement::windowState>(
        settings::kWindowState, "0"),
    Row<WindowPlacement, Edge, &WindowPlacement::top>(settings::kTop, ""),
    Row<WindowPlacement, Edge, &WindowPlacement::left>(settings::kLeft, ""),
    Row<WindowPlacement, OuterSize, &WindowPlacement::height>(settings::kHeight,
                                                              "6000"),
    Row<WindowPlacement, OuterSize, &WindowPlacement::width>(settings::kWidth,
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

Outcome WriteWindowPlacement(SettingsBacking &store,
                             const WindowPlacement &placement) {
  return settings::WriteSection(store, kWindowSection, placement);
}

} // namespace cantalo
