/*
 * Wraps the corpus songs on a QtSurface at several widths and checks the outcome in two ways: by
 * rules that hold for any font, and against reference routines. Each test builds source lines from
 * a song's syllables, then WrapLines fills the display lines and marks the syllables that begin a
 * wrapped line. Those marks are written into the syllable array itself, so the tests work on
 * copies, and the comparison gives each side its own. The last test uses WrapLines just to prepare
 * display lines, then compares the interim page composed from them on surfaces of other widths.
 */
#include "layout/composepage.h"
#include "layout/wraplines.h"
#include "platform/qt/qtsurface.h"

#include "layout/referencefind.h"
#include "layout/songbuilder.h"
#include "support/corpussongs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

namespace cantalo {
namespace {

// Splits at whitespace, so indents and the spaces lost or kept at a break don't count. Text that
// is empty or blank gives no words.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  std::string word;
  while (in >> word) {
    words.push_back(word);
  }
  return words;
}

// Real songs wrapped on the real surface with real fonts: only what must
// hold whatever the font's widths are.
TEST(WrapLinesOnTheQtSurface, KeepsEveryWordAndFitsEveryLineThatCanFit) {
  CANTALO_REQUIRE_CORPUS();
  int wrappedSongs = 0;
  // The syllables are a copy that all three widths share, so each wrap starts with the marks of
  // the one before and has to replace them.
  for (auto [file, syllables] : testing::CorpusSongs()) {
    LyricLineArray sourceLines;
    BuildSourceLines(syllables, sourceLines);
    for (const int width : {160, 320, 640}) {
      QtSurface surface;
      surface.resize(width, 300);
      surface.SetFont({"DejaVu Sans", 18, true, false});
      LyricLineArray displayLines;
      std::int16_t lineIndex = 0;
      WrapLines(surface, syllables, sourceLines, displayLines, lineIndex, 0);
      const std::int16_t wrapWidth = WrapWidth(surface);
      // With no room at all the fitting check below would have no meaning, so the test stops here.
      ASSERT_GT(wrapWidth, 0) << file << " at " << width;
      if (displayLines.Count() > sourceLines.Count()) {
        ++wrappedSongs;
      }

      int marks = 0;
      for (const Syllable &syllable : syllables) {
        marks += syllable.kind == WrapStart ? 1 : 0;
      }
      // Each source line accounts for one display line, and the rest come from wrapping. Five
      // source lines shown as eight allow at most three marks. Fewer is accepted, since a wrapped
      // line need not begin where a syllable does.
      EXPECT_LE(marks, displayLines.Count() - sourceLines.Count())
          << file << " at " << width;

      // Each source line's display lines, in order, hold its words.
      int j = 1;
      for (int k = 1; k <= sourceLines.Count(); ++k) {
        ASSERT_LE(j, displayLines.Count()) << file << " at " << width;
        // The first display line of a source line keeps that line's kind; the lines wrapped from
        // it have kind WrapStart, which is how the loop below finds where the group ends.
        EXPECT_EQ(displayLines[j].kind, sourceLines[k].kind);
        std::vector<std::string> words;
        // The body runs before the test because the first line of a group isn't a WrapStart, and a
        // source line without words still takes up one display line.
        do {
          const std::string &text = displayLines[j].text;
          // A line may be too wide only if no space is left inside it after trimming, so that
          // there was no place to break it.
          EXPECT_TRUE(surface.TextWidth(text) <= wrapWidth ||
                      TrimSpaces(text).find(' ') == std::string_view::npos)
              << file << " at " << width << ": '" << text << "' is "
              << surface.TextWidth(text) << " wide, room " << wrapWidth;
          for (std::string &word : Words(text)) {
            words.push_back(std::move(word));
          }
          ++j;
        } while (j <= displayLines.Count() &&
                 displayLines[j].kind == WrapStart);
        EXPECT_EQ(words, Words(sourceLines[k].text))
            << file << " at " << width << ", source line " << k;
      }
      // j must end one past the last display line; anything less means lines that belong to no
      // source line.
      EXPECT_EQ(j, displayLines.Count() + 1) << file << " at " << width;
    }
  }
  // This counts each pairing of a song with a width. Zero would mean that the checks above never
  // saw a wrapped line.
  EXPECT_GT(wrappedSongs, 0) << "no corpus song wrapped at all";
}

// The fonts the comparisons use: the default, and karaoke sizes.
const SurfaceFont kFonts[] = {
    {}, {"DejaVu Sans", 18, true, false}, {"DejaVu Sans", 36, true, false}};

// Real fonts kern and shape, so a line is not always as wide as its words
// measured one by one: the wrap still gives what the plain way gives,
// measuring every head from its first byte.
TEST(WrapLinesOnTheQtSurface, AgreesWithTheStepsMeasuringEveryHead) {
  CANTALO_REQUIRE_CORPUS();
  const auto songs = testing::CorpusSongs();
  ASSERT_FALSE(songs.empty());
  int wrapped = 0;
  for (const auto &[name, song] : songs) {
    SyllableArray syllables = song;
    // The reference marks its own copy, so the kinds compared below come from two independent
    // runs. Both copies go through every font and width in step, which also shows that old marks
    // are replaced.
    SyllableArray expectedSyllables = song;
    LyricLineArray sourceLines;
    BuildSourceLines(syllables, sourceLines);
    for (const SurfaceFont &font : kFonts) {
      for (const int width : {120, 200, 333, 640, 1280}) {
        QtSurface surface;
        surface.resize(width, 300);
        surface.SetFont(font);
        LyricLineArray displayLines;
        LyricLineArray expectedLines;
        std::int16_t lineIndex = 0;
        WrapLines(surface, syllables, sourceLines, displayLines, lineIndex, 0);
        testing::ReferenceWrapLines(surface, expectedSyllables, sourceLines,
                                    expectedLines);
        ASSERT_EQ(testing::Lines(displayLines), testing::Lines(expectedLines))
            << name << " in " << font.name << " " << font.size << " at "
            << width;
        ASSERT_EQ(testing::Kinds(syllables), testing::Kinds(expectedSyllables))
            << name << " in " << font.name << " " << font.size << " at "
            << width;
        if (displayLines.Count() > sourceLines.Count()) {
          ++wrapped;
        }
      }
    }
  }
  EXPECT_GT(wrapped, 0) << "no corpus song wrapped at all";
}

TEST(ComposeInterimPageOnTheQtSurface, AgreesWithTheStepsMeasuringEveryHead) {
  CANTALO_REQUIRE_CORPUS();
  const auto songs = testing::CorpusSongs();
  ASSERT_FALSE(songs.empty());
  for (const auto &[name, song] : songs) {
    for (const SurfaceFont &font : kFonts) {
      // Wrapped at one width, the page composed for another.
      SyllableArray syllables = song;
      LyricLineArray sourceLines;
      BuildSourceLines(syllables, sourceLines);
      QtSurface old;
      old.resize(640, 300);
      old.SetFont(font);
      LyricLineArray displayLines;
      std::int16_t lineIndex = 0;
      // Wrapping at 640 leaves marks and display lines that don't suit the widths below, so
      // composing has to cope with lines too long for its surface.
      WrapLines(old, syllables, sourceLines, displayLines, lineIndex, 0);
      for (const int width : {150, 333}) {
        QtSurface surface;
        surface.resize(width, 300);
        surface.SetFont(font);
        // Every fifth position is tried, from the opening sentinel up to but not including the
        // closing one, which keeps the many comparisons affordable.
        for (int pos = 0; pos < syllables.Upper(); pos += 5) {
          const auto syllablePos = static_cast<std::int16_t>(pos);
          // Both sides get the same line index, so a difference can come only from composing the
          // page.
          const std::int16_t index = LineIndex(syllables, syllablePos);
          ASSERT_EQ(ComposeInterimPage(surface, syllables, syllablePos,
                                       displayLines, index, kAutoLines),
                    testing::ReferenceInterimPage(surface, syllables,
                                                  syllablePos, displayLines,
                                                  index, kAutoLines))
              << name << " in " << font.name << " " << font.size << " at "
              << width << ", syllable " << pos;
        }
      }
    }
  }
}

} // namespace
} // namespace cantalo
