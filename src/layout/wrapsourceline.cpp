/*
 * Finds which syllables a source line is made of, and merges a finished wrap into the display
 * lines and the syllables' marks.
 */
#include "layout/wrapsourceline.h"

#include <utility>

namespace cantalo {

int GroupLast(const SyllableArray &syllables, int first) {
  const int upper = syllables.Upper();
  int last = first;
  // With `first` at or past the sentinel, nothing is read and the group is `first` alone.
  if (first < upper) {
    while (last < upper && syllables[last + 1].kind == Joined) {
      ++last;
    }
  }
  return last;
}

void AppendWrapped(WrappedLine &out, const LyricLine &source,
                   LyricLineArray &displayLines, SyllableArray &syllables) {
  if (!out.wrapped) {
    displayLines.Append(source);
    return;
  }
  for (LyricLine &line : out.lines) {
    displayLines.Append(std::move(line));
  }
  for (const int start : out.marks) {
    syllables[start].kind = WrapStart;
  }
}

} // namespace cantalo
