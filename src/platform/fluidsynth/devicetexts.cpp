// The device's options and the texts of its messages.
#include "platform/fluidsynth/deviceoptions.h"

namespace cantalo {

std::vector<std::string> FluidSynthOptions::DefaultSoundFontSearch() {
  return {
      "/usr/share/sounds/sf2/default-GM.sf2",
      "/usr/share/sounds/sf3/default-GM.sf3",
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/sounds/sf2/TimGM6mb.sf2",
      "/usr/share/sounds/sf2/FluidR3_GS.sf2",
      "/usr/share/soundfonts/default.sf2",
      "/usr/share/soundfonts/FluidR3_GM.sf2",
  };
}

std::string SoundFontRefusedText(const std::string &path) {
  return "This file cannot be used as a SoundFont, so the SoundFont in use "
         "is kept:\n" +
         path;
}

std::string NoSoundFontText() {
  return "No General MIDI SoundFont was found, so songs play without sound. "
         "To hear them, install one, for example with:\n\n"
         "    sudo apt-get install timgm6mb-soundfont\n\n"
         "or set the path of a SoundFont (.sf2) as SoundFont in the section "
         "Sound of the settings.";
}

std::string ConfiguredSoundFontText(const std::string &configured,
                                    const std::string &used) {
  std::string text = "The SoundFont " + configured +
                     " (SoundFont in the section Sound of the settings) could "
                     "not be loaded, so ";
  if (used.empty()) {
    text += "songs play without sound: no other General MIDI SoundFont was "
            "found.";
  } else {
    text += used + " is used instead.";
  }
  return text;
}

std::string SoundLostText() {
  return "The sound server stopped taking the song's sound, so the song goes "
         "on without sound. Open the song again to hear it once the sound "
         "server works.";
}

std::string DeviceFailureText(DeviceFailure failure,
                              const std::string &fileName) {
  switch (failure) {
  case DeviceFailure::None:
    break;
  case DeviceFailure::Synthesizer:
    return "The synthesizer could not be started, so this song cannot be "
           "played:\n" +
           fileName;
  case DeviceFailure::SoundOutput:
    return "The sound output could not be started, so this song cannot be "
           "played:\n" +
           fileName;
  case DeviceFailure::File:
    return "This file cannot be played as a MIDI song:\n" + fileName;
  case DeviceFailure::Player:
    return "The player for this song could not be made, so it cannot be "
           "played:\n" +
           fileName;
  }
  return {};
}

std::string MidiPortLostText(const std::string &label) {
  return "The MIDI port " + label +
         " has gone; the song plays on without sound. Choose another output "
         "in the Sound dialog.";
}

std::string MidiPortFallbackText(const std::string &why) {
  return why + " The song plays through the synthesizer.";
}

} // namespace cantalo
