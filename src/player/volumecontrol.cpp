/*
 * Reads the gain from the live sound each time instead of holding a copy; only the value last
 * stored is remembered, to spare needless writes.
 */
#include "player/volumecontrol.h"

#include "platform/apptitle.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "settings/settingstext.h"

#include <algorithm>
#include <cmath>

namespace cantalo {

VolumeControl::VolumeControl(LiveSound &sound, SettingsBacking &store)
    : sound_(sound), store_(store), kept_(sound.Gain()) {}

int VolumeControl::Percent() const {
  return static_cast<int>(std::lround(sound_.Gain() * 100.0));
}

int VolumeControl::TopPercent() const { return std::max(100, Percent()); }

void VolumeControl::SetPercent(int percent) {
  // Limits the gain to 0 to 10: 1500 becomes 1000 %, a gain of 10.
  sound_.SetGain(std::clamp(percent, 0, 1000) / 100.0);
}

Outcome VolumeControl::Keep() {
  const double gain = sound_.Gain();
  if (gain == kept_) {
    return Outcome::Done();
  }
  const Outcome write =
      WriteSetting(store_, kAppName, settings::kSound, settings::kGain,
                   settings::FormatSingle(static_cast<float>(gain)));
  // After a failed write the old value stays, so the next Keep() tries again.
  if (write.Ok()) {
    kept_ = gain;
  }
  return write;
}

} // namespace cantalo
