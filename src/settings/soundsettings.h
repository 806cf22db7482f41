#pragma once

#include "platform/messagebox.h"
#include "platform/settingsbacking.h"
#include "settings/optionssettings.h"
#include "settings/settingstable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cantalo {

// Where the sound goes: the system's sound server, nowhere (the device
// still plays in real time, silently), or an external instrument on a MIDI
// port.
enum class SoundOutputChoice { System, Silent, Midi };

// Section "Sound": the sequencer device's settings. A new record holds the
// defaults, which are the table's and the device's own behaviour without
// any setting: the installed General MIDI SoundFont, the system's output,
// FluidSynth's gain 0.2 with reverb and chorus, no lyric offset.
struct SoundSettings {
  // Empty: the device looks for an installed SoundFont.
  std::string soundFont;
  SoundOutputChoice output = SoundOutputChoice::System;
  // The synthesizer's gain, 0 to 10.
  float gain = 0.2f;
  bool reverb = true;
  bool chorus = true;
  // Milliseconds, -500 to 500: positive moves the lyrics earlier against the
  // sound, negative later.
  std::int16_t lyricOffset = 0;
  // With Output "MIDI": the port by its name ("MIDI (JACK): synth:in"), and
  // the reset the instrument gets when a song opens ("GM", "GS" or "XG").
  std::string midiPort;
  std::string midiReset = "GM";
  // The sound server's source (its name) the singer is heard through for
  // scoring; empty: none, no scoring.
  std::string input;

  bool operator==(const SoundSettings &) const = default;
};

// The rows of "Sound", in the order they are written: SoundFont, Output,
// Gain, Reverb, Chorus, LyricOffset, MidiPort, MidiReset, Input. A stored
// text outside a key's values (an Output other than "System", "Silent" or
// "MIDI", a MidiReset other than "GM", "GS" or "XG", a Gain outside 0 to 10, an
// offset outside -500 to 500, a SoundFont path or an Input with control characters or
// longer than 4096 bytes, a Reverb or Chorus that is not a boolean) fails
// to convert and leaves the field as it was.
const settings::SettingsSection<SoundSettings> &SoundSection();

// Reads every key of "Sound" into `sound`, each on its own; the keys whose
// text failed to convert, in order.
ReadFailures ReadSoundSettings(const SettingsBacking &store,
                               SoundSettings &sound);

// The message for the keys of "Sound" that could not be read; empty when
// none failed.
std::string SoundSettingsFailureText(const ReadFailures &failures);

// The defaults, with one message when any stored text could not be read:
// the settings as the device is to start with.
SoundSettings LoadSoundSettings(const SettingsBacking &store,
                                MessageBox &messages);

// Writes every key of "Sound"; stops at the first write that fails and
// gives its outcome.
Outcome WriteSoundSettings(SettingsBacking &store, const SoundSettings &sound);

// Section "LyricOffsets": the lyric offset of each output, keyed by what the
// device names it (LiveSound's OutputDevice, with every character but
// letters, digits, '.', '_' and '-' written as '_'), so that a headset and
// the speakers keep offsets of their own. An output without one takes
// "Sound"/"LyricOffset". None when it has none, or its text does not
// convert (whole milliseconds from -500 to 500).
std::string OutputOffsetKey(const std::string &device);
std::optional<std::int16_t> ReadOutputLyricOffset(const SettingsBacking &store,
                                                  const std::string &device);
Outcome WriteOutputLyricOffset(SettingsBacking &store,
                               const std::string &device,
                               std::int16_t milliseconds);

} // namespace cantalo
