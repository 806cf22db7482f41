/*
 * Ties the keys of one settings section to the fields of DisplayOptions through a constant table,
 * and answers reads, writes, defaults and resets from it. A read finds the row by key, takes the
 * stored or default text, and passes it through the row's conversion and range check into the
 * field. A write goes the other way, from field to text, without the range check. The table is the
 * only shared state and is never modified, so calls need no particular order.
 */
#include "settings/optionssettings.h"

#include <filesystem>
#include <system_error>

namespace cantalo {

namespace {

using settings::AsBoolean;
using settings::AsColour;
using settings::AsFontSize;
using settings::AsInt16;
using settings::AsText;
using settings::Row;
using settings::SettingRow;
using settings::Within;
using Options = DisplayOptions;

// The values each key takes: those the options dialog can produce, and the
// defaults.
//
// A font name: 1 to 255 characters, no control characters. A font size:
// 1 to 512 points (the font dialog's sizes). A colour: an RGB colour
// (0x000000 to 0xFFFFFF, what the colour dialog gives) or one of the 25
// system colours (0x80000000 to 0x80000018, as the default background).
// The Booleans: any text the conversion takes. A file or folder name: at
// most 4096 bytes, no control characters; the folder not empty. Lines per
// page: -1 (Auto) or 1 to 9. The justification: 0 to 2.
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::size_t kMaxPathBytes = 4096;
constexpr Decimal4 kMinFontSize = Decimal4::FromWhole(1);
constexpr Decimal4 kMaxFontSize = Decimal4::FromWhole(512);
constexpr std::uint32_t kSystemColourCount = 25;

// The limit counts bytes, so a name with multi-byte characters reaches it in fewer than 255
// characters. IsPlainText accepts an empty text, hence the separate check.
constexpr bool IsFontName(const std::string &name) {
  return !name.empty() && settings::IsPlainText(name, kMaxNameBytes);
}
constexpr bool IsFontSize(Decimal4 size) {
  return size >= kMinFontSize && size <= kMaxFontSize;
}
// The unsigned cast makes a system colour, whose top bit is set, compare as a large number. The
// upper bound is exclusive: 0x80000018 passes, while 0x80000019 and 0x01000000 are refused.
constexpr bool IsColour(Colour colour) {
  const auto bits = static_cast<std::uint32_t>(colour);
  return bits <= 0x00FFFFFFu ||
         (bits >= 0x80000000u && bits < 0x80000000u + kSystemColourCount);
}
// An empty name has to pass here, because it is the default of FileName and defaults go through
// the same check.
constexpr bool IsFileName(const std::string &name) {
  return settings::IsPlainText(name, kMaxPathBytes);
}
constexpr bool IsFolderName(const std::string &name) {
  return !name.empty() && settings::IsPlainText(name, kMaxPathBytes);
}
constexpr bool IsLineCount(std::int16_t lines) {
  return lines == kAutoLines || (lines >= 1 && lines <= 9);
}
constexpr bool IsJustification(std::int16_t just) {
  return just >= 0 && just <= 2;
}

using FontNameText = Within<AsText, &IsFontName>;
using FontSizeNumber = Within<AsFontSize, &IsFontSize>;
using ColourNumber = Within<AsColour, &IsColour>;
using FileNameText = Within<AsText, &IsFileName>;
using FolderNameText = Within<AsText, &IsFolderName>;
using LineCount = Within<AsInt16, &IsLineCount>;
using Justification = Within<AsInt16, &IsJustification>;

// The startup directory is the one row Reset leaves, and the one whose
// default is read at the time.
constexpr SettingRow<Options> PathRow() {
  // The empty default text is never used, since currentDefault takes precedence over it. The final
  // false is what makes ResetOptions skip this row.
  SettingRow<Options> row = Row<Options, FolderNameText, &Options::startPath>(
      settings::kPath, "", false);
  // Row leaves this pointer null, so it is set afterwards. Storing the function instead of its
  // result lets the table stay constant while the directory is looked up at each read.
  row.currentDefault = &CurrentDirectoryText;
  return row;
}

// The array size must equal the number of rows: a larger size would add rows whose read and write
// pointers are null. Each default is parsed and checked like a stored text, so it must lie in its
// key's range; "65535", for example, is 0x00FFFF and passes as an RGB colour.
constexpr std::array<SettingRow<Options>, 14> kOptionsRows = {
    Row<Options, FontNameText, &Options::font, &SongFont::name>(
        settings::kFontName, "System"),
    Row<Options, FontSizeNumber, &Options::font, &SongFont::size>(
        settings::kFontSize, "8"),
    Row<Options, AsBoolean, &Options::font, &SongFont::bold>(
        settings::kFontBold, "False"),
    Row<Options, AsBoolean, &Options::font, &SongFont::italic>(
        settings::kFontItalic, "False"),
    Row<Options, ColourNumber, &Options::fontColor>(settings::kFontColor, "0"),
    Row<Options, ColourNumber, &Options::backColor>(settings::kBackColor,
                                                    "&H8000000F"),
    Row<Options, ColourNumber, &Options::highlightColor>(settings::kHighColor,
                                                         "65535"),
    Row<Options, ColourNumber, &Options::ballColor>(settings::kBallColor, "0"),
    Row<Options, AsBoolean, &Options::showBall>(settings::kBall, "True"),
    Row<Options, AsBoolean, &Options::useBitmap>(settings::kBitmap, "False"),
    Row<Options, FileNameText, &Options::bitmapFile>(settings::kFileName, ""),
    PathRow(),
    Row<Options, LineCount, &Options::numLines>(settings::kNumLines, "-1"),
    Row<Options, Justification, &Options::vertJust>(settings::kVertJust, "0"),
};

constexpr settings::SettingsSection<Options> kOptionsSection{settings::kOptions,
                                                             kOptionsRows};

} // namespace

const settings::SettingsSection<DisplayOptions> &OptionsSection() {
  return kOptionsSection;
}

// The views point at the constant key names, so they stay valid after the vector is gone.
std::vector<std::string_view> OptionsKeys() {
  std::vector<std::string_view> keys;
  for (const SettingRow<Options> &row : kOptionsRows) {
    keys.push_back(row.key);
  }
  return keys;
}

// The error_code overload reports a failed lookup through `error` instead of throwing. The empty
// text then returned is refused by IsFolderName, so as a default it leaves startPath as it was.
std::string CurrentDirectoryText() {
  std::error_code error;
  const auto path = std::filesystem::current_path(error);
  if (error) {
    return {};
  }
  return path.string();
}

// An unknown key gives an empty text, which looks the same as the default of FileName.
std::string DefaultText(std::string_view key) {
  const SettingRow<Options> *row = kOptionsSection.Find(key);
  return row != nullptr ? settings::DefaultTextOf(*row) : std::string();
}

bool ReadOption(const SettingsBacking &store, std::string_view key,
                DisplayOptions &options) {
  const SettingRow<Options> *row = kOptionsSection.Find(key);
  return row != nullptr &&
         settings::ReadRow(store, kOptionsSection.name, *row, options);
}

// A key outside the section is listed as a failure too. The failures keep the caller's views, so
// the characters behind `keys` must outlive the result.
ReadFailures ReadOptions(const SettingsBacking &store,
                         std::span<const std::string_view> keys,
                         DisplayOptions &options) {
  ReadFailures failures;
  for (std::string_view key : keys) {
    if (!ReadOption(store, key, options)) {
      failures.Add(key);
    }
  }
  return failures;
}

// The groups are appended in reading order, giving at most 4 + 4 + 5 = 13 failures. startPath is
// left untouched.
ReadFailures ReadPlayerOptions(const SettingsBacking &store,
                               DisplayOptions &options) {
  ReadFailures failures = ReadOptions(store, kFontKeys, options);
  failures.Add(ReadOptions(store, kColourKeys, options));
  failures.Add(ReadOptions(store, kPlayerOtherKeys, options));
  return failures;
}

std::string OptionText(std::string_view key, const DisplayOptions &options) {
  const SettingRow<Options> *row = kOptionsSection.Find(key);
  return row != nullptr ? row->write(options) : std::string();
}

// Nothing is rolled back: if BallColor, the eighth row, fails, the seven keys before it have
// already been written and the six after it are not tried.
Outcome WriteOptions(SettingsBacking &store, const DisplayOptions &options) {
  return settings::WriteSection(store, kOptionsSection, options);
}

// Sets fields by parsing the default texts, the same path a stored text takes. The result of read
// is dropped, so a default outside its own range would silently leave the field unchanged.
void ResetOptions(DisplayOptions &options) {
  for (const SettingRow<Options> &row : kOptionsRows) {
    if (row.reset) {
      row.read(settings::DefaultTextOf(row), options);
    }
  }
}

DisplayOptions DefaultDisplayOptions(std::string startPath) {
  DisplayOptions options;
  ResetOptions(options);
  // ResetOptions skips the startup directory, so it is filled in here. The given path is taken as
  // it is, without the folder name check.
  options.startPath = std::move(startPath);
  return options;
}

// The result of ReadOption can be ignored, because after a refused text the field has already been
// given the current directory. The other fields of the temporary record are not read from the
// store.
std::string ReadStartPath(const SettingsBacking &store) {
  DisplayOptions options;
  ReadOption(store, settings::kPath, options);
  return options.startPath;
}

} // namespace cantalo
