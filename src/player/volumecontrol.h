#pragma once

#include "base/outcome.h"
#include "platform/livesound.h"
#include "platform/settingsbacking.h"

namespace cantalo {

// The player's volume control: the synthesizer's gain as a percentage (gain
// 1 is 100 %), applied to the device at once and kept in "Sound"/"Gain" for
// the next opening. Plain C++: the window's slider shows what this holds.
class VolumeControl {
public:
  VolumeControl(LiveSound &sound, SettingsBacking &store);

  // The gain in percent, rounded, and the top of the control's range: 100,
  // or the gain when one above 1 was chosen in the Sound dialog, so that it
  // stays within reach.
  int Percent() const;
  int TopPercent() const;
  // Sets the device's gain at once.
  void SetPercent(int percent);
  // Writes the gain to "Sound"/"Gain" when it differs from what was kept.
  Outcome Keep();

private:
  LiveSound &sound_;
  SettingsBacking &store_;
  double kept_;
};

} // namespace cantalo
