#pragma once

#include "platform/messagebox.h"
#include "song/readresult.h"
#include "song/song.h"

#include <cstdint>
#include <string>

namespace cantalo {

// Reads a karaoke MIDI file into its syllables, division and tempo map.
// A file that does not fit the layout is reported in `messages` and gives
// Refused; an overflow or a file that cannot be read gives Failed.
ReadResult ReadSong(const std::string &path, SyllableArray &syllables,
                    std::int16_t &division, TempoMap &tempoMap,
                    MessageBox &messages);

} // namespace cantalo
