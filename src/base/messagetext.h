#pragma once

#include "base/translatable.h"

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace cantalo {

// The messages that name a path, a port or a reason, as templates: %1, %2
// stand for the parts joined in. The layers that build a message fill one
// in English with `FillText`; the message box finds the template again in
// the text it is given and shows its translation with the same parts.
namespace message {
inline constexpr const char *kMidiPortNotThere =
    CANTALO_TEXT("Messages", "The MIDI port %1 is not there.");
inline constexpr const char *kMidiPortCannotBeOpened =
    CANTALO_TEXT("Messages", "The MIDI port %1 cannot be opened.");
inline constexpr const char *kMidiPortGone = CANTALO_TEXT(
    "Messages", "The MIDI port %1 has gone; the song plays on without sound. "
                "Choose another output in the Sound dialog.");
inline constexpr const char *kMidiPortFallback =
    CANTALO_TEXT("Messages", "%1 The song plays through the synthesizer.");
inline constexpr const char *kSoundFontRefused = CANTALO_TEXT(
    "Messages", "This file cannot be used as a SoundFont, so the SoundFont in "
                "use is kept:\n%1");
inline constexpr const char *kConfiguredSoundFontNoOther = CANTALO_TEXT(
    "Messages", "The SoundFont %1 (SoundFont in the section Sound of the "
                "settings) could not be loaded, so songs play without sound: "
                "no other General MIDI SoundFont was found.");
inline constexpr const char *kConfiguredSoundFontOther = CANTALO_TEXT(
    "Messages", "The SoundFont %1 (SoundFont in the section Sound of the "
                "settings) could not be loaded, so %2 is used instead.");
inline constexpr const char *kNoSynthesizer = CANTALO_TEXT(
    "Messages", "The synthesizer could not be started, so this song cannot be "
                "played:\n%1");
inline constexpr const char *kNoSoundOutput = CANTALO_TEXT(
    "Messages", "The sound output could not be started, so this song cannot "
                "be played:\n%1");
inline constexpr const char *kNoSoundModule = CANTALO_TEXT(
    "Messages", "The sound libraries could not be loaded, so no song can be "
                "played:\n%1");
inline constexpr const char *kNotAMidiSong =
    CANTALO_TEXT("Messages", "This file cannot be played as a MIDI song:\n%1");
inline constexpr const char *kNoPlayer = CANTALO_TEXT(
    "Messages", "The player for this song could not be made, so it cannot be "
                "played:\n%1");
inline constexpr const char *kFileCannotBeOpened =
    CANTALO_TEXT("Messages", "The file %1 cannot be opened: %2.");
inline constexpr const char *kFolderCannotBeRead =
    CANTALO_TEXT("Messages", "The folder %1 cannot be read: %2.");
inline constexpr const char *kFileNotRead =
    CANTALO_TEXT("Messages", "The file %1 could not be read.");
inline constexpr const char *kFileNotReadBecause =
    CANTALO_TEXT("Messages", "The file %1 could not be read.\n%2");
inline constexpr const char *kDamagedLyrics = CANTALO_TEXT(
    "Messages", "The file %1 is damaged after syllable %2 of its lyrics: the "
                "song opens with the lyrics before that point.");
inline constexpr const char *kCannotRead =
    CANTALO_TEXT("Messages", "Cannot read %1: %2");
inline constexpr const char *kFileTooLarge =
    CANTALO_TEXT("Messages", "File too large to read: %1");
inline constexpr const char *kSettingsNotSaved =
    CANTALO_TEXT("Messages", "The settings could not be saved: %1.");
inline constexpr const char *kSettingsNotRead = CANTALO_TEXT(
    "Messages",
    "The settings could not be read: %1. The default settings are used.");
inline constexpr const char *kDriveCannotBeRead =
    CANTALO_TEXT("Messages", "The drive %1 cannot be read.");

// Every template above, in the order a shown text is matched against them:
// the one that begins with its part, and so fits most texts, last.
// The song readers' refusals: the reader's own words for what is missing
// or cut, naming the file, inside the sentence that says the file is not
// a valid song.
inline constexpr const char *kNotAValidKarFile =
    CANTALO_TEXT("Messages", "%1.  It is not a valid KAR file.");
inline constexpr const char *kNotAValidKaraokeFile =
    CANTALO_TEXT("Messages", "%1.  It is not a valid Karaoke file.");
inline constexpr const char *kMissingHeaderIn =
    CANTALO_TEXT("Messages", "Missing MIDI Header Track in %1");
inline constexpr const char *kMissingTrack0In =
    CANTALO_TEXT("Messages", "Missing MIDI Track 0 in %1");
inline constexpr const char *kMissingTrack1In =
    CANTALO_TEXT("Messages", "Missing MIDI Track 1 in %1");
inline constexpr const char *kMissingTrack2In =
    CANTALO_TEXT("Messages", "Missing MIDI Track 2 in %1");
inline constexpr const char *kUnexpectedEndIn =
    CANTALO_TEXT("Messages", "Unexpected end of file in %1");
inline constexpr const char *kUnexpectedTrackEndIn =
    CANTALO_TEXT("Messages", "Unexpected end of track in %1");

inline constexpr std::array kAll = {
    kMidiPortNotThere,
    kMidiPortCannotBeOpened,
    kMidiPortGone,
    kSoundFontRefused,
    kConfiguredSoundFontNoOther,
    kConfiguredSoundFontOther,
    kNoSynthesizer,
    kNoSoundOutput,
    kNoSoundModule,
    kNotAMidiSong,
    kNoPlayer,
    kFileCannotBeOpened,
    kFolderCannotBeRead,
    kFileNotReadBecause,
    kFileNotRead,
    kDamagedLyrics,
    kCannotRead,
    kFileTooLarge,
    kSettingsNotSaved,
    kSettingsNotRead,
    kDriveCannotBeRead,
    kMidiPortFallback,
    kNotAValidKarFile,
    kNotAValidKaraokeFile,
    kMissingHeaderIn,
    kMissingTrack0In,
    kMissingTrack1In,
    kMissingTrack2In,
    kUnexpectedEndIn,
    kUnexpectedTrackEndIn,
};
} // namespace message

// `pattern` with %1 .. %9 replaced by `parts` in their order; a placeholder
// without a part, and any other %, stays as it is.
inline std::string FillText(std::string_view pattern,
                            std::span<const std::string_view> parts) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (index < parts.size()) {
        text += parts[index];
        ++i;
        continue;
      }
    }
    text += pattern[i];
  }
  return text;
}

inline std::string FillText(std::string_view pattern,
                            std::initializer_list<std::string_view> parts) {
  return FillText(pattern, std::span(parts.begin(), parts.size()));
}

} // namespace cantalo
