#pragma once

#include "platform/settingsbacking.h"
#include "settings/optionssettings.h"
#include "settings/settingstable.h"

#include <cstdint>

namespace cantalo {

// The player window's placement as stored in section "Window". Positions and
// outer sizes in twips. A stored text that cannot be converted, or is out of
// its key's range (windowplacement.cpp), gives the field its default: the
// state normal, the default size, the position centred.
struct WindowPlacement {
  std::int16_t windowState = 0; // 0 normal, 1 minimised, 2 maximised
  float top = 0;
  float left = 0;
  float height = 0;
  float width = 0;

  bool operator==(const WindowPlacement &) const = default;
};

inline constexpr float kDefaultWindowHeight = 6000;
inline constexpr float kDefaultWindowWidth = 8175;

// Section "Window": one row per key of WindowPlacement, in the order they
// are written.
const settings::SettingsSection<WindowPlacement> &WindowSection();

// A size in twips.
struct TwipsSize {
  double width = 0;
  double height = 0;
};

// The centred position of a window on a screen (twips) along one axis: the
// difference rounded to an integer (halves to even), then halved toward
// zero.
std::int64_t CentredPosition(double screenLength, double windowLength);

// Reads WindowState, Height and Width, in that order. Height defaults to
// 6000, Width to 8175.
ReadFailures ReadWindowSize(const SettingsBacking &store,
                            WindowPlacement &placement);

// Reads Top and Left, in that order. Their defaults centre a window of
// `window`'s outer size (as just restored) on `screen`.
ReadFailures ReadWindowPosition(const SettingsBacking &store,
                                WindowPlacement &placement, TwipsSize screen,
                                TwipsSize window);

// The whole read in its order (WindowState, Height, Width, Top, Left), for a
// caller that takes the restored size to be the one just read.
ReadFailures ReadWindowPlacement(const SettingsBacking &store,
                                 WindowPlacement &placement, TwipsSize screen);

// Writes WindowState, Top, Left, Height and Width, in that order; stops at
// the first write that fails and gives its outcome (for the message
// SaveFailureText makes).
Outcome WriteWindowPlacement(SettingsBacking &store,
                             const WindowPlacement &placement);

} // namespace cantalo
