// Wrapping on several threads: a surface that offers measurers gets the
// same display lines, marks and lineIndex as the single thread gives.
#include "layout/wraplines.h"

#include "layout/referencefind.h"
#include "layout/songbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace cantalo {
namespace {

using testing::KerningSurface;
using testing::Kinds;
using testing::Lines;
using testing::MakeSong;
using testing::RandomSong;
using testing::ReferenceWrapLines;
using testing::TestSyllable;

// What one surface's threads were asked to do.
struct ThreadCounts {
  std::atomic<int> runs{0};
  std::atomic<int> threads{0};
  std::atomic<int> texts{0};
};

// Measures as `metrics` does; a text holding `failOn` (when not empty)
// cannot be measured.
class CountingMeasurer final : public TextMeasurer {
public:
  CountingMeasurer(const KerningSurface &metrics, ThreadCounts &counts,
                   const std::string &failOn)
      : metrics_(metrics), counts_(counts), failOn_(failOn) {}
  double TextWidth(std::string_view text) const override {
    if (!failOn_.empty() && text.find(failOn_) != std::string_view::npos) {
      throw std::runtime_error("cannot measure");
    }
    ++counts_.texts;
    return metrics_.TextWidth(text);
  }

private:
  const KerningSurface &metrics_;
  ThreadCounts &counts_;
  const std::string &failOn_;
};

// The kerning test surface, measuring on threads of its own for each run.
class OfferingSurface final : public FixedMetricsSurface {
public:
  explicit OfferingSurface(int wrapWidth)
      : FixedMetricsSurface(wrapWidth + 10, 200, FixedMetrics(1, 10)),
        metrics_(KerningSurface::Room(wrapWidth)) {}
  double TextWidth(std::string_view text) const override {
    return metrics_.TextWidth(text);
  }
  bool MeasureOnThreads(
      unsigned threads,
      const std::function<void(const TextMeasurer &)> &work) const override {
    ++counts.runs;
    counts.threads += static_cast<int>(threads);
    std::vector<std::thread> running;
    const unsigned others = callerWorks ? threads - 1 : threads;
    for (unsigned t = 0; t < others; ++t) {
      running.emplace_back([this, &work] {
        const CountingMeasurer measurer(metrics_, counts, failOn);
        work(measurer);
      });
    }
    if (callerWorks) {
      const CountingMeasurer measurer(metrics_, counts, failOn);
      work(measurer);
    }
    for (std::thread &thread : running) {
      thread.join();
    }
    return true;
  }

  mutable ThreadCounts counts;
  std::string failOn;
  // Whether the caller's thread is one of the threads.
  bool callerWorks = true;

private:
  KerningSurface metrics_;
};

struct Wrapped {
  std::vector<LyricLine> displayLines;
  std::vector<int> kinds;
  std::vector<std::int16_t> lineIndexes;
};

// `syllables` wrapped as given (marks of an earlier wrap and all), with the
// lineIndex at a few positions.
template <typename Wrap>
Wrapped WrapWith(SyllableArray syllables, const LyricLineArray &sourceLines,
                 Wrap wrap) {
  LyricLineArray displayLines;
  Wrapped result;
  const int upper = syllables.Upper();
  for (const int pos : {0, 1, upper / 3, upper / 2, upper - 1, upper}) {
    std::int16_t lineIndex = -7;
    wrap(syllables, sourceLines, displayLines, lineIndex,
         static_cast<std::int16_t>(pos));
    result.lineIndexes.push_back(lineIndex);
  }
  result.displayLines = Lines(displayLines);
  result.kinds = Kinds(syllables);
  return result;
}

Wrapped OneThread(const SyllableArray &syllables,
                  const LyricLineArray &sourceLines, int wrapWidth) {
  const KerningSurface surface = KerningSurface::Room(wrapWidth);
  return WrapWith(syllables, sourceLines,
                  [&](SyllableArray &s, const LyricLineArray &source,
                      LyricLineArray &display, std::int16_t &lineIndex,
                      std::int16_t pos) {
                    WrapLines(surface, s, source, display, lineIndex, pos);
                  });
}

Wrapped OnThreads(const SyllableArray &syllables,
                  const LyricLineArray &sourceLines, unsigned threads,
                  const OfferingSurface &surface) {
  return WrapWith(syllables, sourceLines,
                  [&](SyllableArray &s, const LyricLineArray &source,
                      LyricLineArray &display, std::int16_t &lineIndex,
                      std::int16_t pos) {
                    WrapLinesOnThreads(surface, s, source, display, lineIndex,
                                       pos, threads);
                  });
}

void ExpectSame(const Wrapped &actual, const Wrapped &expected,
                const std::string &what) {
  ASSERT_EQ(actual.displayLines, expected.displayLines) << what;
  ASSERT_EQ(actual.kinds, expected.kinds) << what;
  ASSERT_EQ(actual.lineIndexes, expected.lineIndexes) << what;
}

TEST(WrapLinesOnThreads, GivesWhatOneThreadGivesForRandomSongs) {
  std::mt19937 random(41);
  const char *pieces[] = {"la", "la ", " ",      "love ",  "you", "o",  "yo ",
                          "l",  "a l", "la la ", "ba by ", "oh",  "  ", ""};
  for (int round = 0; round < 100; ++round) {
    SyllableArray syllables = MakeSong(RandomSong(random, pieces, 80));
    LyricLineArray sourceLines;
    BuildSourceLines(syllables, sourceLines);
    // Marks of an earlier wrap at another width, to be cleared.
    const int before = static_cast<int>(random() % 30) - 3;
    {
      const KerningSurface surface = KerningSurface::Room(before);
      LyricLineArray displayLines;
      std::int16_t lineIndex = 0;
      WrapLines(surface, syllables, sourceLines, displayLines, lineIndex, 0);
    }
    const int wrapWidth = static_cast<int>(random() % 40) - 3;
    const Wrapped expected = OneThread(syllables, sourceLines, wrapWidth);
    for (const unsigned threads : {2U, 3U, 64U}) {
      OfferingSurface surface(wrapWidth);
      surface.callerWorks = round % 2 == 0;
      const Wrapped actual =
          OnThreads(syllables, sourceLines, threads, surface);
      ExpectSame(actual, expected,
                 "round " + std::to_string(round) + " width " +
                     std::to_string(wrapWidth) + " threads " +
                     std::to_string(threads));
      // Each of the six wraps ran on the surface's threads, no more of
      // them than there are lines, when there was more than one line.
      const int used = std::min(static_cast<int>(threads), sourceLines.Count());
      EXPECT_EQ(surface.counts.runs.load(), used > 1 ? 6 : 0);
      EXPECT_EQ(surface.counts.threads.load(), used > 1 ? 6 * used : 0);
    }
  }
}

// Source lines of every shape, each its own case: a line for each.
TEST(WrapLinesOnThreads, MergesEveryShapeOfLineInSourceOrder) {
  const std::vector<TestSyllable> song = {
      {"la la la la la la la la", ParagraphStart}, // wraps often
      {"", LineStart},                             // empty
      {"   ", LineStart},                          // spaces only
      {"Unbreakablewordwiderthantheroom", LineStart},
      {"fits", ParagraphStart},
      {"love ", LineStart}, // a wrapped line of many syllables
      {"you ", Joined},
      {"so ", Joined},
      {"much ", Joined},
      {"ba", Joined},
      {"by ", Joined},
      {"   ", Joined},
      {"yo yo", Joined},
      {"o", ParagraphStart},
      {"a l", LineStart},
      {"la  la", Joined},
      {"  ", Joined},
  };
  const SyllableArray syllables = MakeSong(song);
  LyricLineArray sourceLines;
  BuildSourceLines(syllables, sourceLines);
  for (int wrapWidth = -3; wrapWidth <= 40; ++wrapWidth) {
    const Wrapped expected = OneThread(syllables, sourceLines, wrapWidth);
    SyllableArray steps = syllables;
    LyricLineArray stepLines;
    ReferenceWrapLines(KerningSurface::Room(wrapWidth), steps, sourceLines,
                       stepLines);
    ASSERT_EQ(expected.displayLines, Lines(stepLines)) << wrapWidth;
    for (const unsigned threads : {2U, 5U, 17U}) {
      OfferingSurface surface(wrapWidth);
      surface.callerWorks = wrapWidth % 2 == 0;
      ExpectSame(OnThreads(syllables, sourceLines, threads, surface), expected,
                 "width " + std::to_string(wrapWidth) + " threads " +
                     std::to_string(threads));
      // No more threads than lines, for each of the six wraps.
      const int used = std::min(static_cast<int>(threads), sourceLines.Count());
      EXPECT_EQ(surface.counts.threads.load(), 6 * used);
    }
  }
}

TEST(WrapLinesOnThreads, WrapsSourceLinesThatAreNotTheirSyllablesJoined) {
  std::mt19937 random(43);
  const char *pieces[] = {"la ", "love ", "you ", "o", "lo", " "};
  for (int round = 0; round < 150; ++round) {
    const SyllableArray syllables = MakeSong(RandomSong(random, pieces, 40));
    LyricLineArray sourceLines;
    BuildSourceLines(syllables, sourceLines);
    sourceLines[1].text = "love you " + sourceLines[1].text;
    // One more line than there are groups.
    sourceLines.Append({"oh la la la oh la", LineStart});
    const int wrapWidth = static_cast<int>(random() % 20) + 1;
    ExpectSame(OnThreads(syllables, sourceLines, 4, OfferingSurface(wrapWidth)),
               OneThread(syllables, sourceLines, wrapWidth),
               "round " + std::to_string(round));
  }
}

TEST(WrapLinesOnThreads, OneThreadOrAMissingMeasurerStaysOnTheCallersThread) {
  const SyllableArray syllables = MakeSong(
      {{"la la la la", ParagraphStart}, {"oh oh oh oh oh", LineStart}});
  LyricLineArray sourceLines;
  BuildSourceLines(syllables, sourceLines);
  const OfferingSurface surface(5);
  OnThreads(syllables, sourceLines, 1, surface);
  EXPECT_EQ(surface.counts.runs.load(), 0);
  // A surface without measurers: the single thread, the same lines.
  const KerningSurface plain = KerningSurface::Room(5);
  SyllableArray copy = syllables;
  LyricLineArray displayLines;
  std::int16_t lineIndex = 0;
  WrapLinesOnThreads(plain, copy, sourceLines, displayLines, lineIndex, 0, 4);
  EXPECT_EQ(Lines(displayLines),
            OneThread(syllables, sourceLines, 5).displayLines);
}

// A measuring failure on any thread, for lines shared out whole and for a
// long line shared out in pieces.
TEST(WrapLinesOnThreads, AFailureToMeasureReachesTheCaller) {
  for (const bool oneLine : {false, true}) {
    std::vector<TestSyllable> song;
    for (int i = 0; i < 400; ++i) {
      const bool opens = oneLine ? i == 0 : i % 10 == 0;
      song.push_back(
          {i == 250 ? "boom la la " : "la la la ", opens ? LineStart : Joined});
    }
    SyllableArray syllables = MakeSong(song);
    LyricLineArray sourceLines;
    BuildSourceLines(syllables, sourceLines);
    OfferingSurface surface(4);
    surface.failOn = "boom";
    LyricLineArray displayLines;
    std::int16_t lineIndex = 0;
    EXPECT_THROW(WrapLinesOnThreads(surface, syllables, sourceLines,
                                    displayLines, lineIndex, 0, 4,
                                    LongLines{20, 50}),
                 std::runtime_error)
        << (oneLine ? "one line" : "lines");
  }
}

// A line longer than a thread's share is cut into pieces split on threads
// of their own and joined where their display lines meet: pieces of every
// size, down to a byte, and lines not made of their syllables' texts (which
// stay on the caller's thread), give what the single thread gives.
TEST(WrapLinesOnThreads, SharesALongLineOutInPiecesWithTheSameResult) {
  std::mt19937 random(53);
  const char *pieces[] = {"la", "la ", " ",      "love ",  "you", "o",  "yo ",
                          "l",  "a l", "la la ", "ba by ", "oh",  "  ", ""};
  int shared = 0;
  for (int round = 0; round < 120; ++round) {
    // One long line, with a few short ones before or after it.
    std::vector<TestSyllable> song;
    const int before = static_cast<int>(random() % 3);
    const int after = static_cast<int>(random() % 3);
    for (int line = 0; line < before + 1 + after; ++line) {
      const int count = line == before ? 60 + static_cast<int>(random() % 200)
                                       : 1 + static_cast<int>(random() % 6);
      for (int i = 0; i < count; ++i) {
        song.push_back({pieces[random() % std::size(pieces)],
                        i > 0           ? Joined
                        : line % 3 == 0 ? ParagraphStart
                                        : LineStart});
      }
    }
    const SyllableArray syllables = MakeSong(song);
    LyricLineArray sourceLines;
    BuildSourceLines(syllables, sourceLines);
    if (round % 10 == 9) {
      // Not the syllables' texts: the caller's thread wraps it.
      sourceLines[1].text = "love you " + sourceLines[1].text;
    }
    const int wrapWidth = static_cast<int>(random() % 40) - 3;
    const Wrapped expected = OneThread(syllables, sourceLines, wrapWidth);
    for (const std::size_t pieceBytes :
         {std::size_t{0}, std::size_t{1}, std::size_t{9}, std::size_t{40},
          std::size_t{4000}}) {
      for (const unsigned threads : {2U, 5U}) {
        OfferingSurface surface(wrapWidth);
        surface.callerWorks = (round + threads) % 2 == 0;
        const Wrapped actual = WrapWith(
            syllables, sourceLines,
            [&](SyllableArray &s, const LyricLineArray &source,
                LyricLineArray &display, std::int16_t &lineIndex,
                std::int16_t pos) {
              WrapLinesOnThreads(surface, s, source, display, lineIndex, pos,
                                 threads, LongLines{20, pieceBytes});
            });
        ExpectSame(actual, expected,
                   "round " + std::to_string(round) + " width " +
                       std::to_string(wrapWidth) + " pieces of " +
                       std::to_string(pieceBytes) + " threads " +
                       std::to_string(threads));
        shared += surface.counts.runs.load() > 0 ? 1 : 0;
      }
    }
  }
  // Most long lines were too wide, and shared out.
  EXPECT_GT(shared, 600);
}

// The largest song WrapLines wraps on its own threads (as many as it
// chooses for this machine), in lines of 300 syllables and as one single
// source line (shared out in pieces): the same as the single thread.
TEST(WrapLines, ALargeSongOnASurfaceWithMeasurersGivesWhatOneThreadGives) {
  for (const int perLine : {300, kMaxSyllables}) {
    std::mt19937 random(47);
    const char *pieces[] = {"la",  "la ",    "love ", "you ", "o",
                            "yo ", "ba by ", "oh ",   "  "};
    std::vector<TestSyllable> song;
    for (int i = 0; i < kMaxSyllables; ++i) {
      song.push_back({pieces[random() % std::size(pieces)],
                      i % perLine == 0 ? ParagraphStart : Joined});
    }
    const SyllableArray syllables = MakeSong(song);
    LyricLineArray sourceLines;
    BuildSourceLines(syllables, sourceLines);
    for (const int wrapWidth : {-2, 30, 200}) {
      const OfferingSurface surface(wrapWidth);
      const std::string what = std::to_string(sourceLines.Count()) +
                               " lines, width " + std::to_string(wrapWidth);
      ExpectSame(WrapWith(syllables, sourceLines,
                          [&](SyllableArray &s, const LyricLineArray &source,
                              LyricLineArray &display, std::int16_t &lineIndex,
                              std::int16_t pos) {
                            WrapLines(surface, s, source, display, lineIndex,
                                      pos);
                          }),
                 OneThread(syllables, sourceLines, wrapWidth), what);
      if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(surface.counts.runs.load(), 0) << what;
      }
    }
  }
}

TEST(WrapThreads, PaysOnlyForLargeSongsOfSeveralLines) {
  struct Case {
    std::size_t bytes;
    int lines;
    unsigned cores;
    unsigned threads;
  };
  const Case cases[] = {
      {2'000, 45, 16, 1},       // a real song
      {20'000, 500, 16, 1},     // a long one, still not worth a thread
      {40'000, 500, 16, 2},     // a thread for each 16 KiB
      {120'000, 110, 16, 7},    //
      {120'000, 110, 4, 4},     // no more than the cores
      {120'000, 110, 1, 1},     //
      {120'000, 110, 0, 1},     // cores unknown
      {1'000'000, 3000, 64, 8}, // at most 8
      {120'000, 1, 16, 1},      // one line cannot be shared
      {120'000, 3, 16, 3},      //
      {0, 0, 16, 1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(WrapThreads(c.bytes, c.lines, c.cores), c.threads)
        << c.bytes << " bytes, " << c.lines << " lines, " << c.cores
        << " cores";
  }
}

} // namespace
} // namespace cantalo
