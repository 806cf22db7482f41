#pragma once

// The sound's parts: the synthesizer device, the SoundFont check, the MIDI
// ports, the sound server's sources and the singer's input. They and the
// libraries behind them (FluidSynth, the sound server's, RtMidi, JACK, aubio)
// are built into a module of their own, which the program loads when a part
// is first needed, so its start pays for none of them.
#include "platform/fluidsynth/deviceoptions.h"
#include "platform/fluidsynth/soundfontnotice.h"
#include "platform/messagebox.h"
#include "platform/pitch/microphone.h"
#include "platform/sequencer.h"
#include "platform/singerinput.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace cantalo {

// Changes whenever the table below does: a module of another build is
// refused rather than called wrongly.
inline constexpr int kSoundPartsVersion = 1;

struct SoundParts {
  int version = kSoundPartsVersion;
  // The device for one opening of the player, on the system's output as
  // `options` say.
  SequencerDevice (*makeDevice)(MessageBox &messages, SoundFontNotice &notice,
                                const FluidSynthOptions &options) = nullptr;
  // Whether the synthesizer loads the file at `path` as a SoundFont.
  bool (*soundFontLoads)(const std::string &path) = nullptr;
  // The MIDI ports found now, by the names the settings keep.
  std::vector<std::string> (*midiPortLabels)() = nullptr;
  // The sound server's sources now; none when no server answers in time.
  std::vector<MicrophoneSource> (*microphoneSources)(
      std::chrono::milliseconds timeout) = nullptr;
  // The singer heard through a source: the microphone and its pitch.
  std::unique_ptr<SingerInput> (*makeSingerInput)() = nullptr;
};

// The parts built into whatever links this library: the module hands these
// out, and the tests and benchmarks that link the parts directly use them.
const SoundParts &LinkedSoundParts();

// The module's one entry: its table of parts.
inline constexpr const char *kSoundPartsEntry = "cantalo_sound_parts";
using SoundPartsEntry = const SoundParts *(*)();

} // namespace cantalo
