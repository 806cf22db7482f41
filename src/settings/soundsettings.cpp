/*
 * Maps each sound setting to a key, a default text and a converter, and reads and writes the
 * section through that one table. A converter turns stored text into a value within its range or
 * gives nothing, and turns a value back into text. Loading starts from the defaults and shows one
 * message that names the keys that failed. The lyric offsets of single outputs lie outside the
 * table, under keys made from the device names, but use the same offset converter.
 */
#include "settings/soundsettings.h"

#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "settings/settingstext.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>

namespace cantalo {

namespace {

using settings::AsBoolean;
using settings::Row;
using settings::SettingRow;

// Counted in bytes, not characters; a text of exactly 4096 still passes. The limit holds for both
// rows that use AsPath, the SoundFont and the input.
constexpr std::size_t kMaxPathBytes = 4096;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// Words of different length are never equal, so "Sys" does not match "System". The casts are
// needed because std::tolower is undefined for negative char values.
bool SameWord(std::string_view text, std::string_view word) {
  return std::equal(text.begin(), text.end(), word.begin(), word.end(),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// A file path as it is, without control characters and of a length a path
// can have.
struct AsPath {
  // The text is not trimmed, as blanks can belong to a file name. Bytes from 0x80 up pass, so
  // UTF-8 names are kept; without the cast a signed char would make them negative and thus smaller
  // than 0x20.
  static std::optional<std::string> Parse(std::string_view text) {
    if (text.size() > kMaxPathBytes ||
        std::any_of(text.begin(), text.end(), [](char c) {
          return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        })) {
      return std::nullopt;
    }
    return std::string(text);
  }
  static std::string Format(const std::string &path) { return path; }
};

// "System" or "Silent", in any letter case.
struct AsOutput {
  static std::optional<SoundOutputChoice> Parse(std::string_view text) {
    const std::string_view word = Trimmed(text);
    if (SameWord(word, "System")) {
      return SoundOutputChoice::System;
    }
    if (SameWord(word, "Silent")) {
      return SoundOutputChoice::Silent;
    }
    if (SameWord(word, "MIDI")) {
      return SoundOutputChoice::Midi;
    }
    return std::nullopt;
  }
  static std::string Format(SoundOutputChoice output) {
    switch (output) {
    case SoundOutputChoice::Silent:
      return "Silent";
    case SoundOutputChoice::Midi:
      return "MIDI";
    case SoundOutputChoice::System:
      // System shares the return after the switch, so a value outside the enumeration is written
      // as "System" too.
      break;
    }
    return "System";
  }
};

// A MIDI port's name as the port lists give it: no control characters, of a
// length a name can have.
struct AsPortName {
  // An empty text converts, as the row's default needs: it means that no port is named.
  static std::optional<std::string> Parse(std::string_view text) {
    if (text.size() > 512 || std::any_of(text.begin(), text.end(), [](char c) {
          return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        })) {
      return std::nullopt;
    }
    return std::string(text);
  }
  static std::string Format(const std::string &name) { return name; }
};

// "GM", "GS" or "XG".
struct AsMidiReset {
  static std::optional<std::string> Parse(std::string_view text) {
    const std::string_view word = Trimmed(text);
    for (const char *reset : {"GM", "GS", "XG"}) {
      if (SameWord(word, reset)) {
        // Gives the spelling of the list, not the stored one: " gs " becomes "GS", so later code
        // can compare the exact text.
        return std::string(reset);
      }
    }
    return std::nullopt;
  }
  static std::string Format(const std::string &reset) { return reset; }
};

// A number from 0 to 10.
struct AsGain {
  static std::optional<float> Parse(std::string_view text) {
    const auto value = settings::ParseSingle(text);
    // The range is tested in this negated form so that NaN is refused: both comparisons are false
    // for it, while a test for being below 0 or above 10 would let it through.
    if (!value || !(*value >= 0.0f && *value <= 10.0f)) {
      return std::nullopt;
    }
    return *value;
  }
  static std::string Format(float gain) { return settings::FormatSingle(gain); }
};

// Whole milliseconds from -500 to 500.
struct AsLyricOffset {
  static std::optional<std::int16_t> Parse(std::string_view text) {
    // The limits are applied before the cast, so the narrowing to 16 bits cannot change the value.
    // Fractions are rounded, halves to even: "2.5" gives 2.
    const auto value = settings::ParseInteger(text, -500, 500);
    if (!value) {
      return std::nullopt;
    }
    return static_cast<std::int16_t>(*value);
  }
  static std::string Format(std::int16_t offset) {
    return settings::FormatInteger(offset);
  }
};

using Sound = SoundSettings;

// The default texts have to agree with the initialisers in SoundSettings, such as "0.2" with 0.2f.
// A further row also needs the array size raised.
constexpr std::array<SettingRow<Sound>, 9> kSoundRows = {
    Row<Sound, AsPath, &Sound::soundFont>(settings::kSoundFont, ""),
    Row<Sound, AsOutput, &Sound::output>(settings::kOutput, "System"),
    Row<Sound, AsGain, &Sound::gain>(settings::kGain, "0.2"),
    Row<Sound, AsBoolean, &Sound::reverb>(settings::kReverb, "True"),
    Row<Sound, AsBoolean, &Sound::chorus>(settings::kChorus, "True"),
    Row<Sound, AsLyricOffset, &Sound::lyricOffset>(settings::kLyricOffset, "0"),
    Row<Sound, AsPortName, &Sound::midiPort>(settings::kMidiPort, ""),
    Row<Sound, AsMidiReset, &Sound::midiReset>(settings::kMidiReset, "GM"),
    Row<Sound, AsPath, &Sound::input>(settings::kInput, ""),
};

constexpr settings::SettingsSection<Sound> kSoundSection{settings::kSound,
                                                         kSoundRows};

} // namespace

const settings::SettingsSection<SoundSettings> &SoundSection() {
  return kSoundSection;
}

ReadFailures ReadSoundSettings(const SettingsBacking &store,
                               SoundSettings &sound) {
  return settings::ReadSection(store, kSoundSection, sound);
}

std::string SoundSettingsFailureText(const ReadFailures &failures) {
  if (!failures.Any()) {
    return {};
  }
  std::string keys;
  for (const std::string_view key : failures.keys) {
    if (!keys.empty()) {
      keys += ", ";
    }
    keys += key;
  }
  return "These sound settings could not be read, so their defaults are "
         "used: " +
         keys + ".";
}

SoundSettings LoadSoundSettings(const SettingsBacking &store,
                                MessageBox &messages) {
  // Starts with the defaults of the record. A key that fails to convert leaves its field alone,
  // which makes the message's claim about defaults true.
  SoundSettings sound;
  const ReadFailures failures = ReadSoundSettings(store, sound);
  if (failures.Any()) {
    messages.Show(SoundSettingsFailureText(failures), "",
                  MessageIcon::Exclamation);
  }
  return sound;
}

Outcome WriteSoundSettings(SettingsBacking &store, const SoundSettings &sound) {
  return settings::WriteSection(store, kSoundSection, sound);
}

// Works byte by byte on at most the first 256 bytes: "USB Audio:1" becomes "USB_Audio_1". Reading
// and writing both go through this function, so a change here would leave offsets already stored
// under their old keys.
std::string OutputOffsetKey(const std::string &device) {
  std::string key = device.substr(0, 256);
  for (char &c : key) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' &&
        c != '-') {
      c = '_';
    }
  }
  // An empty device name still needs a key, so it gets "_".
  return key.empty() ? std::string("_") : key;
}

std::optional<std::int16_t> ReadOutputLyricOffset(const SettingsBacking &store,
                                                  const std::string &device) {
  const std::optional<std::string> text = store.Value(
      kAppName, settings::kLyricOffsets, OutputOffsetKey(device));
  // A missing entry and one that does not convert give the same empty result; the caller cannot
  // tell them apart.
  if (!text) {
    return std::nullopt;
  }
  return AsLyricOffset::Parse(*text);
}

// The range is not checked here. The caller has to keep to -500 to 500, since a stored 600 would
// give nothing when read again.
Outcome WriteOutputLyricOffset(SettingsBacking &store,
                               const std::string &device,
                               std::int16_t milliseconds) {
  return WriteSetting(store, kAppName, settings::kLyricOffsets,
                      OutputOffsetKey(device),
                      AsLyricOffset::Format(milliseconds));
}

} // namespace cantalo
