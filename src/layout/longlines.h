#pragma once

#include "layout/lyricline.h"
#include "layout/wrapsourceline.h"
#include "platform/surface.h"
#include "song/song.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// The wrap of one source line too long for one thread: cut into pieces at
// words, each piece split on a thread of its own, the pieces joined where
// their display lines meet.
namespace cantalo {

// How a source line too long for one thread is shared out: a line of at
// least `lineBytes` is cut into pieces of about `pieceBytes`, each split on
// a thread from its first word as if a display line began there; the
// pieces are joined where their display lines meet the ones before.
struct LongLines {
  std::size_t lineBytes = 32 * 1024;
  std::size_t pieceBytes = 8 * 1024;
};

// WrapSourceLine for a line long enough to share among `threads` of the
// surface's threads, cut into pieces of about `pieceBytes`: nothing when it
// cannot (no threads, or a line not made of its group's texts); else what
// the line was wrapped into, as WrapSourceLine gives it.
std::optional<WrappedLine>
WrapLongLine(const Surface &surface, unsigned threads, std::int16_t wrapWidth,
             std::size_t pieceBytes, const SyllableArray &syllables, int first,
             int last, const LyricLine &source);

} // namespace cantalo
