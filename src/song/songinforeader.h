#pragma once

#include "platform/messagebox.h"
#include "song/readresult.h"

#include <string>

namespace cantalo {

// Reads the information texts of a karaoke file for the song browser:
// `fileInfo` from the "@I" texts of track 1, `songInfo` from the "@T" texts of
// track 2, each text without its first two characters and ending in CR LF.
// An output the call does not reach keeps the value passed in. A file that
// does not fit the layout is reported in `messages` and gives Refused.
ReadResult ReadSongInfo(const std::string &path, std::string &fileInfo,
                        std::string &songInfo, MessageBox &messages);

} // namespace cantalo
