#pragma once

#include "layout/lyricline.h"
#include "layout/songbuilder.h"
#include "layout/wraplines.h"
#include "platform/surface.h"
#include "song/song.h"
#include "testkit/recordingsurface.h"

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cantalo::testing {

// FindRemainderStart the plain way: every tail joined afresh, trimmed and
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

// SplitAtWidth the plain way: the head up to each space in turn measured
// from its first byte, until one is too wide. The library measures each piece
// once and the heads only where it breaks; the tests that compare with this
// guard that the two always agree.
inline std::string ReferenceSplitAtWidth(const Surface &surface,
                                         std::string &rest,
                                         std::int16_t wrapWidth) {
  // Positions e, p and the cut count bytes from 1; e = 1: no break point
  // accepted yet.
  const std::size_t length = rest.size();
  std::size_t e = 1;
  for (;;) {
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
        // The whole rest fits: taken whole rather than searched forever.
        std::string head = std::move(rest);
        rest.clear();
        return head;
      }
    }
    if (surface.TextWidth(std::string_view(rest).substr(0, p)) > wrapWidth) {
      const std::size_t cut = e == 1 ? p : e;
      std::string head = rest.substr(0, cut);
      const auto next = rest.find_first_not_of(' ', cut - 1);
      rest.erase(0, next == std::string::npos ? rest.size() : next);
      return head;
    }
    e = p;
  }
}

// WrapLines the plain way, with SplitAtWidth measuring every head and
// FindRemainderStart joining every tail afresh.
inline void ReferenceWrapLines(const Surface &surface, SyllableArray &syllables,
                               const LyricLineArray &sourceLines,
                               LyricLineArray &displayLines) {
  const std::int16_t wrapWidth = WrapWidth(surface);
  const int upper = syllables.Upper();
  for (int i = 1; i <= upper; ++i) {
    if (syllables[i].kind == WrapStart) {
      syllables[i].kind = Joined;
    }
  }
  auto groupLast = [&](int first) {
    int last = first;
    while (first < upper && last < upper && syllables[last + 1].kind == 0) {
      ++last;
    }
    return last;
  };
  int first = 1;
  int last = groupLast(first);
  int j = 0;
  for (int k = 1; k <= sourceLines.Upper(); ++k) {
    ++j;
    displayLines.ResizePreserve(j);
    displayLines[j].kind = sourceLines[k].kind;
    if (surface.TextWidth(sourceLines[k].text) > wrapWidth) {
      std::string rest = sourceLines[k].text;
      for (;;) {
        displayLines[j].text = ReferenceSplitAtWidth(surface, rest, wrapWidth);
        const int m = ReferenceFindRemainderStart(syllables, first, last, rest);
        if (m != kNoSyllable) {
          syllables[m].kind = WrapStart;
        }
        if (rest.empty() || surface.TextWidth(rest) <= wrapWidth) {
          break;
        }
        ++j;
        displayLines.ResizePreserve(j);
        displayLines[j].kind = WrapStart;
      }
      if (!rest.empty()) {
        ++j;
        displayLines.ResizePreserve(j);
        displayLines[j] = {rest, WrapStart};
      }
    } else {
      displayLines[j].text = sourceLines[k].text;
    }
    first = last + 1;
    last = groupLast(first);
  }
  displayLines.ResizePreserve(j);
}

// ComposeInterimPage the plain way, with SplitAtWidth measuring every
// head and FindRemainderStart joining every tail afresh (and, as the library,
// ending the wrap on an empty rest below a zero width).
inline std::string ReferenceInterimPage(const Surface &surface,
                                        const SyllableArray &syllables,
                                        std::int16_t syllablePos,
                                        const LyricLineArray &displayLines,
                                        std::int16_t lineIndex,
                                        std::int16_t numLines) {
  const std::int16_t wrapWidth = WrapWidth(surface);
  const int upper = syllables.Upper();
  const auto opens = [&](int i) {
    return syllables[i].kind == LineStart ||
           syllables[i].kind == ParagraphStart;
  };
  const int p = syllablePos == 0 ? 1 : syllablePos;
  int first = p;
  while (!opens(first)) {
    --first;
  }
  int last = p + 1;
  while (last < upper && !opens(last)) {
    ++last;
  }
  last = last < upper ? last - 1 : upper - 1;
  std::string rest;
  for (int m = first; m <= last; ++m) {
    rest += syllables[m].text;
  }
  std::string pageText;
  if (!(surface.TextWidth(rest) > wrapWidth)) {
    pageText = TrimSpaces(rest);
  } else {
    for (;;) {
      pageText = TrimSpaces(ReferenceSplitAtWidth(surface, rest, wrapWidth));
      const int e = ReferenceFindRemainderStart(syllables, first, last, rest);
      if (e != kNoSyllable && e > syllablePos) {
        pageText += kCr + std::string(TrimSpaces(rest));
        break;
      }
      if (rest.empty() && wrapWidth < 0) {
        break;
      }
      if (!(surface.TextWidth(rest) > wrapWidth)) {
        if (!rest.empty()) {
          pageText = TrimSpaces(rest);
        }
        break;
      }
    }
  }
  const int lines = displayLines.Upper();
  int c = lineIndex == 0 ? 1 : lineIndex;
  while (c + 1 <= lines && displayLines[c + 1].kind == WrapStart) {
    ++c;
  }
  const auto join = [&](const std::string &text) {
    pageText = std::string(TrimTrailingSpaces(pageText)) + ' ' + text;
  };
  int lineCount = 1;
  for (int i = c + 1; i <= lines; ++i) {
    const LyricLine &line = displayLines[i];
    if (numLines != -1 && lineCount >= numLines) {
      for (; i <= lines && displayLines[i].kind == WrapStart; ++i) {
        join(displayLines[i].text);
      }
      break;
    }
    if (line.kind == ParagraphStart && (numLines > 2 || numLines == -1)) {
      pageText += std::string(2, kCr) + line.text;
      lineCount += 2;
    } else if (line.kind == ParagraphStart || line.kind == LineStart) {
      pageText += kCr + line.text;
      lineCount += 1;
    } else {
      join(line.text);
    }
    if (surface.TextHeight(pageText) >= surface.ScaleHeight()) {
      break;
    }
  }
  return pageText;
}

// A surface whose widths are not the sums of their pieces, as kerning makes
// them: a space narrows before 'l' and widens before 'o' or 'y', so a line
// is narrower or wider than its words measured one by one. Every byte is 1
// pixel, lines 10 high; appending never makes a text narrower.
class KerningSurface final : public FixedMetricsSurface {
public:
  KerningSurface(double scaleWidth, double scaleHeight)
      : FixedMetricsSurface(scaleWidth, scaleHeight, FixedMetrics(1, 10)) {}
  // A surface whose wrap width is `wrapWidth`, as the tests' Room.
  static KerningSurface Room(int wrapWidth, double scaleHeight = 200) {
    return KerningSurface(wrapWidth + 10, scaleHeight);
  }
  double TextWidth(std::string_view text) const override {
    double width = FixedMetricsSurface::TextWidth(text);
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (text[i - 1] == ' ') {
        width += text[i] == 'l' ? -0.75 : text[i] == 'o' ? 0.5 : 0;
        width += text[i] == 'y' ? 2.25 : 0;
      }
    }
    return width;
  }
};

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
