#pragma once

#include "platform/messagebox.h"
#include "song/readoptions.h"
#include "song/song.h"

#include <cstdint>
#include <span>
#include <string>

namespace cantalo {

// Reads a karaoke MIDI file into its syllables, division and tempo map.
// A file that does not fit the layout is reported in `messages` and gives
// Refused; an overflow or a file that cannot be read gives Failed.
Outcome ReadSong(const std::string &path, SyllableArray &syllables,
                 std::int16_t &division, TempoMap &tempoMap,
                 MessageBox &messages, SongReadOptions options = {});

// The same reading over a file's bytes already in memory; `path` is used only
// in the messages. The outputs are written as the reading goes: `division`
// once the header is read, `tempoMap` from the walk of track 0, `syllables`
// from the walk of track 2; after a failure they hold what was read so far.
Outcome ReadSongData(std::span<const std::uint8_t> data,
                     const std::string &path, SyllableArray &syllables,
                     std::int16_t &division, TempoMap &tempoMap,
                     MessageBox &messages, SongReadOptions options = {});

// The syllables of lyrics in another format: `texts` are the lyric events in
// file order, each with its tick. A line break (CR LF, CR or LF) at the start
// of a text, or at the end of the text before, opens a line, two or more a
// paragraph; a "/" at the start opens a line and a "\" a paragraph, as in
// a karaoke file, and is dropped. Breaks inside a text become spaces. A text
// left empty gives no syllable; its breaks go to the next. Appends to
// `syllables`; false when there would be more than kMaxSyllables.
struct TimedText {
  std::string_view text;
  std::int32_t tick = 0;
};
bool AppendOtherFormatSyllables(std::span<const TimedText> texts,
                                SyllableArray &syllables);

} // namespace cantalo
