#pragma once

// Long made-up songs for layout tests and benchmarks: sizes up to the
// largest a song can have, in any alphabet, the same for the same
// arguments.
#include "song/song.h"

#include <random>
#include <string>
#include <vector>

namespace cantalo::testing {

// The characters from `from` to `to`, a byte each.
inline std::vector<std::string> Letters(char from, char to) {
  std::vector<std::string> letters;
  for (int c = static_cast<unsigned char>(from);
       c <= static_cast<unsigned char>(to); ++c) {
    letters.emplace_back(1, static_cast<char>(c));
  }
  return letters;
}

// A song of `count` syllables (at most 32,766), `perLine` to a source line
// and a paragraph every four lines, each syllable 1 to 5 characters drawn
// from `alphabet` (each character its bytes), about half ending a word with
// a space.
inline SyllableArray MakeSyntheticSong(
    int count, int perLine,
    const std::vector<std::string> &alphabet = Letters('a', 'z')) {
  std::mt19937 random(1234);
  SyllableArray syllables;
  syllables.Append({kSentinelText, Joined, 0});
  for (int i = 1; i <= count; ++i) {
    std::string text;
    for (auto n = 1 + random() % 5; n > 0; --n) {
      text += alphabet[random() % alphabet.size()];
    }
    if (random() % 2 == 0) {
      text += ' ';
    }
    std::int16_t kind = Joined;
    if ((i - 1) % perLine == 0) {
      kind = ((i - 1) / perLine) % 4 == 0 ? ParagraphStart : LineStart;
    }
    syllables.Append({text, kind, i * 10});
  }
  syllables.Append({kSentinelText, Joined, count * 10 + 480});
  return syllables;
}

} // namespace cantalo::testing
