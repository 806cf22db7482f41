#include "settings/windowplacement.h"

#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "settings/settingstext.h"

#include <cmath>

namespace cantalo {

namespace {

template <typename Field, typename Parse>
void ReadKey(const SettingsBacking &store, std::string_view key,
             std::int64_t defaultValue, Parse parse, Field &field,
             ReadFailures &failures) {
  const std::string text =
      ReadSetting(store, kAppName, settings::kWindow, key, defaultValue);
  if (const auto value = parse(text)) {
    field = *value;
  } else {
    failures.Add(key);
  }
}

} // namespace

std::int64_t CentredPosition(double screenLength, double windowLength) {
  // nearbyint rounds halves to even; integer division drops toward zero.
  const double difference = std::nearbyint(screenLength - windowLength);
  return static_cast<std::int64_t>(difference) / 2;
}

ReadFailures ReadWindowSize(const SettingsBacking &store,
                            WindowPlacement &placement) {
  ReadFailures failures;
  ReadKey(store, settings::kWindowState, 0, settings::ParseInt16,
          placement.windowState, failures);
  ReadKey(store, settings::kHeight,
          static_cast<std::int64_t>(kDefaultWindowHeight),
          settings::ParseSingle, placement.height, failures);
  ReadKey(store, settings::kWidth,
          static_cast<std::int64_t>(kDefaultWindowWidth), settings::ParseSingle,
          placement.width, failures);
  return failures;
}

ReadFailures ReadWindowPosition(const SettingsBacking &store,
                                WindowPlacement &placement, TwipsSize screen,
                                TwipsSize window) {
  ReadFailures failures;
  ReadKey(store, settings::kTop, CentredPosition(screen.height, window.height),
          settings::ParseSingle, placement.top, failures);
  ReadKey(store, settings::kLeft, CentredPosition(screen.width, window.width),
          settings::ParseSingle, placement.left, failures);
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
  using settings::FormatInteger;
  using settings::FormatSingle;
  WriteSetting(store, kAppName, settings::kWindow, settings::kWindowState,
               FormatInteger(placement.windowState));
  WriteSetting(store, kAppName, settings::kWindow, settings::kTop,
               FormatSingle(placement.top));
  WriteSetting(store, kAppName, settings::kWindow, settings::kLeft,
               FormatSingle(placement.left));
  WriteSetting(store, kAppName, settings::kWindow, settings::kHeight,
               FormatSingle(placement.height));
  WriteSetting(store, kAppName, settings::kWindow, settings::kWidth,
               FormatSingle(placement.width));
}

} // namespace cantalo
