/*
 * Checks how lyric lines become the text of a page and where that text is placed on the surface.
 * Surfaces with fixed metrics, in many tests one pixel to a byte, let widths and heights be worked
 * out by counting. Page and Readable turn page texts into a short notation and back, so that
 * expectations and failures can be read. The interim page tests first wrap a song at an old width
 * through WrappedAt, then compose it on a surface of a new width. After the fixed cases, random
 * songs are composed and compared with plain reference versions of the same steps.
 */
#include "layout/composepage.h"

#include "layout/referencefind.h"
#include "layout/songbuilder.h"
#include "layout/wraplines.h"
#include "testkit/recordingsurface.h"

#include <gtest/gtest.h>

#include <random>

namespace cantalo {
namespace {

using testing::MakeLines;
using testing::MakeSong;
using testing::RandomSong;
using testing::RecordingSurface;
using testing::ReferenceInterimPage;
using testing::TestSyllable;

// A page text written with '|' for CR and '_' for the indent, for reading.
std::string Page(std::string text) {
  // '|' and '_' are taken as marks wherever they stand, so a case's lyrics cannot contain them.
  std::string page;
  for (char c : text) {
    if (c == '|') {
      page += kCr;
    } else if (c == '_') {
      page += kIndent;
    } else {
      page += c;
    }
  }
  return page;
}

// The reverse of Page, applied to results so that a failure prints marks instead of control
// characters. A lyric that itself held '|' or '_' would look the same as a mark, which is why the
// test songs use neither.
std::string Readable(const std::string &page) {
  std::string text;
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (page[i] == kCr) {
      // Near the end of the page compare() looks at just the bytes that are left, so a partial
      // indent does not match and is copied as it is.
      text += '|';
    } else if (page.compare(i, kIndent.size(), kIndent) == 0) {
      text += '_';
      // The loop's own ++i steps over the last byte of the indent.
      i += kIndent.size() - 1;
    } else {
      text += page[i];
    }
  }
  return text;
}

TEST(TopMargin, IsTwoLineHeightsAndBlockHeightIsTheLineLimitsLines) {
  RecordingSurface surface(300, 200, 1, 15);
  EXPECT_DOUBLE_EQ(TopMargin(surface), 30);
  EXPECT_DOUBLE_EQ(BlockHeight(surface, 1), 15);
  EXPECT_DOUBLE_EQ(BlockHeight(surface, 3), 45);
  EXPECT_DOUBLE_EQ(BlockHeight(surface, 9), 135);
}

TEST(PageLineLimit, TakesValuesOutsideAutoAndOneToNineAsAuto) {
  // The ends of the range, 1 and 9, are paired with their neighbours 0 and 10, which turn into -1
  // as -2 and 300 do.
  const std::pair<int, int> cases[] = {{-1, -1}, {1, 1},   {5, 5},   {9, 9},
                                       {0, -1},  {10, -1}, {-2, -1}, {300, -1}};
  for (const auto &[numLines, limit] : cases) {
    EXPECT_EQ(PageLineLimit(static_cast<std::int16_t>(numLines)), limit)
        << numLines;
  }
}

// Page cases: display lines, the line the page starts from, the line limit
// and the surface's height (lines 10 pixels high), and the page text.
struct PageCase {
  const char *name;
  std::vector<LyricLine> lines;
  // Counted from 1, as the display lines are: 1 is the first line.
  int k;
  std::int16_t numLines;
  double scaleHeight;
  std::string page; // '|' is CR, '_' the indent
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PageCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PageCase &c, std::ostream *os) { *os << c.name; }

class ComposePageCases : public ::testing::TestWithParam<PageCase> {};

TEST_P(ComposePageCases, ComposesThePage) {
  const PageCase &c = GetParam();
  RecordingSurface surface(300, c.scaleHeight, 1, 10);
  // Both sides go through Readable, so the two texts in a failure message use the same notation.
  EXPECT_EQ(Readable(ComposePage(surface, MakeLines(c.lines), c.k, c.numLines)),
            Readable(Page(c.page)));
}

const std::vector<LyricLine> kParagraphSecond = {
    {"A", ParagraphStart}, {"B", ParagraphStart}, {"C", LineStart}};
const std::vector<LyricLine> kSixLines = {
    {"A", ParagraphStart}, {"B", LineStart}, {"C", LineStart},
    {"D", LineStart},      {"E", LineStart}, {"F", LineStart}};

// Height is tested after a line is added. At 35 high, A to C make 30 and D makes 40, so D is the
// last; at 40 high, D only equals the height and E still follows. Empty lines count against the
// limit too: with four lines, A, an empty line, B and another empty line use it up, so the page
// ends in two CRs without C. An empty line goes in under Auto or a limit of three or more.
INSTANTIATE_TEST_SUITE_P(
    ComposePage, ComposePageCases,
    ::testing::Values(
        PageCase{"AutoWithOneLineIsTheIndentAndTheLine",
                 {{"Hello", ParagraphStart}},
                 1,
                 kAutoLines,
                 200,
                 "_Hello"},
        PageCase{"OneLineIsTheCurrentLineAlone", kParagraphSecond, 1, 1, 200,
                 "_A"},
        PageCase{"TwoLinesPutNoEmptyLineBeforeAParagraph", kParagraphSecond, 1,
                 2, 200, "_A|_B"},
        PageCase{"ThreeLinesPutAnEmptyLineBeforeAParagraph", kParagraphSecond,
                 1, 3, 200, "_A||_B"},
        PageCase{"FourLinesEndWithTheEmptyLineBeforeTheThirdLine",
                 {{"A", ParagraphStart},
                  {"B", ParagraphStart},
                  {"C", ParagraphStart},
                  {"D", LineStart}},
                 1,
                 4,
                 200,
                 "_A||_B||"},
        PageCase{"AutoSpacesParagraphs", kParagraphSecond, 1, kAutoLines, 200,
                 "_A||_B|_C"},
        PageCase{"TheFirstLineGetsNoEmptyLineWhateverItsKind", kParagraphSecond,
                 2, 3, 200, "_B|_C"},
        PageCase{"StartsFromTheGivenLine",
                 {{"A", ParagraphStart}, {"B", WrapStart}, {"C", LineStart}},
                 2,
                 2,
                 200,
                 "_B|_C"},
        PageCase{"TheLastLineAlone", kSixLines, 6, kAutoLines, 200, "_F"},
        PageCase{"AutoKeepsTheLineThatCrossesTheBottom", kSixLines, 1,
                 kAutoLines, 35, "_A|_B|_C|_D"},
        PageCase{"AutoStopsOnlyAboveTheHeight", kSixLines, 1, kAutoLines, 40,
                 "_A|_B|_C|_D|_E"},
        PageCase{"AutoCountsEmptyLinesInTheHeight", kParagraphSecond, 1,
                 kAutoLines, 25, "_A||_B"},
        PageCase{"ALineLimitStopsByHeightToo", kSixLines, 1, 9, 15, "_A|_B"},
        PageCase{"ALimitOfTenIsAuto", kParagraphSecond, 1, 10, 200,
                 "_A||_B|_C"},
        PageCase{"ALimitOfZeroIsAuto", kSixLines, 1, 0, 35, "_A|_B|_C|_D"},
        PageCase{"ALimitOfZeroSpacesParagraphsAsAutoDoes", kParagraphSecond, 1,
                 0, 200, "_A||_B|_C"}),
    [](const ::testing::TestParamInfo<PageCase> &param) {
      // GoogleTest builds the test's name from this, so case names must be unique and hold only
      // letters, digits and underscores.
      return std::string(param.param.name);
    });

TEST(ComposePage, GivesAnEmptyPageForALineThatDoesNotExist) {
  RecordingSurface surface(300, 200, 1, 10);
  const LyricLineArray lines = MakeLines(kParagraphSecond);
  // The lines are numbered 1 to 3, so 0 and 4 lie just outside either end. The page is then the
  // bare indent, not an empty string.
  EXPECT_EQ(ComposePage(surface, lines, 0, kAutoLines), kIndent);
  EXPECT_EQ(ComposePage(surface, lines, 4, kAutoLines), kIndent);
}

TEST(PageTop, PlacesTheBlockByTheJustificationNeverAboveTheTopMargin) {
  struct Case {
    double scaleHeight;
    double lineHeight;
    std::int16_t numLines;
    std::int16_t vertJust;
    // A whole number, so fractions have to be rounded somewhere; LabelTop below gives a double for
    // the same placing.
    std::int16_t top;
  };
  // A block of three lines of 15 is 45 high, so on a surface 50 high Bottom would give 5, above
  // the margin of 30, and the margin wins. The heights in quarters are exact in binary: two lines
  // of 12.25 make a true half, 24.5, which shows which way the rounding goes.
  const Case cases[] = {
      // 200 high, three lines of 15: 155 halved, the remainder dropped.
      {200, 15, 3, kJustCenter, 77},
      {200, 15, 3, kJustBottom, 155},
      {200, 15, 3, kJustTop, 30},
      {201, 15, 3, kJustCenter, 78},
      {200, 15, 1, kJustBottom, 185},
      // Auto starts at the top margin whatever the justification.
      {200, 15, kAutoLines, kJustCenter, 30},
      {200, 15, kAutoLines, kJustBottom, 30},
      {200, 15, 12, kJustBottom, 30}, // out of range: Auto
      // A surface too short for the block: the top margin.
      {50, 15, 3, kJustCenter, 30},
      {50, 15, 3, kJustBottom, 30},
      {20, 15, 9, kJustBottom, 30},
      // Halves to even: a 24.5 margin gives 24; 163.75 gives 164.
      {200, 12.25, 3, kJustTop, 24},
      {200, 12.25, kAutoLines, kJustTop, 24},
      {200.5, 12.25, 3, kJustCenter, 82},
      {200.5, 12.25, 3, kJustBottom, 164},
      // 26.75 rounds to 27, below the 26.5 margin: stays 27; 46.75 gives 47,
      // halved 23, above which the margin (26.5) gives 26.
      {40, 13.25, 1, kJustBottom, 27},
      {60, 13.25, 1, kJustCenter, 26},
  };
  for (const Case &c : cases) {
    RecordingSurface surface(300, c.scaleHeight, 1, c.lineHeight);
    EXPECT_EQ(PageTop(surface, c.numLines, c.vertJust), c.top)
        << c.scaleHeight << " high, lines of " << c.lineHeight << ", "
        << c.numLines << " lines, justification " << c.vertJust;
  }
}

TEST(LabelTop, PlacesTheLabelLikeThePageKeepingFractions) {
  struct Case {
    double scaleHeight;
    double lineHeight;
    double labelHeight;
    std::int16_t numLines;
    std::int16_t vertJust;
    double top;
  };
  // With a height of 200 and a label of 36.75 the room left is 163.25. Bottom returns it as it is;
  // Center rounds it to 163 and halves it to 81, dropping the remainder. In the last row 60.5 -
  // 36.75 = 23.75 lies above the margin of 24.5, so the margin is used.
  const Case cases[] = {
      {200, 15, 45, 3, kJustCenter, 77},
      {200, 15, 45, 3, kJustBottom, 155},
      {200, 15, 45, 3, kJustTop, 30},
      {200, 15, 150, kAutoLines, kJustBottom, 30},
      {200, 15, 150, 0, kJustCenter, 30}, // out of range: Auto
      // Bottom and the margin unrounded; Center rounds before halving.
      {200, 12.25, 36.75, 3, kJustBottom, 163.25},
      {200, 12.25, 36.75, 3, kJustCenter, 81},
      {200, 12.25, 36.75, 3, kJustTop, 24.5},
      {200, 12.25, 400, kAutoLines, kJustTop, 24.5},
      // Too short: the top margin.
      {50, 15, 45, 3, kJustBottom, 30},
      {60.5, 12.25, 36.75, 3, kJustBottom, 24.5},
  };
  for (const Case &c : cases) {
    RecordingSurface picture(300, c.scaleHeight, 1, c.lineHeight);
    // The label's own height is passed in, not worked out from the line limit. Under Auto it has
    // no effect on these results: 150 and 400 both give the margin.
    EXPECT_DOUBLE_EQ(LabelTop(picture, c.labelHeight, c.numLines, c.vertJust),
                     c.top)
        << c.scaleHeight << " high, label " << c.labelHeight << ", "
        << c.numLines << " lines, justification " << c.vertJust;
  }
}

// The interim page's song: source line 1 "aa bb cc dd ee" (syllables 1-5),
// line 2 "ff gg hh" (6-8), paragraph "ii" (9), line "jj" (10).
const std::vector<TestSyllable> kInterimSong = {
    {"aa ", ParagraphStart}, {"bb ", Joined}, {"cc ", Joined},
    {"dd ", Joined},         {"ee", Joined},  {"ff ", LineStart},
    {"gg ", Joined},         {"hh", Joined},  {"ii", ParagraphStart},
    {"jj", LineStart}};

// The two belong together: the display lines were wrapped from these very syllables, and a
// syllable position makes sense only with the lines of the same song.
struct Stale {
  SyllableArray syllables;
  LyricLineArray displayLines;
};

// The song wrapped at an old wrap width, as the display lines stand after a
// resize until the next wrap.
Stale WrappedAt(int oldWrapWidth,
                const std::vector<TestSyllable> &song = kInterimSong) {
  // The order matters: the source lines are built from the syllables, and the wrap then makes the
  // display lines from both. The source lines are dropped at the end, so the interim page has to
  // find them again from what is returned here.
  Stale stale{MakeSong(song), {}};
  LyricLineArray sourceLines;
  BuildSourceLines(stale.syllables, sourceLines);
  std::int16_t lineIndex = 0;
  // The wrap uses ten pixels less than the surface's width, so ten are added to get the wrap width
  // asked for. The tests that compose on a RecordingSurface of a given wrap width do the same.
  WrapLines(RecordingSurface(oldWrapWidth + 10, 200, 1, 10), stale.syllables,
            sourceLines, stale.displayLines, lineIndex, 0);
  return stale;
}

struct InterimCase {
  const char *name;
  int oldWrapWidth;
  int newWrapWidth;
  double scaleHeight;
  // Counted from 1; at 0 no syllable has been reached yet, and lineIndex is 0 as well.
  std::int16_t syllablePos;
  std::int16_t lineIndex; // the display line heading the page, as the player
                          // keeps it
  std::int16_t numLines;
  std::string page; // '|' is CR
};

void PrintTo(const InterimCase &c, std::ostream *os) { *os << c.name; }

class ComposeInterimPageCases : public ::testing::TestWithParam<InterimCase> {};

TEST_P(ComposeInterimPageCases, ComposesTheLabelsCaption) {
  const InterimCase &c = GetParam();
  // Two widths are at work: the display lines keep the breaks of the old one, while the surface
  // below has the new one and is what the page is measured on.
  const Stale stale = WrappedAt(c.oldWrapWidth);
  RecordingSurface surface(c.newWrapWidth + 10, c.scaleHeight, 1, 10);
  // The expected text is compared without passing through Page, as these captions have no indent.
  // One that slipped in would show as '_'.
  EXPECT_EQ(
      Readable(ComposeInterimPage(surface, stale.syllables, c.syllablePos,
                                  stale.displayLines, c.lineIndex, c.numLines)),
      c.page);
}

// At width 6, position 3 lies in "cc dd ", so the page starts there and "aa bb" is gone. The rest
// of the source line stays in one piece even when it is wider: "cc dd ee" is 8. Pieces of the
// current source line count as one line against the limit. The page stops once its height reaches
// the surface's: at 20 high, "ee" and "ff gg hh" make exactly 20 and end it, where ComposePage
// would add another line.
INSTANTIATE_TEST_SUITE_P(
    ComposeInterimPage, ComposeInterimPageCases,
    ::testing::Values(
        // Old width 100: display lines 1 "aa bb cc dd ee", 2 "ff gg hh",
        // 3 "ii", 4 "jj", no marks. New width 6: line 1 wraps into
        // "aa bb ", "cc dd ", "ee".
        InterimCase{"AtPositionZeroTheFirstPieceThenTheRest", 100, 6, 200, 0, 0,
                    kAutoLines, "aa bb|cc dd ee|ff gg hh||ii|jj"},
        InterimCase{"InTheFirstPieceThatPieceThenTheRest", 100, 6, 200, 2, 1,
                    kAutoLines, "aa bb|cc dd ee|ff gg hh||ii|jj"},
        InterimCase{"InAMiddlePieceThatPieceThenTheRest", 100, 6, 200, 3, 1,
                    kAutoLines, "cc dd|ee|ff gg hh||ii|jj"},
        InterimCase{"AtTheEndOfAMiddlePiece", 100, 6, 200, 4, 1, kAutoLines,
                    "cc dd|ee|ff gg hh||ii|jj"},
        InterimCase{"InTheLastPieceThatPieceAlone", 100, 6, 200, 5, 1,
                    kAutoLines, "ee|ff gg hh||ii|jj"},
        InterimCase{"InAnInnerWrappedLine", 100, 6, 200, 7, 2, kAutoLines,
                    "ff gg|hh||ii|jj"},
        InterimCase{"OnTheLastLineItAlone", 100, 6, 200, 10, 4, kAutoLines,
                    "jj"},
        InterimCase{"ALineThatFitsTheNewWidthIsTrimmedWhole", 100, 20, 200, 3,
                    1, kAutoLines, "aa bb cc dd ee|ff gg hh||ii|jj"},
        InterimCase{"OneLineIsTheCurrentSourceLineAlone", 100, 6, 200, 0, 0, 1,
                    "aa bb|cc dd ee"},
        InterimCase{"TwoLinesCountTheCurrentSourceLineAsOne", 100, 6, 200, 0, 0,
                    2, "aa bb|cc dd ee|ff gg hh"},
        InterimCase{"TwoLinesPutNoEmptyLineBeforeAParagraph", 100, 6, 200, 7, 2,
                    2, "ff gg|hh|ii"},
        InterimCase{"ThreeLinesPutAnEmptyLineBeforeAParagraph", 100, 6, 200, 7,
                    2, 3, "ff gg|hh||ii"},
        InterimCase{"StopsAtTheSurfacesHeightKeepingTheLineThatReachesIt", 100,
                    6, 25, 5, 1, kAutoLines, "ee|ff gg hh||ii"},
        InterimCase{"StopsAlsoAtExactlyTheHeight", 100, 6, 20, 5, 1, kAutoLines,
                    "ee|ff gg hh"},
        // Old width 6: display lines 1 "aa bb ", 2 "cc dd " and 3 "ee"
        // (WrapStart), 4 "ff gg ", 5 "hh" (WrapStart), 6 "ii", 7 "jj".
        InterimCase{"JoinsWrapStartLinesToTheirLineWithSingleSpaces", 6, 20,
                    200, 1, 1, kAutoLines, "aa bb cc dd ee|ff gg hh||ii|jj"},
        InterimCase{"FindsTheSourceLineOverStaleMarks", 6, 20, 200, 3, 2,
                    kAutoLines, "aa bb cc dd ee|ff gg hh||ii|jj"},
        InterimCase{"AtTheLineLimitStillJoinsTheLastLinesContinuations", 6, 20,
                    200, 1, 1, 2, "aa bb cc dd ee|ff gg hh"},
        // Below a zero width each word is a piece, and the wrap ends.
        InterimCase{"BelowAZeroWidthInAMiddleWord", 100, -2, 200, 3, 1,
                    kAutoLines, "cc|dd ee|ff gg hh||ii|jj"},
        InterimCase{"BelowAZeroWidthInTheLastWord", 100, -2, 200, 5, 1,
                    kAutoLines, "ee|ff gg hh||ii|jj"}),
    [](const ::testing::TestParamInfo<InterimCase> &param) {
      // Names the test after the case, under the same limits on uniqueness and characters as
      // above.
      return std::string(param.param.name);
    });

TEST(ComposeInterimPage, TrimsThePiecesAndLeavesTheTrailingSentinelOut) {
  // Source line 1 " aa bb cc " (syllables 1-3), spaces at both ends and so
  // a rest that begins with a space; line 2 "dd ee" (4-5) ends the song.
  // Old width 100: display lines 1 "aa bb cc", 2 "dd ee".
  const Stale stale = WrappedAt(100, {{" aa ", ParagraphStart},
                                      {"bb ", Joined},
                                      {"cc ", Joined},
                                      {"dd ", LineStart},
                                      {"ee", Joined}});
  struct Case {
    int newWrapWidth;
    std::int16_t syllablePos;
    std::int16_t lineIndex;
    std::string page; // '|' is CR
  };
  // A text exactly as wide as the wrap width still fits: "bb cc " is 6 in 6, and "dd ee" is 5 in
  // 5. Were the sentinel's spaces counted, "dd ee" would pass 5 and be split. At position 1 the
  // remaining "bb cc " follows the current piece, with its outer space trimmed.
  const Case cases[] = {
      // The line fits: trimmed whole.
      {20, 2, 1, "aa bb cc|dd ee"},
      // " aa " is split off (" aa bb " is 7 wide): that piece and the rest,
      // each trimmed.
      {6, 1, 1, "aa|bb cc|dd ee"},
      // In the last piece "bb cc ", exactly 6 wide: it alone, trimmed.
      {6, 3, 1, "bb cc|dd ee"},
      // The last line is "dd ee", exactly 5 wide, without the sentinel's
      // spaces: it stays whole.
      {5, 5, 2, "dd ee"},
  };
  for (const Case &c : cases) {
    RecordingSurface surface(c.newWrapWidth + 10, 200, 1, 10);
    EXPECT_EQ(Readable(ComposeInterimPage(surface, stale.syllables,
                                          c.syllablePos, stale.displayLines,
                                          c.lineIndex, kAutoLines)),
              c.page)
        << "width " << c.newWrapWidth << ", syllable " << c.syllablePos;
  }
}

TEST(ComposeInterimPage, AgreesWithTheStepsJoiningEveryTailAfresh) {
  // A fixed seed, so each run composes the same songs and the round named in a failure can be
  // found again.
  std::mt19937 random(31);
  // Spaces stand before, inside, after and alone in these pieces, so that joins, trims and breaks
  // meet in many ways.
  const char *pieces[] = {"la",  "la ",    " ",      "love ", "you", "o",
                          "a l", "la la ", "ba by ", "oh",    " x"};
  for (int round = 0; round < 300; ++round) {
    const std::vector<TestSyllable> song = RandomSong(random, pieces, 30);
    // Wrap widths run from -3 to 26, which takes in zero and negative ones. The cast comes before
    // the subtraction because the generator's numbers are unsigned, and 0 - 3 would wrap round to
    // a huge value.
    const Stale stale = WrappedAt(static_cast<int>(random() % 30) - 3, song);
    const int newWrapWidth = static_cast<int>(random() % 30) - 3;
    // Heights are 20 to 70 in steps of the line height, so pages often reach the height exactly,
    // where stopping at it and stopping beyond it differ.
    const double scaleHeight = 10.0 * static_cast<double>(2 + random() % 6);
    RecordingSurface surface(newWrapWidth + 10, scaleHeight, 1, 10);
    // Starts at 0, before the first syllable, and leaves out Upper() itself.
    for (int pos = 0; pos < stale.syllables.Upper(); ++pos) {
      const auto syllablePos = static_cast<std::int16_t>(pos);
      // lineIndex as the wrap leaves it for the position, and the line after
      // it, as the player keeps it once a line-opening syllable is reached.
      const std::int16_t lineIndex = LineIndex(stale.syllables, syllablePos);
      for (const std::int16_t heading :
           {lineIndex, static_cast<std::int16_t>(lineIndex + 1)}) {
        // Auto, then limits on both sides of three, the first limit that puts an empty line before
        // a paragraph.
        for (const int lines : {-1, 1, 2, 3, 5}) {
          const auto numLines = static_cast<std::int16_t>(lines);
          // ASSERT ends the test at the first difference, which would otherwise be reported again
          // for many positions and limits.
          ASSERT_EQ(Readable(ComposeInterimPage(surface, stale.syllables,
                                                syllablePos, stale.displayLines,
                                                heading, numLines)),
                    Readable(ReferenceInterimPage(
                        surface, stale.syllables, syllablePos,
                        stale.displayLines, heading, numLines)))
              << "round " << round << ", syllable " << pos << ", line "
              << heading << ", " << numLines << " lines, width "
              << newWrapWidth;
        }
      }
    }
  }
}

// On a RecordingSurface a text is as wide as its bytes added up, so code that sums the widths of
// pieces would pass the test above. Here the whole text has to be measured as it stands.
TEST(ComposeInterimPage, AgreesWithTheStepsWhereWidthsAreNotSums) {
  std::mt19937 random(37);
  const char *pieces[] = {"la",  "la ",    " ",      "love ", "you", "o", "yo ",
                          "a l", "la la ", "ba by ", "oh",    " x",  "l"};
  for (int round = 0; round < 300; ++round) {
    const std::vector<TestSyllable> song = RandomSong(random, pieces, 30);
    // The old wrap still uses the plain surface, so only the composing meets widths that are not
    // sums.
    const Stale stale = WrappedAt(static_cast<int>(random() % 30) - 3, song);
    const int newWrapWidth = static_cast<int>(random() % 30) - 3;
    const double scaleHeight = 10.0 * static_cast<double>(2 + random() % 6);
    // Gets the wrap width as it is, without the ten pixels that are added for a RecordingSurface.
    const auto surface =
        testing::KerningSurface::Room(newWrapWidth, scaleHeight);
    for (int pos = 0; pos < stale.syllables.Upper(); ++pos) {
      const auto syllablePos = static_cast<std::int16_t>(pos);
      const std::int16_t lineIndex = LineIndex(stale.syllables, syllablePos);
      for (const int lines : {-1, 1, 3}) {
        const auto numLines = static_cast<std::int16_t>(lines);
        ASSERT_EQ(Readable(ComposeInterimPage(surface, stale.syllables,
                                              syllablePos, stale.displayLines,
                                              lineIndex, numLines)),
                  Readable(ReferenceInterimPage(surface, stale.syllables,
                                                syllablePos, stale.displayLines,
                                                lineIndex, numLines)))
            << "round " << round << ", syllable " << pos << ", " << numLines
            << " lines, width " << newWrapWidth;
      }
    }
  }
}

// ComposePage the plain way, measuring the whole page after each line.
std::string ReferenceComposePage(const Surface &surface,
                                 const LyricLineArray &displayLines, int k,
                                 std::int16_t numLines) {
  // Line k is read before anything is checked, so k must be a line that exists. The limit has to
  // be -1 or 1 to 9: unlike ComposePage, this does not turn other values into Auto.
  std::string pageText = std::string(kIndent) + displayLines[k].text;
  int lineCount = 1;
  int j = k + 1;
  // With a limit of 1 the loop is never entered and line k stands alone.
  while (j <= displayLines.Upper() &&
         (numLines == -1 || lineCount != numLines)) {
    pageText += kCr;
    // The first CR ended the line before; this second one makes the empty line, which uses up one
    // line of the limit.
    if (displayLines[j].kind == ParagraphStart &&
        (numLines > 2 || numLines == -1)) {
      pageText += kCr;
      ++lineCount;
      // The limit can be reached by the empty line itself. With a limit of 4 and three paragraphs
      // the count goes 1 for A, 2 and 3 for an empty line and B, and 4 for the next empty line, so
      // the third paragraph is left out.
      if (lineCount == numLines) {
        break;
      }
    }
    pageText += std::string(kIndent) + displayLines[j].text;
    const double height = surface.TextHeight(pageText);
    ++j;
    ++lineCount;
    // Tested only after a line was added, so the line that crosses the bottom stays on the page.
    // Line k alone is not measured: even on a surface of height 0 a second line is added before
    // the page stops.
    if (height > surface.ScaleHeight()) {
      break;
    }
  }
  return pageText;
}

TEST(ComposePage, AgreesWithTheStepsMeasuringTheWholePage) {
  std::mt19937 random(41);
  const char *pieces[] = {"la", "la ", " ", "love ", "you", "o", "oh ", "  "};
  for (int round = 0; round < 300; ++round) {
    const Stale stale = WrappedAt(static_cast<int>(random() % 30) - 3,
                                  RandomSong(random, pieces, 40));
    // Heights run from 0 to 119, so some surfaces are too low for a single line.
    RecordingSurface surface(100, static_cast<double>(random() % 120));
    // Line heights run from 0.25 to 10 in quarters. These are exact in binary, so adding line by
    // line and multiplying by the count give the same height, and a comparison at the edge does
    // not turn on rounding.
    surface.SetLineHeight(static_cast<double>(1 + random() % 40) / 4);
    // Each display line takes its turn as the first of the page, including those that begin inside
    // a wrapped source line.
    for (int k = 1; k <= stale.displayLines.Upper(); ++k) {
      for (const int lines : {-1, 1, 2, 3, 4, 9}) {
        const auto numLines = static_cast<std::int16_t>(lines);
        ASSERT_EQ(
            Readable(ComposePage(surface, stale.displayLines, k, numLines)),
            Readable(
                ReferenceComposePage(surface, stale.displayLines, k, numLines)))
            << "round " << round << ", line " << k << ", " << lines << " lines";
      }
    }
  }
}

} // namespace
} // namespace cantalo
