#pragma once

#include "song/indexedarray.h"
#include "song/song.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace cantalo {

// One line of lyric text: a source line (one per line-opening syllable) or a
// display line (a source line, or a piece of one, wrapped to the surface).
struct LyricLine {
  std::string text;
  // LineStart, ParagraphStart or WrapStart.
  std::int16_t kind = LineStart;
  friend bool operator==(const LyricLine &, const LyricLine &) = default;
};

// Whether a syllable of this kind opens a source line.
inline bool OpensLine(std::int16_t kind) {
  return kind == LineStart || kind == ParagraphStart;
}

// `sourceLines` and `displayLines` run from 1.
using LyricLineArray = IndexedArray<LyricLine, 1>;

// `indent`: the five spaces that open every printed line; its width is the
// left margin of a page and half the room left beside the wrap width.
inline constexpr std::string_view kIndent = "     ";

// The line separator of page text: CR alone.
inline constexpr char kCr = '\r';

} // namespace cantalo
