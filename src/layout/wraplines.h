#pragma once

#include "layout/linesplitter.h"
#include "layout/longlines.h"
#include "layout/lyricline.h"
#include "layout/remainderfinder.h"
#include "platform/surface.h"
#include "song/song.h"

#include <cstddef>
#include <cstdint>

namespace cantalo {

// Joins the syllables into source lines, one per syllable of kind LineStart or
// ParagraphStart, each trimmed of leading and trailing spaces; the last line
// takes the trailing sentinel. Replaces `sourceLines`.
void BuildSourceLines(const SyllableArray &syllables,
                      LyricLineArray &sourceLines);

// `indentWidth`: the width of the indent on `surface`, in pixels.
double IndentWidth(const Surface &surface);

// `wrapWidth`: the surface's ScaleWidth less two indents, rounded halves to
// even into 16 bits. Text as wide as this fits; only wider text is wrapped.
std::int16_t WrapWidth(const Surface &surface);

// `lineIndex` for `syllablePos` (0..N+1): the number of display lines that
// begin before it, counted from the kinds after the last wrap. 0 for
// position 0.
std::int16_t LineIndex(const SyllableArray &syllables,
                       std::int16_t syllablePos);

// Wraps `sourceLines` to the width of `surface` (the lyric surface, in its
// current font) into `displayLines`, rewrites the WrapStart marks of
// `syllables` and sets `lineIndex` for `syllablePos`.
//
// When the surface is narrower than two indents (`wrapWidth` below zero) every
// word of a wrapped line gets a display line of its own.
//
// Each source line wraps on its own (its splits and marks depend only on its
// text, the width and its own syllables), so a large song on a surface that
// measures on threads (MeasureOnThreads) is wrapped on several at once, with
// the same result.
void WrapLines(const Surface &surface, SyllableArray &syllables,
               const LyricLineArray &sourceLines, LyricLineArray &displayLines,
               std::int16_t &lineIndex, std::int16_t syllablePos);

// WrapLines on `threads` of the surface's threads when the surface measures
// on threads and `threads` is above 1; else on the caller's thread alone.
// The same result either way.
void WrapLinesOnThreads(const Surface &surface, SyllableArray &syllables,
                        const LyricLineArray &sourceLines,
                        LyricLineArray &displayLines, std::int16_t &lineIndex,
                        std::int16_t syllablePos, unsigned threads,
                        LongLines longLines = {});

// How many threads WrapLines uses for source lines holding `textBytes` bytes
// in all, `lines` of them, on a machine of `cores` cores (0 when unknown): 1
// (the caller's thread alone) below a size where threads pay.
unsigned WrapThreads(std::size_t textBytes, int lines, unsigned cores);

} // namespace cantalo
