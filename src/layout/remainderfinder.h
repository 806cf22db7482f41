#pragma once

#include "song/song.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Which syllable the rest of a wrapped line begins at: the syllable a
// display line opens with, to be marked WrapStart.
namespace cantalo {

// What FindRemainderStart gives when no syllable's tail lies in the rest.
inline constexpr int kNoSyllable = -1;

// The first syllable m of first..last whose texts m..last, joined and
// trimmed, occur in `rest`: the syllable at which `rest` begins, or the next
// one when `rest` begins inside a syllable. kNoSyllable when `rest` is empty
// or nothing occurs. An empty joined tail (the sentinel alone) occurs in every
// non-empty `rest`.
int FindRemainderStart(const SyllableArray &syllables, int first, int last,
                       std::string_view rest);

// FindRemainderStart over one group for the ever shorter rests of one wrapped
// line, each a part of the one before (the rest after each split). The group
// is joined once; and as a syllable whose tail is not in a rest is not in any
// part of it either, the syllable found never moves back, so each search
// starts where the last one ended. Gives what FindRemainderStart gives.
class RemainderFinder {
public:
  RemainderFinder(const SyllableArray &syllables, int first, int last);
  // `rest` must be a part of the rest given to the call before.
  int Find(std::string_view rest);
  // The same for the rest that is Joined() from `begin` to `end`, where
  // `end` is the end of Joined() or of its text without trailing spaces:
  // decided from positions alone, since every tail is a part of that same
  // text. `begin` never moves back between calls.
  int FindIn(std::size_t begin, std::size_t end);
  // Where Joined() ends without its trailing spaces.
  std::size_t TrimmedEnd() const { return end_; }
  // Where Joined() begins without its leading spaces (TrimmedEnd() when it
  // holds spaces only).
  std::size_t TrimmedBegin() const;
  // Whether `line` is Joined() trimmed, as a source line built from the
  // group is: then every rest of it is a known part of Joined() and FindIn
  // serves.
  bool IsJoinedTrimmed(std::string_view line) const;
  // The texts of first..last, joined.
  const std::string &Joined() const { return joined_; }

private:
  std::string joined_;              // texts of first..last
  std::vector<std::size_t> starts_; // where each syllable's text begins
  std::vector<std::size_t> firsts_; // where each tail begins once trimmed
  std::size_t end_ = 0;             // joined_ without its trailing spaces
  int first_ = 0;
  int last_ = -1;
  int next_ = 0; // the first syllable still worth trying
};

} // namespace cantalo
