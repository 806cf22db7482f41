#pragma once

#include "platform/livesound.h"

#include <string>
#include <vector>

namespace cantalo {

struct FluidSynthOptions {
  AudioOutput output = AudioOutput::System;
  // A SoundFont the user configured; tried before the usual places. Empty:
  // none configured.
  std::string soundFontPath;
  // The usual places, tried in order after the configured one.
  std::vector<std::string> soundFontSearch = DefaultSoundFontSearch();
  // The synthesizer's master gain (FluidSynth's synth.gain, 0 to 10), and
  // its reverb and chorus; FluidSynth's own defaults.
  double gain = 0.2;
  bool reverb = true;
  bool chorus = true;
  // Moves what Position reads later in the song (positive) or earlier
  // (negative) by this many milliseconds, for speakers or headsets that
  // delay the sound further; -500 to 500.
  int lyricOffsetMs = 0;
  // With AudioOutput::Midi: the port, as MidiPortLabel names it, and the
  // reset the instrument gets when a song opens ("GM", "GS" or "XG").
  std::string midiPort;
  std::string midiReset = "GM";
  // The distribution's General MIDI SoundFonts: its default-GM alias first,
  // then the known files by name.
  static std::vector<std::string> DefaultSoundFontSearch();
};

// The range of the user's lyric offset.
inline constexpr int kMinLyricOffsetMs = -500;
inline constexpr int kMaxLyricOffsetMs = 500;

// Why the device cannot do what it was asked, each told to the user in a
// message of its own.
enum class DeviceFailure {
  None,
  // The synthesizer could not be started: no song can be played.
  Synthesizer,
  // Neither the system's sound output nor the silent output could be
  // started: no song can be played.
  SoundOutput,
  // The file cannot be read or is not a MIDI song.
  File,
  // FluidSynth's player could not be made for the song: it cannot start.
  Player,
};

// The message for `failure` of the file at `fileName`; empty for None.
std::string DeviceFailureText(DeviceFailure failure,
                              const std::string &fileName);

// The message for a SoundFont file the synthesizer cannot load.
std::string SoundFontRefusedText(const std::string &path);

// The message that no General MIDI SoundFont was found.
std::string NoSoundFontText();

// The message about a configured SoundFont that could not be loaded: it
// names the file and says what plays instead (`used`; empty: nothing).
std::string ConfiguredSoundFontText(const std::string &configured,
                                    const std::string &used);

// The message that the sound server stopped taking the song's sound, so it
// goes on without sound.
std::string SoundLostText();

// The message that the MIDI port `label` went while the song played.
std::string MidiPortLostText(const std::string &label);

// The message that the MIDI port chosen cannot be played into (`why`, the
// port's own words), so the synthesizer plays instead.
std::string MidiPortFallbackText(const std::string &why);

} // namespace cantalo
