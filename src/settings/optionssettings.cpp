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
using Options = DisplayOptions;

// The startup directory is the one row Reset leaves, and the one whose
// default is read at the time.
constexpr SettingRow<Options> PathRow() {
  SettingRow<Options> row =
      Row<Options, AsText, &Options::startPath>(settings::kPath, "", false);
  row.currentDefault = &CurrentDirectoryText;
  return row;
}

constexpr std::array<SettingRow<Options>, 14> kOptionsRows = {
    Row<Options, AsText, &Options::font, &SongFont::name>(settings::kFontName,
                                                          "System"),
    Row<Options, AsFontSize, &Options::font, &SongFont::size>(
        settings::kFontSize, "8"),
    Row<Options, AsBoolean, &Options::font, &SongFont::bold>(
        settings::kFontBold, "False"),
    Row<Options, AsBoolean, &Options::font, &SongFont::italic>(
        settings::kFontItalic, "False"),
    Row<Options, AsColour, &Options::fontColor>(settings::kFontColor, "0"),
    Row<Options, AsColour, &Options::backColor>(settings::kBackColor,
                                                "&H8000000F"),
    Row<Options, AsColour, &Options::highlightColor>(settings::kHighColor,
                                                     "65535"),
    Row<Options, AsColour, &Options::ballColor>(settings::kBallColor, "0"),
    Row<Options, AsBoolean, &Options::showBall>(settings::kBall, "True"),
    Row<Options, AsBoolean, &Options::useBitmap>(settings::kBitmap, "False"),
    Row<Options, AsText, &Options::bitmapFile>(settings::kFileName, ""),
    PathRow(),
    Row<Options, AsInt16, &Options::numLines>(settings::kNumLines, "-1"),
    Row<Options, AsInt16, &Options::vertJust>(settings::kVertJust, "0"),
};

constexpr settings::SettingsSection<Options> kOptionsSection{settings::kOptions,
                                                             kOptionsRows};

} // namespace

const settings::SettingsSection<DisplayOptions> &OptionsSection() {
  return kOptionsSection;
}

std::vector<std::string_view> OptionsKeys() {
  std::vector<std::string_view> keys;
  for (const SettingRow<Options> &row : kOptionsRows) {
    keys.push_back(row.key);
  }
  return keys;
}

std::string CurrentDirectoryText() {
  std::error_code error;
  const auto path = std::filesystem::current_path(error);
  if (error) {
    return {};
  }
  return path.string();
}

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

void WriteOptions(SettingsBacking &store, const DisplayOptions &options) {
  settings::WriteSection(store, kOptionsSection, options);
}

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
  options.startPath = std::move(startPath);
  return options;
}

std::string ReadStartPath(const SettingsBacking &store) {
  const SettingRow<Options> *row = kOptionsSection.Find(settings::kPath);
  return ReadSetting(store, kAppName, kOptionsSection.name, row->key,
                     settings::DefaultTextOf(*row));
}

} // namespace cantalo
