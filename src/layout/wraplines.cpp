#include "layout/wraplines.h"

#include "platform/rounding.h"

#include <algorithm>
#include <vector>

namespace cantalo {

namespace {

// The last syllable of the group that opens at `first`: the syllables after
// it up to the next one of non-zero kind, or up to the trailing sentinel.
int GroupLast(const SyllableArray &syllables, int first) {
  const int upper = syllables.Upper();
  int last = first;
  if (first < upper) {
    while (last < upper && syllables[last + 1].kind == Joined) {
      ++last;
    }
  }
  return last;
}

} // namespace

std::string_view TrimSpaces(std::string_view text) {
  const auto begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) {
    return {};
  }
  const auto end = text.find_last_not_of(' ');
  return text.substr(begin, end - begin + 1);
}

std::string_view TrimTrailingSpaces(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) {
    return {};
  }
  return text.substr(0, end + 1);
}

void BuildSourceLines(const SyllableArray &syllables,
                      LyricLineArray &sourceLines) {
  sourceLines.Clear();
  for (int i = 1; i <= syllables.Upper(); ++i) {
    const Syllable &syllable = syllables[i];
    if (OpensLine(syllable.kind)) {
      sourceLines.Append({syllable.text, syllable.kind});
    } else if (!sourceLines.Empty()) {
      // Syllable 1 always opens a line, so there is a line to append to.
      sourceLines[sourceLines.Upper()].text += syllable.text;
    }
  }
  for (LyricLine &line : sourceLines) {
    line.text = std::string(TrimSpaces(line.text));
  }
}

double IndentWidth(const Surface &surface) {
  return surface.TextWidth(kIndent);
}

std::int16_t WrapWidth(const Surface &surface) {
  return RoundToInt16(surface.ScaleWidth() - 2 * IndentWidth(surface));
}

std::string SplitAtWidth(const Surface &surface, std::string &rest,
                         std::int16_t wrapWidth) {
  // Positions e, p and the cut count bytes from 1, as in the steps they
  // follow; e = 1 means that no break point has been accepted yet.
  const std::size_t length = rest.size();
  std::size_t e = 1;
  for (;;) {
    // The first space at or after position e + 1 (index e).
    const auto found = rest.find(' ', e);
    std::size_t p = found == std::string::npos ? 0 : found + 1;
    if (p == 0 && e == 1) {
      std::string head = std::move(rest);
      rest.clear();
      return head;
    }
    if (p == 0) {
      p = length;
      if (p == e) {
        // The whole rest fits: callers split only text that does not, but a
        // rest that fits is taken whole rather than searched forever.
        std::string head = std::move(rest);
        rest.clear();
        return head;
      }
    }
    if (surface.TextWidth(std::string_view(rest).substr(0, p)) > wrapWidth) {
      const std::size_t cut = e == 1 ? p : e;
      std::string head = rest.substr(0, cut);
      // From position cut (the space) on, without the leading spaces.
      const auto next = rest.find_first_not_of(' ', cut - 1);
      rest.erase(0, next == std::string::npos ? rest.size() : next);
      return head;
    }
    e = p;
  }
}

RemainderFinder::RemainderFinder(const SyllableArray &syllables, int first,
                                 int last)
    : first_(std::max(first, syllables.Lower())),
      last_(std::min(last, syllables.Upper())), next_(first_) {
  if (first_ > last_) {
    return;
  }
  starts_.reserve(static_cast<std::size_t>(last_ - first_ + 1));
  for (int m = first_; m <= last_; ++m) {
    starts_.push_back(joined_.size());
    joined_ += syllables[m].text;
  }
  // The trailing spaces trimmed off every tail alike.
  const auto lastChar = joined_.find_last_not_of(' ');
  end_ = lastChar == std::string::npos ? 0 : lastChar + 1;
}

int RemainderFinder::Find(std::string_view rest) {
  if (rest.empty()) {
    return kNoSyllable;
  }
  // Each tail m..last is a suffix of the joined group, trimmed.
  for (int m = next_; m <= last_; ++m) {
    const std::size_t start = starts_[static_cast<std::size_t>(m - first_)];
    bool occurs = start >= end_; // an empty tail occurs in any non-empty rest
    if (!occurs) {
      const std::size_t begin = joined_.find_first_not_of(' ', start);
      const std::string_view tail(joined_.data() + begin, end_ - begin);
      // A tail longer than the rest cannot occur in it; one that ends the
      // rest (the usual case) is checked before a search of the whole rest.
      occurs =
          tail.size() <= rest.size() &&
          (rest.ends_with(tail) || rest.find(tail) != std::string_view::npos);
    }
    if (occurs) {
      next_ = m;
      return m;
    }
  }
  next_ = last_ + 1;
  return kNoSyllable;
}

int FindRemainderStart(const SyllableArray &syllables, int first, int last,
                       std::string_view rest) {
  return RemainderFinder(syllables, first, last).Find(rest);
}

std::int16_t LineIndex(const SyllableArray &syllables,
                       std::int16_t syllablePos) {
  if (syllablePos <= 0) {
    return 0;
  }
  const int pos = std::min<int>(syllablePos, syllables.Upper());
  int count = 0;
  for (int i = syllables.Lower(); i <= pos; ++i) {
    if (syllables[i].kind != Joined) {
      ++count;
    }
  }
  if (pos == syllablePos && syllables[pos].kind != Joined) {
    --count;
  }
  // Syllables 1..N+1 (at most 32,767) can carry a kind, so 16 bits hold the
  // count; a longer array is held at the bound.
  return static_cast<std::int16_t>(std::min(count, 32767));
}

void WrapLines(const Surface &surface, SyllableArray &syllables,
               const LyricLineArray &sourceLines, LyricLineArray &displayLines,
               std::int16_t &lineIndex, std::int16_t syllablePos) {
  const std::int16_t wrapWidth = WrapWidth(surface);
  for (int i = 1; i <= syllables.Upper(); ++i) {
    if (syllables[i].kind == WrapStart) {
      syllables[i].kind = Joined;
    }
  }
  displayLines.Clear();
  int first = 1;
  int last = GroupLast(syllables, first);
  for (int k = 1; k <= sourceLines.Upper(); ++k) {
    const LyricLine &source = sourceLines[k];
    if (surface.TextWidth(source.text) > wrapWidth) {
      std::string rest = source.text;
      std::int16_t kind = source.kind;
      RemainderFinder finder(syllables, first, last);
      for (;;) {
        displayLines.Append({SplitAtWidth(surface, rest, wrapWidth), kind});
        const int start = finder.Find(rest);
        if (start != kNoSyllable) {
          syllables[start].kind = WrapStart;
        }
        // An empty rest ends the wrap too: below a zero wrap width even ""
        // counts as too wide, and each word has had its own line.
        if (rest.empty() || surface.TextWidth(rest) <= wrapWidth) {
          break;
        }
        kind = WrapStart;
      }
      if (!rest.empty()) {
        displayLines.Append({std::move(rest), WrapStart});
      }
    } else {
      displayLines.Append(source);
    }
    first = last + 1;
    last = GroupLast(syllables, first);
  }
  lineIndex = LineIndex(syllables, syllablePos);
}

} // namespace cantalo
