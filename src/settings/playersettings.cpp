/*
 * Converts the player's settings between their record and the texts of their section. Two name
 * tables serve both directions: ByName turns a text into an enum value and NameOf turns a value
 * into its text. The public parse and text functions wrap these, and small conversion types hand
 * them to the rows of the section table. Reading and writing then pass that table to the shared
 * section functions.
 */
#include "settings/playersettings.h"

#include "settings/settingskeys.h"

#include <array>
#include <cctype>

namespace cantalo {

namespace {

using settings::AsBoolean;
using settings::AsText;
using settings::Row;
using settings::SettingRow;

// Compares without regard to case but trims nothing: "WIPE" matches "Wipe", while "Box " does not
// match "Box". The length check also keeps b[i] within range in the loop.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast is needed because std::tolower is undefined for negative values other than EOF,
    // which a plain char above 127 can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

constexpr std::array<std::pair<HighlightStyle, std::string_view>, 3>
    kStyleNames = {{{HighlightStyle::Box, "Box"},
                    {HighlightStyle::Sung, "Sung"},
                    {HighlightStyle::Wipe, "Wipe"}}};

// On and Off are stored as "True" and "False", so the text "On" does not parse.
constexpr std::array<std::pair<CountInChoice, std::string_view>, 3>
    kCountInNames = {{{CountInChoice::Auto, "Auto"},
                      {CountInChoice::On, "True"},
                      {CountInChoice::Off, "False"}}};

template <typename Value, std::size_t Count>
std::optional<Value>
ByName(const std::array<std::pair<Value, std::string_view>, Count> &names,
       std::string_view text) {
  for (const auto &[value, name] : names) {
    if (SameLetters(name, text)) {
      return value;
    }
  }
  return std::nullopt;
}

// A value missing from the table gets the first entry's name, so the order of the tables matters:
// the fallbacks are "Box" and "Auto".
template <typename Value, std::size_t Count>
std::string_view
NameOf(const std::array<std::pair<Value, std::string_view>, Count> &names,
       Value value) {
  for (const auto &[each, name] : names) {
    if (each == value) {
      return name;
    }
  }
  return names.front().second;
}

// Gives the enum the Parse and Format pair that Row expects of a conversion. Format copies the
// view because a row's write returns an owned string.
struct AsHighlightStyle {
  static std::optional<HighlightStyle> Parse(std::string_view text) {
    return ParseHighlightStyle(text);
  }
  static std::string Format(HighlightStyle value) {
    return std::string(HighlightStyleText(value));
  }
};

struct AsCountIn {
  static std::optional<CountInChoice> Parse(std::string_view text) {
    return ParseCountInChoice(text);
  }
  static std::string Format(CountInChoice value) {
    return std::string(CountInChoiceText(value));
  }
};

// A screen's name: plain text of a sensible length.
constexpr bool ScreenName(const std::string &text) {
  // An empty text passes, which the default of SingersScreen relies on. The limit is in bytes: 256
  // are accepted, 257 refused.
  return settings::IsPlainText(text, 256);
}

// The default texts repeat the initialisers of PlayerSettings. Change both together, or a fresh
// record will differ from one read from an empty store.
constexpr std::array<SettingRow<PlayerSettings>, 5> kPlayerRows = {
    Row<PlayerSettings, AsBoolean, &PlayerSettings::keepPlaying>(
        settings::kKeepPlaying, "False"),
    Row<PlayerSettings, settings::Within<AsText, ScreenName>,
        &PlayerSettings::singersScreen>(settings::kSingersScreen, ""),
    Row<PlayerSettings, AsCountIn, &PlayerSettings::countIn>(settings::kCountIn,
                                                             "Auto"),
    Row<PlayerSettings, AsHighlightStyle, &PlayerSettings::highlightStyle>(
        settings::kHighlightStyle, "Box"),
    Row<PlayerSettings, AsBoolean, &PlayerSettings::pitchLine>(
        settings::kPitchLine, "False"),
};

constexpr settings::SettingsSection<PlayerSettings> kPlayerSection{
    settings::kPlayer, kPlayerRows};

} // namespace

std::optional<HighlightStyle> ParseHighlightStyle(std::string_view text) {
  return ByName(kStyleNames, text);
}

std::string_view HighlightStyleText(HighlightStyle style) {
  return NameOf(kStyleNames, style);
}

std::optional<CountInChoice> ParseCountInChoice(std::string_view text) {
  return ByName(kCountInNames, text);
}

std::string_view CountInChoiceText(CountInChoice choice) {
  return NameOf(kCountInNames, choice);
}

const settings::SettingsSection<PlayerSettings> &PlayerSection() {
  return kPlayerSection;
}

// A text that does not convert is followed by a read of the row's default, whatever `player` held
// before. An unknown HighlightStyle, for example, gives Box and lists the key.
ReadFailures ReadPlayerSettings(const SettingsBacking &store,
                                PlayerSettings &player) {
  return settings::ReadSection(store, kPlayerSection, player);
}

Outcome WritePlayerSettings(SettingsBacking &store,
                            const PlayerSettings &player) {
  return settings::WriteSection(store, kPlayerSection, player);
}

} // namespace cantalo
