/*
 * Checks how syllables are joined into source lines, how those lines are split at a width, and
 * which syllables get marked as opening a wrapped line. A song runs through MakeSong,
 * BuildSourceLines and WrapLines in that order, since wrapping reads the source lines and then
 * writes both the display lines and the marks in the same syllable array. Tables of hand-counted
 * cases fix single results. The randomised tests give the library and the plain reference versions
 * the same input and demand equal output, with a separate copy of whatever each side changes.
 */
#include "layout/wraplines.h"

#include "layout/referencefind.h"
#include "layout/songbuilder.h"
#include "testkit/recordingsurface.h"

#include <gtest/gtest.h>

#include <random>
#include <span>

namespace cantalo {
namespace {

using testing::KerningSurface;
using testing::Kinds;
using testing::Lines;
using testing::MakeSong;
using testing::RandomLine;
using testing::RandomSong;
using testing::RecordingSurface;
using testing::ReferenceFindRemainderStart;
using testing::ReferenceSplitAtWidth;
using testing::ReferenceWrapLines;
using testing::TestSyllable;

// Every byte 1 pixel wide, so the indent is 5 and `wrapWidth` is the width
// less 10: a surface whose wrap width is `wrapWidth` characters.
RecordingSurface Room(int wrapWidth) {
  return RecordingSurface(wrapWidth + 10, 200, 1, 10);
}

// What one wrap leaves behind. The kinds cover both sentinels, so an index into them is also the
// syllable's index in the array.
struct Wrapped {
  std::vector<LyricLine> displayLines;
  std::vector<int> kinds;
};

// Runs a song through the whole path once on fresh arrays. The syllables are taken from the array
// after the wrap, because the marks are written into it and not returned.
Wrapped Wrap(const std::vector<TestSyllable> &song, int wrapWidth) {
  SyllableArray syllables = MakeSong(song);
  LyricLineArray sourceLines;
  BuildSourceLines(syllables, sourceLines);
  LyricLineArray displayLines;
  // No position gives -7, so finding 0 afterwards shows that WrapLines wrote the index and did not
  // just leave it alone. Position 0 has no line before it, hence the 0.
  std::int16_t lineIndex = -7;
  WrapLines(Room(wrapWidth), syllables, sourceLines, displayLines, lineIndex,
            0);
  EXPECT_EQ(lineIndex, 0);
  return {Lines(displayLines), Kinds(syllables)};
}

// Trimming happens to the joined line, not to each syllable: "  Hel", "lo " and "world " join to "
// Hello world ", and only the outer spaces go. Trimming the pieces first would give "Helloworld".
TEST(BuildSourceLines, JoinsEachLinesSyllablesAndTrimsThem) {
  const SyllableArray syllables = MakeSong({{"  Hel", ParagraphStart},
                                            {"lo ", Joined},
                                            {"world ", Joined},
                                            {" and", LineStart},
                                            {" more  ", Joined},
                                            {"Next", ParagraphStart}});
  LyricLineArray sourceLines;
  // An entry left from earlier use, which must be gone afterwards: the result replaces the array's
  // content and is not appended to it.
  sourceLines.Append({"stale", LineStart});
  BuildSourceLines(syllables, sourceLines);
  const std::vector<LyricLine> expected = {{"Hello world", ParagraphStart},
                                           {"and more", LineStart},
                                           {"Next", ParagraphStart}};
  EXPECT_EQ(Lines(sourceLines), expected);
}

TEST(BuildSourceLines, TheLastLineTakesTheTrailingSentinel) {
  // The sentinel's spaces are trimmed off; a sentinel that opened a line of
  // its own is never seen, as its kind is Joined.
  SyllableArray syllables = MakeSong({{"One", ParagraphStart}});
  // The only sung syllable is at index 1, so index 2 is the trailing sentinel. The x at its end
  // protects the spaces before it from trimming, which makes the sentinel's text visible in the
  // line.
  syllables[2].text = "     x";
  LyricLineArray sourceLines;
  BuildSourceLines(syllables, sourceLines);
  ASSERT_EQ(sourceLines.Count(), 1);
  EXPECT_EQ(sourceLines[1].text, "One     x");
}

TEST(WrapWidth, IsTheWidthLessTwoIndentsRoundedHalvesToEven) {
  struct Case {
    double scaleWidth;
    double charWidth;
    int wrapWidth;
  };
  // The indent is five characters on each side, so 1.25-pixel characters take 12.5 off the width:
  // 100 leaves 87.5. The 86.5 row tells rounding to even from rounding halves up, which would give
  // 87, and the 87.5 and 89.5 rows tell it from rounding down. A surface narrower than its indents
  // gives a negative width, 8 - 10 = -2, which is not raised to zero.
  const Case cases[] = {
      {100, 1, 90},    {100, 1.25, 88},   // 87.5 rounds to 88
      {99, 1.25, 86},                     // 86.5 rounds to 86
      {102, 1.25, 90},                    // 89.5 rounds to 90
      {8, 1, -2},      {70000, 1, 32767}, // held at the 16-bit bound
  };
  for (const Case &c : cases) {
    RecordingSurface surface(c.scaleWidth, 100, c.charWidth);
    EXPECT_EQ(WrapWidth(surface), c.wrapWidth)
        << c.scaleWidth << " wide, characters " << c.charWidth;
    EXPECT_DOUBLE_EQ(IndentWidth(surface), 5 * c.charWidth);
  }
}

TEST(SplitAtWidth, TakesWholeWordsThatFit) {
  struct Case {
    std::string rest;
    int wrapWidth;
    std::string head;
    std::string restAfter;
  };
  const Case cases[] = {
      {"I love you so", 7, "I love ", "you so"},
      {"I love you so", 10, "I love ", "you so"},
      {"I love you so", 11, "I love you ", "so"},
      // A first word that does not fit goes whole, with its space.
      {"Supercalifragilistic is", 5, "Supercalifragilistic ", "is"},
      // No space after the first character: all of it.
      {"Supercalifragilistic", 5, "Supercalifragilistic", ""},
      {" Super", 3, " Super", ""},
      // Several spaces at the cut: the rest loses them all; spaces that fit
      // stay with the head.
      {"ab   cd ef", 3, "ab ", "cd ef"},
      {"ab   cd ef", 4, "ab  ", "cd ef"},
      // A rest that fits is taken whole (callers split only wider text).
      {"ab cd", 10, "ab cd", ""},
      // Below a zero width every word goes alone.
      {"ab cd", -2, "ab ", "cd"},
  };
  for (const Case &c : cases) {
    // SplitAtWidth takes the head off the string it is given, so each case works on a copy and the
    // table's text stays whole for the failure messages.
    std::string rest = c.rest;
    EXPECT_EQ(SplitAtWidth(Room(c.wrapWidth), rest,
                           static_cast<std::int16_t>(c.wrapWidth)),
              c.head)
        << "'" << c.rest << "' at " << c.wrapWidth;
    EXPECT_EQ(rest, c.restAfter) << "'" << c.rest << "' at " << c.wrapWidth;
  }
}

TEST(SplitAtWidth, MeasuresWithTheSurfacesOwnWidths) {
  // 'W' is 10 pixels: 'WW ' is 21 wide, more than a 20-pixel wrap width.
  RecordingSurface surface(30, 100, 1, 10);
  // With this width "a " measures 2 and "a WW " 23, so the cut falls after the a. Counted in
  // characters, all six would fit into 20.
  surface.SetCharWidth('W', 10);
  std::string rest = "a WW b";
  EXPECT_EQ(SplitAtWidth(surface, rest, 20), "a ");
  EXPECT_EQ(rest, "WW b");
}

// The wrap cases, each a song, a wrap width, and the display lines and
// syllable kinds (0..N+1) it gives.
struct WrapCase {
  // Also the last part of the test's name, so it must be unique in the table and made of letters
  // and digits only, as GoogleTest demands.
  const char *name;
  std::vector<TestSyllable> song;
  int wrapWidth;
  std::vector<LyricLine> displayLines;
  // Written as plain numbers: 0 is Joined, 1 LineStart, 2 ParagraphStart and 3 WrapStart. The
  // first and last entries belong to the sentinels.
  std::vector<int> kinds;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WrapCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const WrapCase &c, std::ostream *os) { *os << c.name; }

class WrapLinesCases : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapLinesCases, GivesTheDisplayLinesAndMarks) {
  const WrapCase &c = GetParam();
  const Wrapped wrapped = Wrap(c.song, c.wrapWidth);
  EXPECT_EQ(wrapped.displayLines, c.displayLines);
  EXPECT_EQ(wrapped.kinds, c.kinds);
}

// The syllables are 2, 5, 4 and 2 bytes long, 13 in all, at indices 1 to 4. At one pixel a byte,
// 13 is the narrowest room that holds the line whole and 12 the widest that wraps it.
const std::vector<TestSyllable> kILoveYouSo = {{"I ", ParagraphStart},
                                               {"love ", Joined},
                                               {"you ", Joined},
                                               {"so", Joined}};

// The mark goes to the first syllable of the line whose trimmed tail occurs in the rest. For "I ",
// "love you ", "so" at 7 the rest is "you so": the tail "love you so" is not in it but "so" is, so
// syllable 3 is marked although the line opens inside syllable 2. The last line's syllables
// include the trailing sentinel, whose tail trims to nothing and so matches where no other does;
// an inner line has no such syllable and stays unmarked. An empty rest marks nothing.
INSTANTIATE_TEST_SUITE_P(
    WrapLines, WrapLinesCases,
    ::testing::Values(
        WrapCase{"ILoveYouSoWithRoomForILoveOnly",
                 kILoveYouSo,
                 7,
                 {{"I love ", ParagraphStart}, {"you so", WrapStart}},
                 {0, 2, 0, 3, 0, 0}},
        WrapCase{"ALineExactlyAsWideAsTheRoomStaysWhole",
                 kILoveYouSo,
                 13,
                 {{"I love you so", ParagraphStart}},
                 {0, 2, 0, 0, 0, 0}},
        WrapCase{"ALineOnePixelWiderThanTheRoomWraps",
                 kILoveYouSo,
                 12,
                 {{"I love you ", ParagraphStart}, {"so", WrapStart}},
                 {0, 2, 0, 0, 3, 0}},
        WrapCase{"ASingleTooWideWordStaysAloneUnmarked",
                 {{"Supercali", ParagraphStart}, {"fragilistic", Joined}},
                 5,
                 {{"Supercalifragilistic", ParagraphStart}},
                 {0, 2, 0, 0}},
        WrapCase{"ATooWideWordKeepsItsSpaceBeforeTheNextWord",
                 {{"Supercali", ParagraphStart},
                  {"fragilistic ", Joined},
                  {"is", Joined}},
                 5,
                 {{"Supercalifragilistic ", ParagraphStart}, {"is", WrapStart}},
                 {0, 2, 0, 3, 0}},
        WrapCase{
            "ARestBeginningInsideASyllableMarksTheNextOne",
            {{"I ", ParagraphStart}, {"love you ", Joined}, {"so", Joined}},
            7,
            {{"I love ", ParagraphStart}, {"you so", WrapStart}},
            {0, 2, 0, 3, 0}},
        WrapCase{
            "TwoCutsInsideOneSyllableMarkTheSameSyllableOnce",
            {{"aa bb cc ", ParagraphStart}, {"dd", Joined}},
            5,
            {{"aa ", ParagraphStart}, {"bb ", WrapStart}, {"cc dd", WrapStart}},
            {0, 2, 3, 0}},
        WrapCase{"TheTrailingSentinelIsMarkedWhenNoSyllableLiesInTheRest",
                 {{"aa bb cc", ParagraphStart}},
                 5,
                 {{"aa ", ParagraphStart}, {"bb cc", WrapStart}},
                 {0, 2, 3}},
        WrapCase{"ACutInsideTheLastSyllableOfAnInnerLineMarksNothing",
                 {{"aa bb cc", ParagraphStart}, {"next", LineStart}},
                 5,
                 {{"aa ", ParagraphStart},
                  {"bb cc", WrapStart},
                  {"next", LineStart}},
                 {0, 2, 1, 0}},
        WrapCase{"EachLineWrapsOnItsOwnAndKeepsItsKind",
                 {{"one ", ParagraphStart},
                  {"two", Joined},
                  {"three ", LineStart},
                  {"four", Joined},
                  {"five", ParagraphStart}},
                 7,
                 {{"one two", ParagraphStart},
                  {"three ", LineStart},
                  {"four", WrapStart},
                  {"five", ParagraphStart}},
                 {0, 2, 0, 1, 3, 2, 0}},
        WrapCase{"ALongLineWrapsSeveralTimes",
                 {{"aa ", ParagraphStart},
                  {"bb ", Joined},
                  {"cc ", Joined},
                  {"dd ", Joined},
                  {"ee ", Joined},
                  {"ff", Joined}},
                 6,
                 {{"aa bb ", ParagraphStart},
                  {"cc dd ", WrapStart},
                  {"ee ff", WrapStart}},
                 {0, 2, 0, 3, 0, 3, 0, 0}},
        WrapCase{"BelowAZeroWidthEveryWordGetsALineAndTheWrapEnds",
                 kILoveYouSo,
                 -2,
                 {{"I ", ParagraphStart},
                  {"love ", WrapStart},
                  {"you ", WrapStart},
                  {"so", WrapStart}},
                 {0, 2, 3, 3, 3, 0}},
        WrapCase{"BelowAZeroWidthAnEmptyLineStaysOneLine",
                 {{"  ", ParagraphStart}, {"word", LineStart}},
                 -2,
                 {{"", ParagraphStart}, {"word", LineStart}},
                 {0, 2, 1, 0}}),
    [](const ::testing::TestParamInfo<WrapCase> &param) {
      return std::string(param.param.name);
    });

// The second run starts from syllables that already carry a mark. A mark left standing would look
// like the start of a new line and cut the line's syllables short, so the old ones have to be
// cleared before the syllables are grouped.
TEST(WrapLines, ASecondRunAtTheSameWidthGivesTheSameLinesAndMarks) {
  SyllableArray syllables = MakeSong(kILoveYouSo);
  LyricLineArray sourceLines;
  BuildSourceLines(syllables, sourceLines);
  LyricLineArray displayLines;
  std::int16_t lineIndex = 0;
  WrapLines(Room(7), syllables, sourceLines, displayLines, lineIndex, 0);
  // WrapLines writes into both arrays in place, so the first run's results are copied before the
  // second run overwrites them.
  const SyllableArray firstSyllables = syllables;
  const LyricLineArray firstLines = displayLines;
  WrapLines(Room(7), syllables, sourceLines, displayLines, lineIndex, 0);
  EXPECT_EQ(syllables, firstSyllables);
  EXPECT_EQ(displayLines, firstLines);
}

TEST(WrapLines, ANewWidthClearsTheMarksOfTheOldOne) {
  SyllableArray syllables = MakeSong(kILoveYouSo);
  LyricLineArray sourceLines;
  BuildSourceLines(syllables, sourceLines);
  LyricLineArray displayLines;
  std::int16_t lineIndex = 0;
  WrapLines(Room(7), syllables, sourceLines, displayLines, lineIndex, 0);
  ASSERT_EQ(Kinds(syllables), (std::vector<int>{0, 2, 0, 3, 0, 0}));
  WrapLines(Room(12), syllables, sourceLines, displayLines, lineIndex, 0);
  EXPECT_EQ(Kinds(syllables), (std::vector<int>{0, 2, 0, 0, 3, 0}));
  WrapLines(Room(13), syllables, sourceLines, displayLines, lineIndex, 0);
  EXPECT_EQ(Kinds(syllables), (std::vector<int>{0, 2, 0, 0, 0, 0}));
  EXPECT_EQ(Lines(displayLines),
            (std::vector<LyricLine>{{"I love you so", ParagraphStart}}));
}

TEST(WrapLines, CutsAnOlderLongerDisplayArrayDown) {
  SyllableArray syllables = MakeSong(kILoveYouSo);
  LyricLineArray sourceLines;
  BuildSourceLines(syllables, sourceLines);
  LyricLineArray displayLines;
  // Five old entries against the single line that the song needs at width 20.
  for (int i = 0; i < 5; ++i) {
    displayLines.Append({"old", LineStart});
  }
  std::int16_t lineIndex = 0;
  WrapLines(Room(20), syllables, sourceLines, displayLines, lineIndex, 0);
  EXPECT_EQ(displayLines.Count(), 1);
}

TEST(WrapLines, SetsLineIndexForThePosition) {
  // Display lines: 1 "I love " (syllables 1, 2), 2 "you so" (3, 4),
  // 3 "again" (5).
  struct Case {
    std::int16_t syllablePos;
    std::int16_t lineIndex;
  };
  // Each expected index is the number of line-opening syllables before the position. Syllables 1,
  // 3 and 5 open lines here, so position 4 has two before it, and position 5 still has two because
  // its own opening does not count.
  const Case cases[] = {
      {0, 0},         // position 0: no line before
      {1, 0},         // opens line 1: the line before it, none
      {2, 1},         // the second syllable of line 1
      {3, 1},         // opens the wrapped line 2
      {4, 2}, {5, 2}, // 5 opens line 3
      {6, 3},         // the trailing sentinel, inside line 3
  };
  for (const Case &c : cases) {
    std::vector<TestSyllable> song = kILoveYouSo;
    song.push_back({"again", LineStart});
    SyllableArray syllables = MakeSong(song);
    LyricLineArray sourceLines;
    BuildSourceLines(syllables, sourceLines);
    LyricLineArray displayLines;
    std::int16_t lineIndex = -1;
    WrapLines(Room(7), syllables, sourceLines, displayLines, lineIndex,
              c.syllablePos);
    EXPECT_EQ(lineIndex, c.lineIndex) << "syllablePos " << c.syllablePos;
    // LineIndex is given only the syllables, so it can agree only after WrapLines has marked them:
    // the opening at syllable 3 exists only as a mark.
    EXPECT_EQ(LineIndex(syllables, c.syllablePos), c.lineIndex);
  }
}

TEST(FindRemainderStart, FindsNothingInAnEmptyRest) {
  // Index 2 is the trailing sentinel. The tail from syllable 1, "aa bb", is not in "bb", so the
  // search goes on to the sentinel.
  const SyllableArray syllables = MakeSong({{"aa bb", ParagraphStart}});
  EXPECT_EQ(FindRemainderStart(syllables, 1, 2, ""), kNoSyllable);
  // The sentinel's empty tail occurs in any other rest.
  EXPECT_EQ(FindRemainderStart(syllables, 1, 2, "bb"), 2);
}

TEST(FindRemainderStart, AgreesWithJoiningEveryTailAfresh) {
  // The seed is fixed and the C++ standard fixes the generator's sequence, so a failing round
  // comes back on the next run.
  std::mt19937 random(20261220);
  // Few letters, bare spaces and empty texts make many tails equal or contained in one another, so
  // that choosing the first matching syllable, and not just some match, is put to the test.
  const char *pieces[] = {"la", "la ", " ",   "  ",    "",
                          "o",  "lo",  "a l", "la la "};
  for (int round = 0; round < 3000; ++round) {
    const SyllableArray syllables = MakeSong(RandomLine(random, pieces, 8));
    std::string line;
    for (int i = 1; i <= syllables.Upper(); ++i) {
      line += syllables[i].text;
    }
    // Every suffix of the line, and a few unrelated texts.
    std::vector<std::string> rests;
    // Running up to and including the line's size adds the empty suffix, for which both sides must
    // find nothing.
    for (std::size_t from = 0; from <= line.size(); ++from) {
      rests.push_back(line.substr(from));
      rests.push_back(std::string(TrimSpaces(line.substr(from))));
    }
    rests.push_back("x");
    rests.push_back("la la la la la la la la");
    // The range starts at syllable 1 or 2 and ends with the trailing sentinel or just before it.
    // For a song of one syllable this can give 2..1, an empty range in which nothing is found.
    const int first = 1 + static_cast<int>(random() % 2);
    const int last = syllables.Upper() - static_cast<int>(random() % 2);
    for (const std::string &rest : rests) {
      ASSERT_EQ(FindRemainderStart(syllables, first, last, rest),
                ReferenceFindRemainderStart(syllables, first, last, rest))
          << "line '" << line << "' rest '" << rest << "' " << first << ".."
          << last;
    }
  }
}

TEST(RemainderFinder, AgreesWithJoiningEveryTailAfreshOverShorteningRests) {
  std::mt19937 random(7);
  const char *pieces[] = {"la", "la ", " ", "", "o ", "lo", "a l", "la la "};
  for (int round = 0; round < 3000; ++round) {
    const SyllableArray syllables = MakeSong(RandomLine(random, pieces, 10));
    const int last = syllables.Upper() - static_cast<int>(random() % 2);
    std::string rest;
    for (int i = 1; i <= last; ++i) {
      rest += syllables[i].text;
    }
    // Rests as wrapping leaves them: each a suffix of the one before,
    // trimmed at the front or (as the interim page starts) not.
    RemainderFinder finder(syllables, 1, last);
    // One finder serves all the shortening rests, while the reference starts afresh for each, so
    // anything the finder carries over from one search to the next is checked too. At least one
    // byte goes each time, which ends the loop, and the last rest compared may be empty.
    while (!rest.empty()) {
      rest.erase(0, 1 + random() % 4);
      if (random() % 2 == 0) {
        rest = std::string(TrimSpaces(rest));
      }
      ASSERT_EQ(finder.Find(rest),
                ReferenceFindRemainderStart(syllables, 1, last, rest))
          << "rest '" << rest << "'";
    }
  }
}

// Random songs of up to `maxCount` syllables wrapped twice each, at random
// widths from -3 to `widths` - 4 on the surface `room` gives for a width,
// both by WrapLines and by the plain way; the second run also clears the
// first's marks.
template <typename MakeRoom>
void ExpectWrapsAsTheSteps(std::mt19937 &random,
                           std::span<const char *const> pieces, int maxCount,
                           int widths, MakeRoom room) {
  for (int round = 0; round < 2000; ++round) {
    SyllableArray syllables = MakeSong(RandomSong(random, pieces, maxCount));
    // Both sides write marks, so each needs its own syllables, and both keep them for the second
    // run. The source lines are only read and are shared.
    SyllableArray expectedSyllables = syllables;
    LyricLineArray sourceLines;
    BuildSourceLines(syllables, sourceLines);
    LyricLineArray displayLines;
    LyricLineArray expectedLines;
    for (int run = 0; run < 2; ++run) {
      const int wrapWidth =
          static_cast<int>(random() % static_cast<unsigned>(widths)) - 3;
      const auto surface = room(wrapWidth);
      std::int16_t lineIndex = 0;
      WrapLines(surface, syllables, sourceLines, displayLines, lineIndex, 0);
      ReferenceWrapLines(surface, expectedSyllables, sourceLines,
                         expectedLines);
      // ASSERT_EQ needs a function returning void and leaves only this helper, not the test that
      // called it. The callers therefore have nothing after the call.
      ASSERT_EQ(Lines(displayLines), Lines(expectedLines))
          << "round " << round << " width " << wrapWidth;
      ASSERT_EQ(Kinds(syllables), Kinds(expectedSyllables))
          << "round " << round << " width " << wrapWidth;
    }
  }
}

TEST(WrapLines, AgreesWithTheStepsJoiningEveryTailAfresh) {
  std::mt19937 random(99);
  const char *pieces[] = {"la", "la ", " ",      "love ",  "you",
                          "o",  "a l", "la la ", "ba by ", "oh"};
  ExpectWrapsAsTheSteps(random, pieces, 30, 30, Room);
}

// Lines for the split comparisons: words, runs of spaces, a space at the
// start, as source lines and the interim page's first rest hold them.
std::string RandomText(std::mt19937 &random) {
  const char *pieces[] = {"la ", "love ", "you ", "o",     "lo", " ",
                          "  ",  "oh ",   "yo ",  "baby ", "l",  "ya"};
  std::string text;
  // From 0 to 23 pieces, so the empty text is among the inputs.
  const auto count = random() % 24;
  for (unsigned i = 0; i < count; ++i) {
    text += pieces[random() % std::size(pieces)];
  }
  return text;
}

TEST(SplitAtWidth, AgreesWithMeasuringEveryHeadWhereWidthsAreNotSums) {
  std::mt19937 random(5);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = RandomText(random);
    const int wrapWidth = static_cast<int>(random() % 40) - 3;
    // Here adding up the words gives wrong cuts in both directions. "la la la " is 9 as a sum but
    // 7.5 when measured whole, as two spaces stand before an l, so it fits a width of 8. "you you
    // " is 8 as a sum but 10.25 when measured.
    const KerningSurface surface = KerningSurface::Room(wrapWidth);
    std::string rest = text;
    std::string expectedRest = text;
    const auto width = static_cast<std::int16_t>(wrapWidth);
    ASSERT_EQ(SplitAtWidth(surface, rest, width),
              ReferenceSplitAtWidth(surface, expectedRest, width))
        << "'" << text << "' at " << wrapWidth;
    // Equal heads do not prove equal rests, since the spaces dropped at the cut appear in neither.
    ASSERT_EQ(rest, expectedRest) << "'" << text << "' at " << wrapWidth;
  }
}

TEST(LineSplitter, SplitsAgainAndAgainAsTheStepsDo) {
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = RandomText(random);
    const int wrapWidth = static_cast<int>(random() % 40) - 3;
    const auto width = static_cast<std::int16_t>(wrapWidth);
    const KerningSurface kerning = KerningSurface::Room(wrapWidth);
    const RecordingSurface even = Room(wrapWidth);
    // The cast gives both branches the common type Surface. The result is a reference to one of
    // the two locals, so no surface is copied and the overridden TextWidth is still the one
    // called.
    const Surface &surface =
        round % 2 == 0 ? static_cast<const Surface &>(kerning) : even;
    LineSplitter splitter(surface, text, width);
    std::string expectedRest = text;
    // A text has at most 23 pieces with no more than one word in each, so 40 splits empty any of
    // them. The bound keeps a splitter that makes no headway from looping forever.
    for (int split = 0; split < 40; ++split) {
      // Has to be compared before the split, while the expected rest is still the one that the
      // splitter holds.
      ASSERT_EQ(splitter.RestTooWide(),
                surface.TextWidth(expectedRest) > wrapWidth)
          << "'" << text << "' at " << wrapWidth << ", split " << split;
      const std::string head(splitter.Split());
      ASSERT_EQ(head, ReferenceSplitAtWidth(surface, expectedRest, width))
          << "'" << text << "' at " << wrapWidth << ", split " << split;
      ASSERT_EQ(splitter.Rest(), expectedRest);
      // The start counts the spaces dropped at a cut as well as the heads: "lo   la" at 3 gives
      // the head "lo " of 3 bytes, but the rest starts at 5.
      ASSERT_EQ(splitter.Start(), text.size() - expectedRest.size());
      if (expectedRest.empty()) {
        break;
      }
    }
  }
}

TEST(RemainderFinder, FindsFromPositionsWhatJoiningEveryTailFinds) {
  std::mt19937 random(17);
  const char *pieces[] = {"la", "la ", " ", "", "o ", "lo", "a l", "la la "};
  for (int round = 0; round < 3000; ++round) {
    const SyllableArray syllables = MakeSong(RandomLine(random, pieces, 10));
    const int last = syllables.Upper() - static_cast<int>(random() % 2);
    RemainderFinder finder(syllables, 1, last);
    const std::string joined = finder.Joined();
    // Rests from ever later starts, to the end of the joined texts or to
    // the end of their trimmed text.
    const bool trimmed = random() % 2 == 0;
    const std::size_t end = trimmed ? finder.TrimmedEnd() : joined.size();
    // Starts only move forward, by 1 to 3 bytes, with the same finder throughout. A start may
    // reach the end, which gives an empty rest.
    for (std::size_t begin = 0; begin <= end; begin += 1 + random() % 3) {
      const std::string rest = joined.substr(begin, end - begin);
      ASSERT_EQ(finder.FindIn(begin, end),
                ReferenceFindRemainderStart(syllables, 1, last, rest))
          << "joined '" << joined << "' rest '" << rest << "'";
    }
  }
}

TEST(WrapLines, AgreesWithTheStepsWhereWidthsAreNotSums) {
  std::mt19937 random(23);
  const char *pieces[] = {"la", "la ", " ",      "love ",  "you", "o", "yo ",
                          "l",  "a l", "la la ", "ba by ", "oh",  "  "};
  // The lambda is needed because KerningSurface::Room has a second parameter, and its default
  // value is lost when the function is passed as a pointer.
  ExpectWrapsAsTheSteps(random, pieces, 40, 40,
                        [](int width) { return KerningSurface::Room(width); });
}

TEST(WrapLines, WrapsSourceLinesThatAreNotTheirSyllablesJoined) {
  // A caller's own source lines: the rests are looked for in the syllables'
  // texts as the plain way looks, not taken for parts of them.
  std::mt19937 random(29);
  const char *pieces[] = {"la ", "love ", "you ", "o", "lo", " "};
  for (int round = 0; round < 500; ++round) {
    SyllableArray syllables = MakeSong(RandomLine(random, pieces, 20));
    SyllableArray expectedSyllables = syllables;
    LyricLineArray sourceLines;
    BuildSourceLines(syllables, sourceLines);
    // The added words shift every position in the line against the joined syllables. With "la "
    // and "o" at width 5 the first rest is "you la o", which contains the whole tail "la o", so
    // even syllable 1 is marked and loses its paragraph kind.
    sourceLines[1].text = "love you " + sourceLines[1].text;
    LyricLineArray displayLines;
    LyricLineArray expectedLines;
    const int wrapWidth = static_cast<int>(random() % 20) + 1;
    std::int16_t lineIndex = 0;
    WrapLines(Room(wrapWidth), syllables, sourceLines, displayLines, lineIndex,
              0);
    ReferenceWrapLines(Room(wrapWidth), expectedSyllables, sourceLines,
                       expectedLines);
    ASSERT_EQ(Lines(displayLines), Lines(expectedLines)) << "round " << round;
    ASSERT_EQ(Kinds(syllables), Kinds(expectedSyllables)) << "round " << round;
  }
}

} // namespace
} // namespace cantalo
