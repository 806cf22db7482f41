#include "layout/composepage.h"

#include "layout/wraplines.h"
#include "platform/rounding.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string_view>

namespace cantalo {

namespace {

// Whether a paragraph line gets an empty line before it under this limit.
bool SpacesParagraphs(std::int16_t limit) {
  return limit == kAutoLines || limit > 2;
}

std::int16_t HoldInt16(std::int32_t value) {
  return static_cast<std::int16_t>(
      std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                               std::numeric_limits<std::int16_t>::max()));
}

// Appends `text` to the last CR-separated line of `pageText` with one space
// between, as the interim label joins a wrapped line's continuations.
void JoinWithSpace(std::string &pageText, const std::string &text) {
  pageText.resize(TrimTrailingSpaces(pageText).size());
  pageText += ' ';
  pageText += text;
}

// The TextHeight of a page text as it grows, counted as it is appended
// rather than the whole page measured again after each line: a surface's
// text height is the line height times one more than its CR characters.
class PageHeight {
public:
  PageHeight(const Surface &surface, std::string_view text)
      : lineHeight_(surface.TextHeight({})) {
    Add(text);
  }
  void Add(std::string_view text) {
    crs_ += std::count(text.begin(), text.end(), kCr);
  }
  double Height() const { return lineHeight_ * static_cast<double>(1 + crs_); }

private:
  double lineHeight_;
  std::ptrdiff_t crs_ = 0;
};

} // namespace

std::int16_t PageLineLimit(std::int16_t numLines) {
  if (numLines >= 1 && numLines <= kMaxPageLines) {
    return numLines;
  }
  return kAutoLines;
}

double TopMargin(const Surface &surface) {
  return surface.TextHeight(std::string(1, kCr));
}

double BlockHeight(const Surface &surface, std::int16_t numLines) {
  const int crs = std::max(0, numLines - 1);
  return surface.TextHeight(std::string(static_cast<std::size_t>(crs), kCr));
}

std::string ComposePage(const Surface &surface,
                        const LyricLineArray &displayLines, int k,
                        std::int16_t numLines) {
  std::string pageText(kIndent);
  if (k < displayLines.Lower() || k > displayLines.Upper()) {
    return pageText; // no such line: an empty page rather than a fault
  }
  const std::int16_t limit = PageLineLimit(numLines);
  const double scaleHeight = surface.ScaleHeight();
  pageText += displayLines[k].text;
  PageHeight pageHeight(surface, pageText);
  int lineCount = 1;
  for (int j = k + 1; j <= displayLines.Upper() &&
                      (limit == kAutoLines || lineCount != limit);) {
    pageText += kCr;
    pageHeight.Add("\r");
    if (displayLines[j].kind == ParagraphStart && SpacesParagraphs(limit)) {
      // The empty line counts against the limit like any line; when it is
      // the last one the page ends with it and line j waits for a later page.
      pageText += kCr;
      pageHeight.Add("\r");
      ++lineCount;
      if (lineCount == limit) {
        break;
      }
    }
    pageText += kIndent;
    pageText += displayLines[j].text;
    pageHeight.Add(displayLines[j].text);
    // Tested after appending: the line that crosses the bottom stays, and the
    // surface cuts it off. The top margin is left out of the comparison.
    const double height = pageHeight.Height();
    ++j;
    ++lineCount;
    if (height > scaleHeight) {
      break;
    }
  }
  return pageText;
}

std::int16_t PageTop(const Surface &surface, std::int16_t numLines,
                     std::int16_t vertJust) {
  const double topMargin = TopMargin(surface);
  std::int32_t top = RoundToInt32(topMargin);
  const std::int16_t limit = PageLineLimit(numLines);
  if (limit != kAutoLines) {
    const double room = surface.ScaleHeight() - BlockHeight(surface, limit);
    if (vertJust == kJustCenter) {
      top = RoundToInt32(room) / 2;
    } else if (vertJust == kJustBottom) {
      top = RoundToInt32(room);
    }
    if (topMargin > top) {
      top = RoundToInt32(topMargin);
    }
  }
  return HoldInt16(top);
}

double LabelTop(const Surface &picture, double labelHeight,
                std::int16_t numLines, std::int16_t vertJust) {
  const double topMargin = TopMargin(picture);
  double top = topMargin;
  if (PageLineLimit(numLines) != kAutoLines) {
    const double room = picture.ScaleHeight() - labelHeight;
    if (vertJust == kJustCenter) {
      top = RoundToInt32(room) / 2;
    } else if (vertJust == kJustBottom) {
      top = room;
    }
    if (topMargin > top) {
      top = topMargin;
    }
  }
  return top;
}

std::string ComposeInterimPage(const Surface &surface,
                               const SyllableArray &syllables,
                               std::int16_t syllablePos,
                               const LyricLineArray &displayLines,
                               std::int16_t lineIndex, std::int16_t numLines) {
  const std::int16_t wrapWidth = WrapWidth(surface);
  const std::int16_t limit = PageLineLimit(numLines);
  const int upper = syllables.Upper(); // N + 1
  std::string pageText;
  if (upper < 1) {
    return pageText;
  }

  // The source line holding the position: first..last, without the trailing
  // sentinel.
  const int p = std::clamp<int>(syllablePos == 0 ? 1 : syllablePos, 1, upper);
  int first = p;
  while (first > 1 && !OpensLine(syllables[first].kind)) {
    --first;
  }
  int next = p + 1;
  while (next < upper && !OpensLine(syllables[next].kind)) {
    ++next;
  }
  const int last = next < upper ? next - 1 : upper - 1;

  // The rest is kept as a position in the joined texts, which the finder
  // holds: so each rest is a known part of them.
  RemainderFinder finder(syllables, first, last);
  const std::string &joined = finder.Joined();
  LineSplitter splitter(surface, joined, wrapWidth);
  if (!splitter.RestTooWide()) {
    pageText = TrimSpaces(joined);
  } else {
    for (;;) {
      pageText = TrimSpaces(splitter.Split());
      const std::string_view rest = splitter.Rest();
      const int start = finder.FindIn(splitter.Start(), joined.size());
      if (start != kNoSyllable && start > syllablePos) {
        // The current syllable lies in the piece just split off: that piece,
        // then the rest of the source line unwrapped.
        pageText += kCr;
        pageText += TrimSpaces(rest);
        break;
      }
      // As in WrapLines, an empty rest ends the wrap also below a zero width.
      if (rest.empty() || !splitter.RestTooWide()) {
        if (!rest.empty()) {
          pageText = TrimSpaces(rest);
        }
        break;
      }
    }
  }

  // c: the last display line of the source line that holds line lineIndex.
  int c = lineIndex <= 0 ? 1 : lineIndex;
  while (c + 1 <= displayLines.Upper() &&
         displayLines[c + 1].kind == WrapStart) {
    ++c;
  }
  const double scaleHeight = surface.ScaleHeight();
  // Heights count CR characters only: the page's are counted as they are
  // appended rather than the whole page measured after each line.
  PageHeight height(surface, pageText);
  int lineCount = 1; // also when the current source line gave two lines
  for (int i = c + 1; i <= displayLines.Upper(); ++i) {
    const LyricLine &line = displayLines[i];
    if (limit != kAutoLines && lineCount >= limit) {
      for (; i <= displayLines.Upper() && displayLines[i].kind == WrapStart;
           ++i) {
        JoinWithSpace(pageText, displayLines[i].text);
      }
      break;
    }
    if (line.kind == WrapStart) {
      JoinWithSpace(pageText, line.text);
      height.Add(line.text);
    } else if (line.kind == ParagraphStart && SpacesParagraphs(limit)) {
      pageText += kCr;
      pageText += kCr;
      pageText += line.text;
      height.Add("\r\r");
      height.Add(line.text);
      lineCount += 2;
    } else {
      pageText += kCr;
      pageText += line.text;
      height.Add("\r");
      height.Add(line.text);
      ++lineCount;
    }
    // Heights count CR-separated lines only; the line that reaches the
    // surface's height stays.
    if (height.Height() >= scaleHeight) {
      break;
    }
  }
  return pageText;
}

} // namespace cantalo
