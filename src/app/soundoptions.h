#pragma once

// The sequencer device's options from the stored "Sound" settings: what the
// program hands the device it creates.
#include "platform/fluidsynth/deviceoptions.h"
#include "platform/translatable.h"
#include "settings/soundsettings.h"

#include <string>

namespace cantalo {

inline AudioOutput ToAudioOutput(SoundOutputChoice choice) {
  switch (choice) {
  case SoundOutputChoice::Silent:
    return AudioOutput::Silent;
  case SoundOutputChoice::Midi:
    return AudioOutput::Midi;
  case SoundOutputChoice::System:
    break;
  }
  return AudioOutput::System;
}

inline FluidSynthOptions ToFluidSynthOptions(const SoundSettings &sound) {
  FluidSynthOptions options;
  options.output = ToAudioOutput(sound.output);
  options.midiPort = sound.midiPort;
  options.midiReset = sound.midiReset;
  options.soundFontPath = sound.soundFont;
  options.gain = sound.gain;
  options.reverb = sound.reverb;
  options.chorus = sound.chorus;
  options.lyricOffsetMs = sound.lyricOffset;
  return options;
}

// The "Sound" dialog's choices applied to the running device at once; what
// is to be stored comes back. A SoundFont the device refuses (it tells the
// user) keeps the stored one; an emptied SoundFont keeps the one in use
// until the device is made again, when the installed one is looked for.
inline SoundSettings ApplySoundSettings(LiveSound &device,
                                        const SoundSettings &before,
                                        const SoundSettings &chosen) {
  SoundSettings applied = chosen;
  if (chosen.soundFont != before.soundFont && !chosen.soundFont.empty() &&
      !device.UseSoundFont(chosen.soundFont)) {
    applied.soundFont = before.soundFont;
  }
  if (chosen.output == SoundOutputChoice::Midi) {
    if (before.output != SoundOutputChoice::Midi ||
        chosen.midiPort != before.midiPort ||
        chosen.midiReset != before.midiReset) {
      device.SetMidiOutput(chosen.midiPort, chosen.midiReset);
    }
  } else if (chosen.output != before.output) {
    device.SetOutput(ToAudioOutput(chosen.output));
  }
  device.SetGain(chosen.gain);
  device.SetReverb(chosen.reverb);
  device.SetChorus(chosen.chorus);
  device.SetLyricOffset(chosen.lyricOffset);
  return applied;
}

// Told once in a run, at the first play on a device whose system output
// could not be opened and that plays silently instead.
inline constexpr const char *kNoSoundOutputText = CANTALO_TEXT(
    "Messages",
    "No sound output could be opened; the song plays without sound.");

// Which output a device made with `chosen` plays through, for the Sound
// dialog: from its output's name ("pulseaudio", "alsa", "silent", ...).
inline std::string OutputInUseText(AudioOutput chosen,
                                   const std::string &outputName) {
  if (outputName == "pulseaudio") {
    return "The system's sound server";
  }
  if (outputName == "alsa") {
    return "The sound card (ALSA)";
  }
  if (outputName == "silent") {
    return chosen == AudioOutput::Silent
               ? "Silent, as chosen"
               : "None: no sound output could be opened, songs play "
                 "without sound";
  }
  if (outputName == "midi") {
    return "An external instrument on a MIDI port";
  }
  if (outputName == "manual") {
    return "The test clock";
  }
  return "None: the synthesizer could not start";
}

} // namespace cantalo
