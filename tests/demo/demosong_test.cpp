/*
 * Takes two demo songs from the generator's bytes through the readers to lyric lines, checking
 * ticks, tempos, pages and text encoding on the way. Twinkle is read from the source tree and
 * compared with what the generator writes now; Beryoza is built in a temporary folder when needed.
 * Each test reads its song afresh, so none depends on another. Sung syllables have the indexes 1
 * to Upper() - 1, with a sentinel at either end, and the expected numbers below count that way.
 */
#include "beryoza.h"
#include "twinkle.h"

#include "encoding/textdetection.h"
#include "layout/composepage.h"
#include "layout/wraplines.h"
#include "platform/fixedmetrics/fixedmetricssurface.h"
#include "song/songinforeader.h"
#include "song/songreader.h"
#include "support/tempdir.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::Bytes;
using testing::RecordingMessageBox;
using testing::TempDir;

const std::string kDemoSong =
    std::string(CANTALO_SOURCE_DIR) + "/demo/twinkle.kar";

// A file that cannot be opened gives an empty result and no error, because the iterators of a
// failed stream end at once. Callers that need the file have to check for that.
Bytes ReadFileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in),
               std::istreambuf_iterator<char>());
}

// The division starts at -1, so a reader that leaves it unset fails the check for 480.
struct SongRead {
  Outcome result;
  SyllableArray syllables;
  std::int16_t division = -1;
  TempoMap tempoMap;
  RecordingMessageBox messages;
};

// The outcome is not checked here: a failed read is returned like a good one, so assert `result`
// before using the syllables.
SongRead ReadDemo() {
  SongRead read;
  read.result = ReadSong(kDemoSong, read.syllables, read.division,
                         read.tempoMap, read.messages);
  return read;
}

// The song's lines as (kind, text): each line-opening syllable with the
// syllables after it joined on, as the lines are sung.
std::vector<LyricLine> SungLines(const SyllableArray &syllables) {
  std::vector<LyricLine> lines;
  // Starts at 1 and stops before Upper() to leave out both sentinels.
  for (int i = 1; i < syllables.Upper(); ++i) {
    if (syllables[i].kind != Joined) {
      lines.push_back({"", syllables[i].kind});
    }
    // Relies on the first sung syllable opening a line; back() on an empty vector is undefined.
    // Seven syllables, a ParagraphStart and six Joined, become one entry of that kind.
    lines.back().text += syllables[i].text;
  }
  return lines;
}

TEST(DemoSong, GeneratorWritesTheCommittedFileByteForByte) {
  TempDir dir;
  const std::string out = (dir.Path() / "twinkle.kar").string();
  const std::string command =
      std::string("'") + MAKEDEMO_PATH + "' '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const Bytes committed = ReadFileBytes(kDemoSong);
  // Asserted before the comparison, so that a missing file is not reported as one that is out of
  // date.
  ASSERT_FALSE(committed.empty()) << kDemoSong << " is missing";
  // Compared inside EXPECT_TRUE, so that a mismatch shows the advice and not a dump of both byte
  // arrays.
  EXPECT_TRUE(ReadFileBytes(out) == committed)
      << "demo/twinkle.kar is out of date: run bash scripts/make-demo";
  EXPECT_TRUE(demo::TwinkleFile() == committed);
}

TEST(DemoSong, InformationReaderGivesTheTitleAndInformationTexts) {
  std::string fileInfo;
  std::string songInfo;
  RecordingMessageBox messages;
  const Outcome result = ReadSongInfo(kDemoSong, fileInfo, songInfo, messages);
  EXPECT_EQ(result.Code(), Outcome::kDone);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_EQ(fileInfo, "Demo song made for Cantalo\r\n"
                      "Traditional melody and words\r\n"
                      "Public domain\r\n");
  EXPECT_EQ(songInfo, "Twinkle, Twinkle, Little Star\r\nTraditional\r\n");
}

TEST(DemoSong, SongReaderGivesTwoVersesOfSixLines) {
  const SongRead read = ReadDemo();
  ASSERT_EQ(read.result.Code(), Outcome::kDone) << read.result.Message();
  EXPECT_TRUE(read.messages.messages.empty());
  EXPECT_EQ(read.division, 480);
  // 12 lines of 7 syllables, one on each melody note, and the sentinels.
  ASSERT_EQ(read.syllables.Upper(), 85);
  const std::vector<LyricLine> expected = {
      {"Twinkle, twinkle, little star,", ParagraphStart},
      {"How I wonder what you are!", LineStart},
      {"Up above the world so high,", LineStart},
      {"Like a diamond in the sky.", LineStart},
      {"Twinkle, twinkle, little star,", LineStart},
      {"How I wonder what you are!", LineStart},
      {"When the blazing sun is gone,", ParagraphStart},
      {"When he nothing shines upon,", LineStart},
      {"Then you show your little light,", LineStart},
      {"Twinkle, twinkle, all the night.", LineStart},
      {"Twinkle, twinkle, little star,", LineStart},
      {"How I wonder what you are!", LineStart},
  };
  EXPECT_EQ(SungLines(read.syllables), expected);
}

TEST(DemoSong, SyllablesFollowTheBeatAfterTwoBarsOfIntroduction) {
  const SongRead read = ReadDemo();
  ASSERT_EQ(read.result.Code(), Outcome::kDone);
  const auto &syllables = read.syllables;
  // Two bars of four quarter notes, at 480 ticks each, put the first syllable at tick 3840.
  EXPECT_EQ(syllables[1].tick, 8 * 480);
  // Step i runs from syllable i - 1 to i. For i = 8, 7 % 7 is 0 and a new line begins, so 960
  // ticks; for i = 9 it is 480. Syllable 43 also satisfies the modulo test, as 42 % 7 is 0, so its
  // case has to come first: 960 + 3840 = 4800.
  for (int i = 2; i <= 84; ++i) {
    const std::int32_t step = syllables[i].tick - syllables[i - 1].tick;
    // A quarter note within a line, the half note that ends the line
    // before the next, and the two-bar interlude between the verses.
    const std::int32_t expected = i == 43            ? 2 * 480 + 8 * 480
                                  : (i - 1) % 7 == 0 ? 2 * 480
                                                     : 480;
    EXPECT_EQ(step, expected) << "syllable " << i;
  }
  // The end sentinel has a tick of its own, one quarter note after the last syllable and not the
  // half note that separates lines.
  EXPECT_EQ(syllables[85].tick, syllables[84].tick + 480);
  EXPECT_EQ(syllables[85].text, kSentinelText);
}

TEST(DemoSong, TempoChangesAtTheSecondVerseItsLastLineAndTheFinalNote) {
  const SongRead read = ReadDemo();
  ASSERT_EQ(read.result.Code(), Outcome::kDone);
  const std::vector<TempoEntry> tempos(read.tempoMap.begin(),
                                       read.tempoMap.end());
  const auto &syllables = read.syllables;
  const std::vector<TempoEntry> expected = {
      {600000, 0},
      {545455, syllables[43].tick},
      {666667, syllables[78].tick},
      {800000, syllables[84].tick},
  };
  EXPECT_EQ(tempos, expected);
}

TEST(DemoSong, PagesOfFourLinesLeadFromLineToLine) {
  SongRead read = ReadDemo();
  ASSERT_EQ(read.result.Code(), Outcome::kDone);
  // 64 characters of 10 pixels: every line fits, none is wrapped.
  const FixedMetricsSurface surface(640, 480, FixedMetrics(10, 24));
  LyricLineArray sourceLines;
  LyricLineArray displayLines;
  std::int16_t lineIndex = 0;
  BuildSourceLines(read.syllables, sourceLines);
  WrapLines(surface, read.syllables, sourceLines, displayLines, lineIndex, 0);
  ASSERT_EQ(displayLines.Count(), 12);
  // The longest lines have 32 characters, 37 with the indent, or 370 of the 640 pixels, so
  // wrapping must pass the lines through unchanged.
  EXPECT_EQ(displayLines, sourceLines);
  EXPECT_EQ(ComposePage(surface, displayLines, 1, 4),
            "     Twinkle, twinkle, little star,\r"
            "     How I wonder what you are!\r"
            "     Up above the world so high,\r"
            "     Like a diamond in the sky.");
  EXPECT_EQ(ComposePage(surface, displayLines, 7, 4),
            "     When the blazing sun is gone,\r"
            "     When he nothing shines upon,\r"
            "     Then you show your little light,\r"
            "     Twinkle, twinkle, all the night.");
  EXPECT_EQ(ComposePage(surface, displayLines, 12, 4),
            "     How I wonder what you are!");
}

// The Cyrillic demo song, which is built (not committed) for the screenshot.
TEST(CyrillicDemoSong, GeneratorWritesTheBuiltSong) {
  TempDir dir;
  const std::string out = (dir.Path() / "beryoza.kar").string();
  // A song name before the output path selects the song; with the path alone, as in the test
  // above, the generator writes Twinkle.
  const std::string command =
      std::string("'") + MAKEDEMO_PATH + "' beryoza '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(ReadFileBytes(out) == demo::BeryozaFile());
}

TEST(CyrillicDemoSong, GeneratorRefusesAnUnknownSong) {
  TempDir dir;
  const std::string out = (dir.Path() / "none.kar").string();
  // The redirection keeps the expected complaint out of the test's output.
  const std::string command = std::string("'") + MAKEDEMO_PATH +
                              "' nosuchsong '" + out + "' 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
  // Holds for an absent file as well as for an empty one.
  EXPECT_TRUE(ReadFileBytes(out).empty());
}

TEST(CyrillicDemoSong, ReadsAsTwoVersesInWindows1251) {
  TempDir dir;
  const std::string path = (dir.Path() / "beryoza.kar").string();
  {
    // The block ends the stream's life, which flushes and closes the file; the readers below open
    // it by path and need all its bytes on disk.
    const Bytes bytes = demo::BeryozaFile();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::string fileInfo;
  std::string songInfo;
  RecordingMessageBox infoMessages;
  ASSERT_EQ(ReadSongInfo(path, fileInfo, songInfo, infoMessages).Code(),
            Outcome::kDone);
  // Во поле берёза стояла / Народная
  EXPECT_EQ(songInfo, "\xC2\xEE \xEF\xEE\xEB\xE5 \xE1\xE5\xF0\xB8\xE7\xE0 "
                      "\xF1\xF2\xEE\xFF\xEB\xE0\r\n"
                      "\xCD\xE0\xF0\xEE\xE4\xED\xE0\xFF\r\n");

  SyllableArray syllables;
  std::int16_t division = -1;
  TempoMap tempoMap;
  RecordingMessageBox messages;
  const Outcome result =
      ReadSong(path, syllables, division, tempoMap, messages);
  ASSERT_EQ(result.Code(), Outcome::kDone) << result.Message();
  EXPECT_TRUE(messages.messages.empty());
  // Eight lines of 9, 10, 7, 7, 10, 10, 8 and 8 syllables, and the sentinels.
  ASSERT_EQ(syllables.Upper(), 70);
  const std::vector<LyricLine> lines = SungLines(syllables);
  // Asserted, since front(), back() and index 4 below need the lines to exist.
  ASSERT_EQ(lines.size(), 8u);
  // Во поле берёза стояла,
  EXPECT_EQ(lines.front(),
            (LyricLine{"\xC2\xEE \xEF\xEE\xEB\xE5 \xE1\xE5\xF0\xB8\xE7\xE0 "
                       "\xF1\xF2\xEE\xFF\xEB\xE0,",
                       ParagraphStart}));
  // Index 4 is the fifth line, so the second verse begins after four lines.
  EXPECT_EQ(lines[4].kind, ParagraphStart);
  // Люли, люли, заломати.
  EXPECT_EQ(lines.back(), (LyricLine{"\xCB\xFE\xEB\xE8, \xEB\xFE\xEB\xE8, "
                                     "\xE7\xE0\xEB\xEE\xEC\xE0\xF2\xE8.",
                                     LineStart}));
  // One bar of introduction at 80 beats a minute.
  EXPECT_EQ(syllables[1].tick, 4 * 480);
  // Automatic leaves the choice to the bytes of the lyrics and the song information, and the call
  // has to return a concrete encoding.
  EXPECT_EQ(SongTextEncoding(TextEncoding::Automatic, syllables, songInfo),
            TextEncoding::Windows1251);
}

} // namespace
} // namespace cantalo
