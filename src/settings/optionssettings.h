#pragma once

#include "platform/settingsbacking.h"
#include "settings/displayoptions.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cantalo {

// The keys of section "Options", in the order the options dialog's OK writes
// them.
enum class OptionsKey {
  FontName,
  FontSize,
  FontBold,
  FontItalic,
  FontColor,
  BackColor,
  HighColor,
  BallColor,
  Ball,
  Bitmap,
  FileName,
  Path,
  NumLines,
  VertJust,
};

inline constexpr std::array<OptionsKey, 14> kOptionsWriteOrder = {
    OptionsKey::FontName,   OptionsKey::FontSize,  OptionsKey::FontBold,
    OptionsKey::FontItalic, OptionsKey::FontColor, OptionsKey::BackColor,
    OptionsKey::HighColor,  OptionsKey::BallColor, OptionsKey::Ball,
    OptionsKey::Bitmap,     OptionsKey::FileName,  OptionsKey::Path,
    OptionsKey::NumLines,   OptionsKey::VertJust};

// Groups the windows read together.
inline constexpr std::array<OptionsKey, 4> kFontKeys = {
    OptionsKey::FontName, OptionsKey::FontSize, OptionsKey::FontBold,
    OptionsKey::FontItalic};
inline constexpr std::array<OptionsKey, 4> kColourKeys = {
    OptionsKey::FontColor, OptionsKey::BackColor, OptionsKey::HighColor,
    OptionsKey::BallColor};
// What the player reads after the font and the colours; it never reads Path.
inline constexpr std::array<OptionsKey, 5> kPlayerOtherKeys = {
    OptionsKey::Ball, OptionsKey::Bitmap, OptionsKey::FileName,
    OptionsKey::NumLines, OptionsKey::VertJust};

// The key's name as stored ("FontName").
std::string_view KeyName(OptionsKey key);

// The text a never-written key reads as. Path's is the process's current
// directory at the time of the call.
std::string DefaultText(OptionsKey key);

// The process's current directory; empty when it cannot be found.
std::string CurrentDirectoryText();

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

// Reads one key of "Options" (its default when never written) into its
// field of `options`. False when the text could not be converted; the field
// is then unchanged.
bool ReadOption(const SettingsBacking &store, OptionsKey key,
                DisplayOptions &options);

// Reads the keys in the given order, each on its own: a failure leaves that
// field unchanged and the reading goes on.
ReadFailures ReadOptions(const SettingsBacking &store,
                         std::span<const OptionsKey> keys,
                         DisplayOptions &options);

// Everything the player reads at its load, in its order: the font, the
// colours, then Ball, Bitmap, FileName, NumLines and VertJust.
ReadFailures ReadPlayerOptions(const SettingsBacking &store,
                               DisplayOptions &options);

// The text the key is written as, from `options`.
std::string OptionText(OptionsKey key, const DisplayOptions &options);

// Writes the fourteen keys of "Options" in the write order.
void WriteOptions(SettingsBacking &store, const DisplayOptions &options);

// The stored startup directory: "Path", the current directory by default.
std::string ReadStartPath(const SettingsBacking &store);

} // namespace cantalo
