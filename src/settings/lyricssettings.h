#pragma once

#include "platform/settingsbacking.h"
#include "platform/textencoding.h"
#include "settings/optionssettings.h"
#include "settings/settingstable.h"

namespace cantalo {

// Section "Lyrics": the encoding a song's texts are shown in, and whether
// the readers take lyrics in other formats. The defaults are the program's
// behaviour without the section.
struct LyricsSettings {
  TextEncoding encoding = TextEncoding::Windows1252;
  bool otherFormats = false;

  bool operator==(const LyricsSettings &) const = default;
};

// One row per key, in the order they are written.
const settings::SettingsSection<LyricsSettings> &LyricsSection();

// Reads Encoding and OtherFormats, in that order, each on its own: a stored
// text that does not convert keeps the field as it was (the default in a new
// record) and is listed, so that the reader shows one message for the lot.
ReadFailures ReadLyricsSettings(const SettingsBacking &store,
                                LyricsSettings &lyrics);

// Writes the section's keys; says why when a value did not reach the store.
Outcome WriteLyricsSettings(SettingsBacking &store,
                            const LyricsSettings &lyrics);

} // namespace cantalo
