#pragma once

#include "layout/lyricline.h"
#include "platform/pagelines.h"
#include "platform/surface.h"
#include "song/song.h"

#include <cstdint>
#include <string>

namespace cantalo {

// The line limit a page uses: `numLines` when it is 1..9, else Auto. The
// options dialog gives only -1 and 1..9; any other stored value (a settings
// file edited by hand) is taken as Auto.
std::int16_t PageLineLimit(std::int16_t numLines);

// `topMargin`: the height of a one-CR string, two line heights. The highest a
// page may start; the ball bounces in the room it leaves.
double TopMargin(const Surface &surface);

// `blockHeight`: the height of `numLines` lines (a string of numLines - 1 CR
// characters). For a custom line limit, 1..9: callers tell a custom limit
// from Auto by PageLineLimit, as the page operations do.
double BlockHeight(const Surface &surface, std::int16_t numLines);

// `pageText` for display line k (1..D) on `surface`: the line and those after
// it, each opened by the indent and separated by CR, as many as `numLines`
// and the surface's height allow, with an empty line before each paragraph
// when the limit is above 2 or Auto.
std::string ComposePage(const Surface &surface,
                        const LyricLineArray &displayLines, int k,
                        std::int16_t numLines);

// The y in pixels at which a page is printed: the top margin, or for a custom
// line limit the centred or bottom place of its block, never above the top
// margin.
std::int16_t PageTop(const Surface &surface, std::int16_t numLines,
                     std::int16_t vertJust);

// The same placement for the interim label over the lyric surface `picture`:
// the label's Top for its Height `labelHeight` (set by the player to
// BlockHeight for a custom line limit), keeping fractions.
double LabelTop(const Surface &picture, double labelHeight,
                std::int16_t numLines, std::int16_t vertJust);

// The caption of the interim label after a resize, while `displayLines`,
// `lineIndex` and the WrapStart marks of `syllables` still belong to the old
// width: the source line holding `syllablePos` wrapped anew to the surface's
// width (from its piece that holds the syllable), then the display lines
// after it with their continuation lines joined by single spaces. No indent.
std::string ComposeInterimPage(const Surface &surface,
                               const SyllableArray &syllables,
                               std::int16_t syllablePos,
                               const LyricLineArray &displayLines,
                               std::int16_t lineIndex, std::int16_t numLines);

} // namespace cantalo
