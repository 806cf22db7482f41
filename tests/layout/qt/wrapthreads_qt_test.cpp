// Wrapping on several threads on the real surface with real fonts: each
// thread measures in a font of its own, and the result is what the single
// thread gives, display line for display line and mark for mark.
#include "layout/wraplines.h"
#include "platform/qt/qtsurface.h"
#include "platform/qt/textdecoder.h"

#include "layout/songbuilder.h"
#include "support/corpussongs.h"
#include "testkit/syntheticsong.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::CorpusSongs;
using testing::Kinds;
using testing::Letters;
using testing::Lines;
using testing::MakeSyntheticSong;

const SurfaceFont kDefaultFont{};
const SurfaceFont kLargeFont{"DejaVu Sans", 36, true, false};

// What one wrap produced, in plain vectors that can be compared and printed: the display lines,
// the kind of each syllable after marking, and the line index.
struct Wrapped {
  std::vector<LyricLine> displayLines;
  std::vector<int> kinds;
  std::int16_t lineIndex = 0;
};

// The syllables come by value: wrapping marks this copy, the marks are returned as kinds, and the
// caller's song stays as it was for the next run.
Wrapped Wrap(const QtSurface &surface, SyllableArray syllables,
             const LyricLineArray &sourceLines, unsigned threads) {
  LyricLineArray displayLines;
  std::int16_t lineIndex = 0;
  // A position halfway through the song, so the line index returned depends on how the lines
  // before it were wrapped. With Upper() at 7 it is 3.
  const auto pos = static_cast<std::int16_t>(syllables.Upper() / 2);
  WrapLinesOnThreads(surface, syllables, sourceLines, displayLines, lineIndex,
                     pos, threads);
  return {Lines(displayLines), Kinds(syllables), lineIndex};
}

std::unique_ptr<QtSurface> MakeSurface(int width, const SurfaceFont &font,
                                       TextEncoding encoding) {
  auto surface = std::make_unique<QtSurface>();
  surface->resize(width, 600);
  surface->SetFont(font);
  surface->SetTextDecoder(TextDecoder(encoding));
  return surface;
}

// `syllables` wrapped on one thread on one surface, and on `threads` on
// another: fresh (nothing measured yet), then again with what the threads
// measured kept, then once more after a wrap at another width.
void ExpectSameOnThreads(const SyllableArray &syllables, int width,
                         const SurfaceFont &font, TextEncoding encoding,
                         unsigned threads, const std::string &what) {
  LyricLineArray sourceLines;
  BuildSourceLines(syllables, sourceLines);
  const auto single = MakeSurface(width, font, encoding);
  // The single-threaded result is the yardstick for all the runs below. It has its own surface, so
  // nothing it measures can help the threaded ones.
  const Wrapped expected = Wrap(*single, syllables, sourceLines, 1);
  const auto shared = MakeSurface(width, font, encoding);
  const Wrapped fresh = Wrap(*shared, syllables, sourceLines, threads);
  // A fatal assertion leaves this function but not the test that called it, so the caller goes on
  // with its next font or width. The `what` text tells which case failed.
  ASSERT_EQ(fresh.displayLines, expected.displayLines) << what << ", fresh";
  ASSERT_EQ(fresh.kinds, expected.kinds) << what << ", fresh";
  ASSERT_EQ(fresh.lineIndex, expected.lineIndex) << what << ", fresh";
  // The widths the threads measured, now kept by the surface, are the
  // surface's own.
  const auto other = MakeSurface(width, font, encoding);
  for (const LyricLine &line : fresh.displayLines) {
    // `other` has wrapped nothing, so it measures each line itself. The widths must be exactly
    // equal, since even a small difference could move a break.
    ASSERT_EQ(shared->TextWidth(line.text), other->TextWidth(line.text))
        << what << ": '" << line.text << "'";
  }
  const Wrapped kept = Wrap(*shared, syllables, sourceLines, threads);
  ASSERT_EQ(kept.displayLines, expected.displayLines) << what << ", kept";
  ASSERT_EQ(kept.kinds, expected.kinds) << what << ", kept";
  shared->resize(width + 7, 600);
  // The result is dropped on purpose. This wrap is here for what it leaves behind in the surface,
  // which must not affect the next one at the old width.
  Wrap(*shared, syllables, sourceLines, threads);
  shared->resize(width, 600);
  const Wrapped again = Wrap(*shared, syllables, sourceLines, threads);
  ASSERT_EQ(again.displayLines, expected.displayLines) << what << ", again";
  ASSERT_EQ(again.kinds, expected.kinds) << what << ", again";
}

TEST(WrapLinesOnThreadsOnTheQtSurface, TheLargestSongWrapsAsOnOneThread) {
  const SyllableArray song =
      MakeSyntheticSong(kMaxSyllables, 300, Letters('a', 'z'));
  for (const SurfaceFont &font : {kDefaultFont, kLargeFont}) {
    for (const int width : {120, 200, 640, 1920}) {
      ExpectSameOnThreads(song, width, font, TextEncoding::Windows1252, 6,
                          font.name + " " + std::to_string(font.size) + " at " +
                              std::to_string(width));
    }
  }
}

// Giving the full syllable count as the line length too makes the whole song one source line, so
// the work can't be divided by handing out whole lines.
TEST(WrapLinesOnThreadsOnTheQtSurface,
     TheLargestSongAsOneLineWrapsAsOnOneThread) {
  const SyllableArray song =
      MakeSyntheticSong(kMaxSyllables, kMaxSyllables, Letters('a', 'z'));
  for (const SurfaceFont &font : {kDefaultFont, kLargeFont}) {
    for (const int width : {120, 200, 1920}) {
      ExpectSameOnThreads(song, width, font, TextEncoding::Windows1252, 6,
                          "one line, " + font.name + " " +
                              std::to_string(font.size) + " at " +
                              std::to_string(width));
    }
  }
}

TEST(WrapLinesOnThreadsOnTheQtSurface, WrapLinesUsesItsThreadsAlike) {
  // WrapLines itself, with the threads it chooses here.
  const SyllableArray song =
      MakeSyntheticSong(kMaxSyllables, 300, Letters('a', 'z'));
  LyricLineArray sourceLines;
  BuildSourceLines(song, sourceLines);
  const auto single = MakeSurface(200, kLargeFont, TextEncoding::Windows1252);
  const Wrapped expected = Wrap(*single, song, sourceLines, 1);
  const auto surface = MakeSurface(200, kLargeFont, TextEncoding::Windows1252);
  SyllableArray syllables = song;
  LyricLineArray displayLines;
  std::int16_t lineIndex = 0;
  // The same halfway position that Wrap uses; with another one the line index could not be
  // compared with the expected one.
  WrapLines(*surface, syllables, sourceLines, displayLines, lineIndex,
            static_cast<std::int16_t>(syllables.Upper() / 2));
  EXPECT_EQ(Lines(displayLines), expected.displayLines);
  EXPECT_EQ(Kinds(syllables), expected.kinds);
  EXPECT_EQ(lineIndex, expected.lineIndex);
}

// One surface lives through all the steps while the expected result comes from a new surface each
// time. A thread still measuring with an earlier font or decoder would break its lines elsewhere.
TEST(WrapLinesOnThreadsOnTheQtSurface, ThreadsMeasureInTheSurfacesLatestFont) {
  // The threads keep their fonts between wraps; a change of font, encoding
  // or size reaches them.
  const SyllableArray song =
      MakeSyntheticSong(8000, 200, Letters('\xC0', '\xFF'));
  LyricLineArray sourceLines;
  BuildSourceLines(song, sourceLines);
  const auto surface =
      MakeSurface(300, kDefaultFont, TextEncoding::Windows1252);
  struct Step {
    SurfaceFont font;
    TextEncoding encoding;
    int width;
  };
  // The first step repeats the surface's initial state. The next three change one thing each: the
  // font, the encoding, the width. The fifth changes font and encoding together, and the last
  // changes font and width, returning to the state of the second step.
  const Step steps[] = {
      {kDefaultFont, TextEncoding::Windows1252, 300},
      {kLargeFont, TextEncoding::Windows1252, 300},
      {kLargeFont, TextEncoding::Windows1251, 300},
      {kLargeFont, TextEncoding::Windows1251, 1000},
      {kDefaultFont, TextEncoding::Windows1252, 1000},
      {kLargeFont, TextEncoding::Windows1252, 300},
  };
  for (const Step &step : steps) {
    surface->SetFont(step.font);
    surface->SetTextDecoder(TextDecoder(step.encoding));
    surface->resize(step.width, 600);
    const auto single = MakeSurface(step.width, step.font, step.encoding);
    const Wrapped expected = Wrap(*single, song, sourceLines, 1);
    // Wrap copies the song, so marks from an earlier step don't carry over; what does carry over
    // is the state kept with the surface.
    const Wrapped actual = Wrap(*surface, song, sourceLines, 5);
    ASSERT_EQ(actual.displayLines, expected.displayLines)
        << step.font.name << " " << step.width;
    ASSERT_EQ(actual.kinds, expected.kinds)
        << step.font.name << " " << step.width;
  }
}

TEST(WrapLinesOnThreadsOnTheQtSurface, SongsInOtherEncodingsWrapAsOnOneThread) {
  struct Case {
    const char *name;
    TextEncoding encoding;
    std::vector<std::string> alphabet;
  };
  std::vector<std::string> kana;
  // The lead byte \x82 with trail bytes 9F to F1 gives the 83 hiragana of Shift_JIS. The counter
  // is an int because these values don't fit a signed char.
  for (int c = 0x9F; c <= 0xF1; ++c) {
    kana.push_back(std::string("\x82") + static_cast<char>(c));
  }
  const Case cases[] = {
      {"Cyrillic", TextEncoding::Windows1251, Letters('\xC0', '\xFF')},
      {"Greek", TextEncoding::Windows1253, Letters('\xE1', '\xF9')},
      {"Japanese", TextEncoding::ShiftJis, kana},
      {"Western accents", TextEncoding::Windows1252, Letters('\xC0', '\xFF')},
  };
  for (const Case &c : cases) {
    const SyllableArray song = MakeSyntheticSong(6000, 200, c.alphabet);
    for (const SurfaceFont &font : {kDefaultFont, kLargeFont}) {
      for (const int width : {200, 900}) {
        // Four threads here, six and five in the tests above and three below, so the agreement
        // doesn't rest on one way of sharing out the lines.
        ExpectSameOnThreads(song, width, font, c.encoding, 4,
                            std::string(c.name) + " at " +
                                std::to_string(width));
      }
    }
  }
}

TEST(WrapLinesOnThreadsOnTheQtSurface, CorpusSongsWrapAsOnOneThread) {
  CANTALO_REQUIRE_CORPUS();
  const auto songs = CorpusSongs();
  ASSERT_FALSE(songs.empty());
  for (const auto &[name, syllables] : songs) {
    for (const SurfaceFont &font : {kDefaultFont, kLargeFont}) {
      for (const int width : {160, 320, 1280}) {
        // The corpus song is passed unchanged each time, because the helper hands it to Wrap,
        // which works on a copy.
        ExpectSameOnThreads(syllables, width, font, TextEncoding::Windows1252,
                            3, name + " at " + std::to_string(width));
      }
    }
  }
}

} // namespace
} // namespace cantalo
