#pragma once

#include "layout/lyricline.h"
#include "platform/surface.h"
#include "song/song.h"

#include <cstddef>
#include <cstdint>

// The wrap shared out on the surface's measuring threads, a source line at a
// time, and what decides how many threads a song is worth.
namespace cantalo {

// Below this many bytes of text per thread a thread costs more than it
// saves: a real song (a few kilobytes) stays on the caller's thread.
inline constexpr std::size_t kBytesPerThread = 16 * 1024;
inline constexpr unsigned kMaxThreads = 8;

// The bytes of the source lines' texts in all, and of the longest.
struct TextSizeSums {
  std::size_t total = 0;
  std::size_t longest = 0;
};

TextSizeSums TextSizes(const LyricLineArray &sourceLines);

// The source lines shared out among `threads` threads of the surface's, a
// line at a time as each thread is free; then merged in source order as the
// single thread would have made them. False, with nothing changed, when the
// surface has no threads.
bool WrapInParallel(const Surface &surface, unsigned threads,
                    std::int16_t wrapWidth, SyllableArray &syllables,
                    const LyricLineArray &sourceLines,
                    LyricLineArray &displayLines);

} // namespace cantalo
