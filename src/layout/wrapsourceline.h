#pragma once

#include "layout/linesplitter.h"
#include "layout/lyricline.h"
#include "layout/remainderfinder.h"
#include "song/song.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The wrap of one source line, shared by the wrap on one thread, the wrap
// on several and the wrap of a long line in pieces.
namespace cantalo {

// The syllables of each source line: group k opens where group k - 1 ended.
struct Group {
  int first = 0;
  int last = 0;
};

// The last syllable of the group that opens at `first`: the syllables after
// it up to the next one of non-zero kind, or up to the trailing sentinel.
int GroupLast(const SyllableArray &syllables, int first);

// What a source line was wrapped into, kept aside to be merged in order:
// its display lines and the syllables they begin at.
struct WrappedLine {
  bool wrapped = false;
  std::vector<LyricLine> lines;
  std::vector<int> marks;
};

// `out` after the display lines made so far: the source line as it is when
// it was not wrapped, else its display lines, and its marks set WrapStart.
void AppendWrapped(WrappedLine &out, const LyricLine &source,
                   LyricLineArray &displayLines, SyllableArray &syllables);

// One source line wrapped with `splitter` (reset to it here), its group
// first..last: false when the line fits as it is; else each display line
// goes to `emit` (text, kind) and each syllable a display line begins at to
// `mark`, in order.
template <class Emit, class Mark>
bool WrapSourceLine(LineSplitter &splitter, const SyllableArray &syllables,
                    int first, int last, const LyricLine &source, Emit &&emit,
                    Mark &&mark) {
  // A line that is too wide is known so from its first head that does not
  // fit; only a line that fits is measured whole.
  splitter.Reset(source.text);
  if (!splitter.RestTooWide()) {
    return false;
  }
  std::int16_t kind = source.kind;
  RemainderFinder finder(syllables, first, last);
  // The line is its group's texts joined and trimmed (unless the caller
  // built it otherwise): then each rest is a known part of the joined
  // texts, and the syllable it begins at follows from positions.
  const std::size_t lead = finder.TrimmedBegin();
  const bool sameText = finder.IsJoinedTrimmed(source.text);
  for (;;) {
    emit(splitter.Split(), kind);
    const int start =
        sameText ? finder.FindIn(lead + splitter.Start(), finder.TrimmedEnd())
                 : finder.Find(splitter.Rest());
    if (start != kNoSyllable) {
      mark(start);
    }
    // An empty rest ends the wrap too: below a zero wrap width even ""
    // counts as too wide, and each word has had its own line.
    if (splitter.Rest().empty() || !splitter.RestTooWide()) {
      break;
    }
    kind = WrapStart;
  }
  if (!splitter.Rest().empty()) {
    emit(splitter.Rest(), WrapStart);
  }
  return true;
}

} // namespace cantalo
