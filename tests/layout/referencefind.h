#pragma once

#include "layout/songbuilder.h"
#include "layout/wraplines.h"
#include "song/song.h"

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace cantalo::testing {

// FindRemainderStart as its steps read: every tail joined afresh, trimmed and
// searched for. The library joins once and looks at suffixes instead; the
// tests that compare with this guard that the two always agree.
inline int ReferenceFindRemainderStart(const SyllableArray &syllables,
                                       int first, int last,
                                       const std::string &rest) {
  if (rest.empty()) {
    return kNoSyllable;
  }
  for (int m = first; m <= last; ++m) {
    std::string tail;
    for (int i = m; i <= last; ++i) {
      tail += syllables[i].text;
    }
    if (rest.find(TrimSpaces(tail)) != std::string::npos) {
      return m;
    }
  }
  return kNoSyllable;
}

// A song of 1 to `maxCount` syllables drawn from `pieces`, opening a
// paragraph or a line now and then.
inline std::vector<TestSyllable> RandomSong(std::mt19937 &random,
                                            std::span<const char *const> pieces,
                                            int maxCount) {
  std::vector<TestSyllable> song;
  const int count =
      1 + static_cast<int>(random() % static_cast<unsigned>(maxCount));
  for (int i = 0; i < count; ++i) {
    const auto roll = random() % 10;
    const std::int16_t kind = i == 0      ? ParagraphStart
                              : roll == 0 ? ParagraphStart
                              : roll == 1 ? LineStart
                                          : Joined;
    song.push_back({pieces[random() % pieces.size()], kind});
  }
  return song;
}

// One source line of 1 to `maxCount` syllables drawn from `pieces`: the
// first opens a paragraph, the rest are joined.
inline std::vector<TestSyllable> RandomLine(std::mt19937 &random,
                                            std::span<const char *const> pieces,
                                            int maxCount) {
  std::vector<TestSyllable> song;
  const int count =
      1 + static_cast<int>(random() % static_cast<unsigned>(maxCount));
  for (int i = 0; i < count; ++i) {
    song.push_back(
        {pieces[random() % pieces.size()], i == 0 ? ParagraphStart : Joined});
  }
  return song;
}

} // namespace cantalo::testing
