#pragma once

#include "platform/settingsbacking.h"
#include "settings/settingsstore.h"
#include "settings/settingstext.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The settings of one section of the store as a table: one row per key,
// giving the key, the text a never-written key reads as, how the text
// converts to and from its field of the section's record, and which values
// the field takes. Reading, writing, the defaults and the options dialog's
// Reset all walk the table, so a new setting is one row, and a new section
// one table over its own record.
//
// The rule for every key: a stored text that cannot be converted, or whose
// value lies outside what the windows can produce (a font of 100,000 points,
// a line count of 10), gives the field its default, and the read reports the
// failure. A damaged file so never gives black text on black, a zero-point
// font or a window off every screen.
namespace cantalo {

// The keys whose stored text failed to convert during one load, in the
// order they were read.
struct ReadFailures {
  std::vector<std::string_view> keys;

  bool Any() const { return !keys.empty(); }
  void Add(std::string_view key) { keys.push_back(key); }
  void Add(const ReadFailures &other) {
    keys.insert(keys.end(), other.keys.begin(), other.keys.end());
  }
};

} // namespace cantalo

namespace cantalo::settings {

template <typename Record> struct SettingRow {
  std::string_view key;
  // The text the key reads as when it was never written.
  std::string_view defaultText;
  // When given, the default text instead, as it is at the time of the read
  // (the current directory).
  std::string (*currentDefault)() = nullptr;
  // Whether the options dialog's Reset sets the field to its default.
  bool reset = true;
  // Converts `text` into the field; false (field unchanged) when it cannot
  // or its value is outside the field's range.
  bool (*read)(std::string_view text, Record &record) = nullptr;
  // The text the field is written as.
  std::string (*write)(const Record &record) = nullptr;
};

// A section of the store and its rows, in the order they are written.
template <typename Record> struct SettingsSection {
  std::string_view name;
  std::span<const SettingRow<Record>> rows;

  // The row of `key`; null when the section has none.
  const SettingRow<Record> *Find(std::string_view key) const {
    for (const SettingRow<Record> &row : rows) {
      if (row.key == key) {
        return &row;
      }
    }
    return nullptr;
  }
};

// The field a chain of members names: Field<&DisplayOptions::font,
// &SongFont::size>.
template <auto... Members> struct Field {
  template <typename Record> static auto &Of(Record &record) {
    return (record.*....*Members);
  }
};

// The conversions of the stored texts (see settingstext.h).
struct AsText {
  static std::optional<std::string> Parse(std::string_view text) {
    return std::string(text);
  }
  static std::string Format(const std::string &value) { return value; }
};
struct AsBoolean {
  static std::optional<bool> Parse(std::string_view text) {
    return ParseBoolean(text);
  }
  static std::string Format(bool value) { return FormatBoolean(value); }
};
struct AsColour {
  static std::optional<Colour> Parse(std::string_view text) {
    return ParseColour(text);
  }
  static std::string Format(Colour value) { return FormatInteger(value); }
};
struct AsInt16 {
  static std::optional<std::int16_t> Parse(std::string_view text) {
    return ParseInt16(text);
  }
  static std::string Format(std::int16_t value) { return FormatInteger(value); }
};
struct AsFontSize {
  static std::optional<Decimal4> Parse(std::string_view text) {
    return ParseFontSize(text);
  }
  static std::string Format(Decimal4 value) { return FormatFontSize(value); }
};
struct AsSingle {
  static std::optional<float> Parse(std::string_view text) {
    return ParseSingle(text);
  }
  static std::string Format(float value) { return FormatSingle(value); }
};

// `Conversion` kept to the values `Valid` accepts: any other value converts
// as a text that cannot be converted.
template <typename Conversion, auto Valid> struct Within {
  static auto Parse(std::string_view text)
      -> decltype(Conversion::Parse(text)) {
    auto value = Conversion::Parse(text);
    if (value && !Valid(*value)) {
      return std::nullopt;
    }
    return value;
  }
  template <typename Value> static std::string Format(const Value &value) {
    return Conversion::Format(value);
  }
};

// Whether a text has no control characters (bytes below 32, and 127) and
// at most `max` bytes.
constexpr bool IsPlainText(std::string_view text, std::size_t max) {
  if (text.size() > max) {
    return false;
  }
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      return false;
    }
  }
  return true;
}

template <typename Record, typename Conversion, typename Access>
bool ReadField(std::string_view text, Record &record) {
  const auto value = Conversion::Parse(text);
  if (!value) {
    return false;
  }
  Access::Of(record) = *value;
  return true;
}

template <typename Record, typename Conversion, typename Access>
std::string WriteField(const Record &record) {
  return Conversion::Format(Access::Of(record));
}

// A row of `Record` whose field is reached by `Members` and converted by
// `Conversion`.
template <typename Record, typename Conversion, auto... Members>
constexpr SettingRow<Record>
Row(std::string_view key, std::string_view defaultText, bool reset = true) {
  using Access = Field<Members...>;
  return SettingRow<Record>{key,
                            defaultText,
                            nullptr,
                            reset,
                            &ReadField<Record, Conversion, Access>,
                            &WriteField<Record, Conversion, Access>};
}

// The text a never-written key reads as.
template <typename Record>
std::string DefaultTextOf(const SettingRow<Record> &row) {
  return row.currentDefault != nullptr ? row.currentDefault()
                                       : std::string(row.defaultText);
}

// Reads the row's key (its default when never written, or `defaultText`
// when given) into its field. False when the stored text could not be
// converted or was out of range; the field then takes the default.
template <typename Record>
bool ReadRow(const SettingsBacking &store, std::string_view section,
             const SettingRow<Record> &row, Record &record,
             const std::optional<std::string> &defaultText = std::nullopt) {
  const std::string fallback = defaultText ? *defaultText : DefaultTextOf(row);
  const std::string text =
      ReadSetting(store, kAppName, section, row.key, fallback);
  if (row.read(text, record)) {
    return true;
  }
  row.read(fallback, record);
  return false;
}

// Reads every row of the section, in its order, each on its own: a stored
// text that does not convert, or is out of range, gives its field the
// default, its key is named in the failures and the reading goes on.
template <typename Record>
ReadFailures ReadSection(const SettingsBacking &store,
                         const SettingsSection<Record> &section,
                         Record &record) {
  ReadFailures failures;
  for (const SettingRow<Record> &row : section.rows) {
    if (!ReadRow(store, section.name, row, record)) {
      failures.Add(row.key);
    }
  }
  return failures;
}

// Writes every row of the section, in its order, and stops at the first
// write that fails, whose outcome it gives.
template <typename Record>
Outcome WriteSection(SettingsBacking &store,
                     const SettingsSection<Record> &section,
                     const Record &record) {
  for (const SettingRow<Record> &row : section.rows) {
    Outcome write =
        WriteSetting(store, kAppName, section.name, row.key, row.write(record));
    if (!write.Ok()) {
      return write;
    }
  }
  return {};
}

} // namespace cantalo::settings
