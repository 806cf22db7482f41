#include "layout/wraplines.h"

#include "layout/wrapsourceline.h"
#include "layout/wrapthreads.h"
#include "platform/rounding.h"

#include <algorithm>
#include <optional>
#include <string>
#include <thread>

namespace cantalo {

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
  const auto [textBytes, longest] = TextSizes(sourceLines);
  // Asking for the cores costs a read of the system's files: only a song
  // large enough for two threads asks. A line long enough counts as the
  // pieces it is shared out in.
  const int units = std::max(sourceLines.Count(),
                             static_cast<int>(std::min<std::size_t>(
                                 longest / kBytesPerThread, kMaxThreads)));
  const unsigned threads =
      textBytes < 2 * kBytesPerThread
          ? 1
          : WrapThreads(textBytes, units, std::thread::hardware_concurrency());
  WrapLinesOnThreads(surface, syllables, sourceLines, displayLines, lineIndex,
                     syllablePos, threads);
}

void WrapLinesOnThreads(const Surface &surface, SyllableArray &syllables,
                        const LyricLineArray &sourceLines,
                        LyricLineArray &displayLines, std::int16_t &lineIndex,
                        std::int16_t syllablePos, unsigned threads,
                        LongLines longLines) {
  const std::int16_t wrapWidth = WrapWidth(surface);
  for (int i = 1; i <= syllables.Upper(); ++i) {
    if (syllables[i].kind == WrapStart) {
      syllables[i].kind = Joined;
    }
  }
  displayLines.Clear();
  const auto [textBytes, longest] = TextSizes(sourceLines);
  // A line longer than a thread's share of the song is shared out itself,
  // the lines one after the other; else the lines are shared out whole, and
  // a thread without a line of its own would only cost.
  const bool shareLongLines = threads > 1 && longest >= longLines.lineBytes &&
                              longest * threads > textBytes;
  if (!shareLongLines) {
    threads = std::min(threads,
                       static_cast<unsigned>(std::max(sourceLines.Count(), 0)));
  }
  if (threads > 1 && !shareLongLines &&
      WrapInParallel(surface, threads, wrapWidth, syllables, sourceLines,
                     displayLines)) {
    lineIndex = LineIndex(syllables, syllablePos);
    return;
  }
  CharWidths charWidths(surface);
  LineSplitter splitter(surface, {}, wrapWidth, charWidths);
  int first = 1;
  int last = GroupLast(syllables, first);
  const auto emit = [&displayLines](std::string_view text, std::int16_t kind) {
    displayLines.Append({std::string(text), kind});
  };
  const auto mark = [&syllables](int start) {
    syllables[start].kind = WrapStart;
  };
  for (int k = 1; k <= sourceLines.Upper(); ++k) {
    const LyricLine &source = sourceLines[k];
    std::optional<WrappedLine> inPieces;
    if (shareLongLines && source.text.size() >= longLines.lineBytes) {
      inPieces = WrapLongLine(surface, threads, wrapWidth,
                              longLines.pieceBytes, syllables, first, last,
                              source);
    }
    if (inPieces) {
      AppendWrapped(*inPieces, source, displayLines, syllables);
    } else if (!WrapSourceLine(splitter, syllables, first, last, source, emit,
                               mark)) {
      displayLines.Append(source);
    }
    first = last + 1;
    last = GroupLast(syllables, first);
  }
  lineIndex = LineIndex(syllables, syllablePos);
}

} // namespace cantalo
