#pragma once

#include "layout/lyricline.h"
#include "song/song.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace cantalo::testing {

// A syllable of a test song: its text and its kind.
struct TestSyllable {
  std::string text;
  std::int16_t kind = Joined;
};

// The syllable array of a song: the leading sentinel, `syllables` as 1..N and
// the trailing sentinel, as the song reader gives it.
inline SyllableArray MakeSong(const std::vector<TestSyllable> &syllables) {
  SyllableArray song;
  song.Append({kSentinelText, Joined, 0});
  std::int32_t tick = 0;
  for (const TestSyllable &syllable : syllables) {
    tick += 10;
    song.Append({syllable.text, syllable.kind, tick});
  }
  song.Append({kSentinelText, Joined, tick + 480});
  return song;
}

// The kinds of syllables 0..N+1, to compare the wrap marks at a glance.
inline std::vector<int> Kinds(const SyllableArray &syllables) {
  std::vector<int> kinds;
  for (const Syllable &syllable : syllables) {
    kinds.push_back(syllable.kind);
  }
  return kinds;
}

inline LyricLineArray MakeLines(const std::vector<LyricLine> &lines) {
  LyricLineArray array;
  for (const LyricLine &line : lines) {
    array.Append(line);
  }
  return array;
}

inline std::vector<LyricLine> Lines(const LyricLineArray &array) {
  return {array.begin(), array.end()};
}

} // namespace cantalo::testing

namespace cantalo {
// Readable failures: a line prints as its kind and quoted text.
inline void PrintTo(const LyricLine &line, std::ostream *os) {
  *os << "{" << line.kind << ", \"";
  for (char c : line.text) {
    if (c == '\r') {
      *os << "\\r";
    } else {
      *os << c;
    }
  }
  *os << "\"}";
}
} // namespace cantalo
