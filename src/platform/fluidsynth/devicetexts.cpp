// The device's options and the texts of its messages.
#include "platform/fluidsynth/deviceoptions.h"

#include "base/messagetext.h"

namespace cantalo {

// Gives a new vector on each call. It is the default initializer of soundFontSearch, so changing
// the list in one options object leaves the others alone.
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
  return FillText(message::kSoundFontRefused, {path});
}

// The sequencer's Open shows this when the synthesizer has no SoundFont; the song still opens, so
// the text speaks of silence and not of a failure.
std::string NoSoundFontText() {
  return CANTALO_TEXT(
      "Messages",
      "No General MIDI SoundFont was found, so songs play without sound. "
      "To hear them, install one, for example with:\n\n"
      "    sudo apt-get install timgm6mb-soundfont\n\n"
      "or set the path of a SoundFont (.sf2) as SoundFont in the section "
      "Sound of the settings.");
}

// An empty `used` needs a wording of its own, as there is no second path to fill in.
std::string ConfiguredSoundFontText(const std::string &configured,
                                    const std::string &used) {
  return used.empty()
             ? FillText(message::kConfiguredSoundFontNoOther, {configured})
             : FillText(message::kConfiguredSoundFontOther, {configured, used});
}

// MoveToSilentOutput takes this text only when there is no output to ask for its own LostText.
std::string SoundLostText() {
  return CANTALO_TEXT(
      "Messages",
      "The sound server stopped taking the song's sound, so the song goes "
      "on without sound. Open the song again to hear it once the sound "
      "server works.");
}

// The file name goes into the synthesizer and sound output texts too, because the sequencer keeps
// those failures from its start and reports them when a song is opened.
std::string DeviceFailureText(DeviceFailure failure,
                              const std::string &fileName) {
  switch (failure) {
  case DeviceFailure::None:
    break;
  case DeviceFailure::Synthesizer:
    return FillText(message::kNoSynthesizer, {fileName});
  case DeviceFailure::SoundOutput:
    return FillText(message::kNoSoundOutput, {fileName});
  case DeviceFailure::File:
    return FillText(message::kNotAMidiSong, {fileName});
  case DeviceFailure::Player:
    return FillText(message::kNoPlayer, {fileName});
  }
  return {};
}

std::string MidiPortLostText(const std::string &label) {
  return FillText(message::kMidiPortGone, {label});
}

// `why` is the StartError that UseOutput saves before it discards the output that would not start.
std::string MidiPortFallbackText(const std::string &why) {
  return FillText(message::kMidiPortFallback, {why});
}

} // namespace cantalo
