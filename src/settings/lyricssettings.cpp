/*
 * Describes LyricsSettings as one constant table of key, conversion and default text, and hands
 * that same table to the generic section read and write.
 */
#include "settings/lyricssettings.h"

#include "settings/settingskeys.h"

#include <array>
#include <optional>
#include <string>

namespace cantalo {

namespace {

using settings::AsBoolean;
using settings::Row;
using settings::SettingRow;

// An encoding by its name (platform/textencoding.h), letters in any case.
struct AsTextEncoding {
  static std::optional<TextEncoding> Parse(std::string_view text) {
    return ParseTextEncoding(text);
  }
  // The name given here must be one that Parse accepts, or a value written now would fail to
  // convert at the next read.
  static std::string Format(TextEncoding value) {
    return std::string(TextEncodingText(value));
  }
};

// Each default is text in the form its converter parses, and it must mean the same as the field's
// initialiser: "Windows-1252" for TextEncoding::Windows1252, "False" for false.
constexpr std::array<SettingRow<LyricsSettings>, 2> kLyricsRows = {
    Row<LyricsSettings, AsTextEncoding, &LyricsSettings::encoding>(
        settings::kEncoding, "Windows-1252"),
    Row<LyricsSettings, AsBoolean, &LyricsSettings::otherFormats>(
        settings::kOtherFormats, "False"),
};

constexpr settings::SettingsSection<LyricsSettings> kLyricsSection{
    settings::kLyrics, kLyricsRows};

} // namespace

const settings::SettingsSection<LyricsSettings> &LyricsSection() {
  return kLyricsSection;
}

ReadFailures ReadLyricsSettings(const SettingsBacking &store,
                                LyricsSettings &lyrics) {
  return settings::ReadSection(store, kLyricsSection, lyrics);
}

Outcome WriteLyricsSettings(SettingsBacking &store,
                            const LyricsSettings &lyrics) {
  return settings::WriteSection(store, kLyricsSection, lyrics);
}

} // namespace cantalo
