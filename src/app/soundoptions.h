#pragma once

// The sequencer device's options from the stored "Sound" settings: what the
// program hands the device it creates.
#include "platform/fluidsynth/fluidsynthsequencer.h"
#include "settings/soundsettings.h"

namespace cantalo {

inline FluidSynthOptions ToFluidSynthOptions(const SoundSettings &sound) {
  FluidSynthOptions options;
  options.output = sound.output == SoundOutputChoice::Silent
                       ? AudioOutput::Silent
                       : AudioOutput::System;
  options.soundFontPath = sound.soundFont;
  options.gain = sound.gain;
  options.reverb = sound.reverb;
  options.chorus = sound.chorus;
  options.lyricOffsetMs = sound.lyricOffset;
  return options;
}

} // namespace cantalo
