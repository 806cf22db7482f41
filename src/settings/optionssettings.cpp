#include "settings/optionssettings.h"

#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "settings/settingstext.h"

#include <filesystem>
#include <system_error>

namespace cantalo {

namespace {

// Converts `text` with `parse` into `field`; false (field unchanged) when
// it cannot be converted.
template <typename Field, typename Parse>
bool Convert(std::string_view text, Parse parse, Field &field) {
  const auto value = parse(text);
  if (!value) {
    return false;
  }
  field = *value;
  return true;
}

} // namespace

std::string_view KeyName(OptionsKey key) {
  switch (key) {
  case OptionsKey::FontName:
    return settings::kFontName;
  case OptionsKey::FontSize:
    return settings::kFontSize;
  case OptionsKey::FontBold:
    return settings::kFontBold;
  case OptionsKey::FontItalic:
    return settings::kFontItalic;
  case OptionsKey::FontColor:
    return settings::kFontColor;
  case OptionsKey::BackColor:
    return settings::kBackColor;
  case OptionsKey::HighColor:
    return settings::kHighColor;
  case OptionsKey::BallColor:
    return settings::kBallColor;
  case OptionsKey::Ball:
    return settings::kBall;
  case OptionsKey::Bitmap:
    return settings::kBitmap;
  case OptionsKey::FileName:
    return settings::kFileName;
  case OptionsKey::Path:
    return settings::kPath;
  case OptionsKey::NumLines:
    return settings::kNumLines;
  case OptionsKey::VertJust:
    return settings::kVertJust;
  }
  return {};
}

std::string CurrentDirectoryText() {
  std::error_code error;
  const auto path = std::filesystem::current_path(error);
  if (error) {
    return {};
  }
  return path.string();
}

std::string DefaultText(OptionsKey key) {
  switch (key) {
  case OptionsKey::FontName:
    return "System";
  case OptionsKey::FontSize:
    return "8";
  case OptionsKey::FontBold:
  case OptionsKey::FontItalic:
  case OptionsKey::Bitmap:
    return "False";
  case OptionsKey::FontColor:
  case OptionsKey::BallColor:
    return "0";
  case OptionsKey::BackColor:
    return "&H8000000F";
  case OptionsKey::HighColor:
    return "65535";
  case OptionsKey::Ball:
    return "True";
  case OptionsKey::FileName:
    return "";
  case OptionsKey::Path:
    return CurrentDirectoryText();
  case OptionsKey::NumLines:
    return "-1";
  case OptionsKey::VertJust:
    return "0";
  }
  return {};
}

bool ReadOption(const SettingsBacking &store, OptionsKey key,
                DisplayOptions &options) {
  const std::string text = ReadSetting(store, kAppName, settings::kOptions,
                                       KeyName(key), DefaultText(key));
  using namespace settings;
  switch (key) {
  case OptionsKey::FontName:
    options.font.name = text;
    return true;
  case OptionsKey::FontSize:
    return Convert(text, ParseFontSize, options.font.size);
  case OptionsKey::FontBold:
    return Convert(text, ParseBoolean, options.font.bold);
  case OptionsKey::FontItalic:
    return Convert(text, ParseBoolean, options.font.italic);
  case OptionsKey::FontColor:
    return Convert(text, ParseColour, options.fontColor);
  case OptionsKey::BackColor:
    return Convert(text, ParseColour, options.backColor);
  case OptionsKey::HighColor:
    return Convert(text, ParseColour, options.highlightColor);
  case OptionsKey::BallColor:
    return Convert(text, ParseColour, options.ballColor);
  case OptionsKey::Ball:
    return Convert(text, ParseBoolean, options.showBall);
  case OptionsKey::Bitmap:
    return Convert(text, ParseBoolean, options.useBitmap);
  case OptionsKey::FileName:
    options.bitmapFile = text;
    return true;
  case OptionsKey::Path:
    options.startPath = text;
    return true;
  case OptionsKey::NumLines:
    return Convert(text, ParseInt16, options.numLines);
  case OptionsKey::VertJust:
    return Convert(text, ParseInt16, options.vertJust);
  }
  return false;
}

ReadFailures ReadOptions(const SettingsBacking &store,
                         std::span<const OptionsKey> keys,
                         DisplayOptions &options) {
  ReadFailures failures;
  for (OptionsKey key : keys) {
    if (!ReadOption(store, key, options)) {
      failures.Add(KeyName(key));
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

std::string OptionText(OptionsKey key, const DisplayOptions &options) {
  using namespace settings;
  switch (key) {
  case OptionsKey::FontName:
    return options.font.name;
  case OptionsKey::FontSize:
    return FormatFontSize(options.font.size);
  case OptionsKey::FontBold:
    return FormatBoolean(options.font.bold);
  case OptionsKey::FontItalic:
    return FormatBoolean(options.font.italic);
  case OptionsKey::FontColor:
    return FormatInteger(options.fontColor);
  case OptionsKey::BackColor:
    return FormatInteger(options.backColor);
  case OptionsKey::HighColor:
    return FormatInteger(options.highlightColor);
  case OptionsKey::BallColor:
    return FormatInteger(options.ballColor);
  case OptionsKey::Ball:
    return FormatBoolean(options.showBall);
  case OptionsKey::Bitmap:
    return FormatBoolean(options.useBitmap);
  case OptionsKey::FileName:
    return options.bitmapFile;
  case OptionsKey::Path:
    return options.startPath;
  case OptionsKey::NumLines:
    return FormatInteger(options.numLines);
  case OptionsKey::VertJust:
    return FormatInteger(options.vertJust);
  }
  return {};
}

void WriteOptions(SettingsBacking &store, const DisplayOptions &options) {
  for (OptionsKey key : kOptionsWriteOrder) {
    WriteSetting(store, kAppName, settings::kOptions, KeyName(key),
                 OptionText(key, options));
  }
}

std::string ReadStartPath(const SettingsBacking &store) {
  return ReadSetting(store, kAppName, settings::kOptions, settings::kPath,
                     CurrentDirectoryText());
}

} // namespace cantalo
