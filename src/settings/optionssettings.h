#pragma once

#include "platform/settingsbacking.h"
#include "settings/displayoptions.h"
#include "settings/settingskeys.h"
#include "settings/settingstable.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cantalo {

// Section "Options": one row per key of DisplayOptions, in the order the
// options dialog's OK writes them.
const settings::SettingsSection<DisplayOptions> &OptionsSection();

// The keys of section "Options", in the write order.
std::vector<std::string_view> OptionsKeys();

// Groups the windows read together.
inline constexpr std::array<std::string_view, 4> kFontKeys = {
    settings::kFontName, settings::kFontSize, settings::kFontBold,
    settings::kFontItalic};
inline constexpr std::array<std::string_view, 4> kColourKeys = {
    settings::kFontColor, settings::kBackColor, settings::kHighColor,
    settings::kBallColor};
// What the player reads after the font and the colours; it never reads Path.
inline constexpr std::array<std::string_view, 5> kPlayerOtherKeys = {
    settings::kBall, settings::kBitmap, settings::kFileName,
    settings::kNumLines, settings::kVertJust};

// The text a never-written key of "Options" reads as. Path's is the
// process's current directory at the time of the call.
std::string DefaultText(std::string_view key);

// The process's current directory; empty when it cannot be found.
std::string CurrentDirectoryText();

// Reads one key of "Options" (its default when never written) into its
// field of `options`. False when the text could not be converted or was
// outside the key's range (the field then takes its default), or when the
// key is not one of the section (nothing changes).
bool ReadOption(const SettingsBacking &store, std::string_view key,
                DisplayOptions &options);

// Reads the keys in the given order, each on its own: a failure gives that
// field its default and the reading goes on.
ReadFailures ReadOptions(const SettingsBacking &store,
                         std::span<const std::string_view> keys,
                         DisplayOptions &options);

// Everything the player reads at its load, in its order: the font, the
// colours, then Ball, Bitmap, FileName, NumLines and VertJust.
ReadFailures ReadPlayerOptions(const SettingsBacking &store,
                               DisplayOptions &options);

// The text the key is written as, from `options`.
std::string OptionText(std::string_view key, const DisplayOptions &options);

// Writes the fourteen keys of "Options" in the write order; stops at the
// first write that fails and gives its outcome.
Outcome WriteOptions(SettingsBacking &store, const DisplayOptions &options);

// The options dialog's Reset: every field takes its default but the
// startup directory.
void ResetOptions(DisplayOptions &options);

// The stored startup directory: "Path", the current directory by default
// (and in place of a text out of its range).
std::string ReadStartPath(const SettingsBacking &store);

} // namespace cantalo
