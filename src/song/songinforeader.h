#pragma once

#include "platform/messagebox.h"
#include "song/readoptions.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cantalo {

// Reads the information texts of a karaoke file for the song browser:
// `fileInfo` from the "@I" texts of track 1, `songInfo` from the "@T" texts of
// track 2, each text without its first two characters and ending in CR LF.
// An output the call does not reach keeps the value passed in. A file that
// does not fit the layout is reported in `messages` and gives Refused.
Outcome ReadSongInfo(const std::string &path, std::string &fileInfo,
                     std::string &songInfo, MessageBox &messages,
                     SongReadOptions options = {});

// The same reading over a file's bytes already in memory; `path` is used only
// in the messages.
Outcome ReadSongInfoData(std::span<const std::uint8_t> data,
                         const std::string &path, std::string &fileInfo,
                         std::string &songInfo, MessageBox &messages,
                         SongReadOptions options = {});

// The song information of a file without title texts, for the reading of
// other formats: the first non-empty Sequence/Track Name event, or else the
// first two non-empty untagged Text events, each followed by CR LF (line
// breaks and spaces at their ends dropped), found by searching the bytes as
// CollectTaggedTexts does. Empty when there are none.
std::string OtherFormatTitle(std::span<const std::uint8_t> data);

// The most information text one track gives. Texts found inside other texts
// (the search resumes inside a short text) could make a 16 MiB file give
// some 40 times that; no real song has information near this size.
inline constexpr std::size_t kMaxInfoTextBytes = 64 * 1024;

// What ends an information text cut at kMaxInfoTextBytes.
inline constexpr std::string_view kInfoCutNotice =
    "\r\n(The information is longer than 64 KiB and is cut here.)\r\n";

// The texts of a track's data that hold `tag`, each without its first two
// characters and followed by CR LF, found by searching the bytes for the pair
// 255, 1 that opens a Text event. Once they reach kMaxInfoTextBytes the
// collecting stops, and kInfoCutNotice ends the result.
std::string CollectTaggedTexts(std::span<const std::uint8_t> data,
                               std::string_view tag);

} // namespace cantalo
