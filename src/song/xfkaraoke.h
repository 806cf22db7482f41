#pragma once

#include "platform/textencoding.h"
#include "song/songreader.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cantalo {

// What the XF parts of a file say: an XF file is a standard MIDI file with
// an "XFIH" chunk (its information header, texts "XFhd:" and "XFln:" of
// colon-separated fields) and an "XFKM" chunk (its karaoke messages, events
// as in a track) after its tracks. Texts are the file's bytes.
struct XfSong {
  // An "XFIH" or "XFKM" chunk, or an "XFhd:" text in a track.
  bool isXf = false;
  // The song name of "XFln:", else the first track's name.
  std::string title;
  // The performer of "XFln:", else of "XFhd:".
  std::string artist;
  // The Lyric events of the "XFKM" chunk, in order, with their ticks (views
  // into the data).
  std::vector<TimedText> lyrics;
};

XfSong ReadXfSong(std::span<const std::uint8_t> data);

// XF lyric texts in the conventions of the other formats, for
// AppendOtherFormatSyllables: "/" starts a new line, "<" a new page (a
// paragraph), "^" is a space; a text with a mark inside is split there.
// Marks count only as characters of their own in a double-byte set.
struct XfLyricTexts {
  std::vector<std::string> pieces;
  std::vector<TimedText> texts; // views into `pieces`
};
XfLyricTexts ConvertXfLyrics(std::span<const TimedText> lyrics,
                             TextEncoding encoding);

// The song information of an XF song, as the karaoke layout's "@T" texts
// give it: the title, then the artist, each closed by CR LF; empty without
// a title.
std::string XfSongInfo(const XfSong &song);

} // namespace cantalo
