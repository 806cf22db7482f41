#pragma once

#include "platform/settingsbacking.h"
#include "settings/settingsstore.h"
#include "settings/settingstext.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The settings of one section of the store as a table: one row per key,
// giving the key, the text a never-written key reads as, and how the text
// converts to and from its field of the section's record. Reading, writing,
// the defaults and the options dialog's Reset all walk the table, so a new
// setting is one row, and a new section one table over its own record.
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
  // Converts `text` into the field; false (field unchanged) when it cannot.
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
// when given) into its field. False when the text could not be converted;
// the field is then unchanged.
template <typename Record>
bool ReadRow(const SettingsBacking &store, std::string_view section,
             const SettingRow<Record> &row, Record &record,
             const std::optional<std::string> &defaultText = std::nullopt) {
  const std::string text =
      ReadSetting(store, kAppName, section, row.key,
                  defaultText ? *defaultText : DefaultTextOf(row));
  return row.read(text, record);
}

// Writes every row of the section, in its order.
template <typename Record>
void WriteSection(SettingsBacking &store,
                  const SettingsSection<Record> &section,
                  const Record &record) {
  for (const SettingRow<Record> &row : section.rows) {
    WriteSetting(store, kAppName, section.name, row.key, row.write(record));
  }
}

} // namespace cantalo::settings
