/*
 * Checks how the text encoding of a karaoke song is settled, from bare byte strings up to whole
 * song files. In the tests on files, InfoEncoding reads the song information and ReadIn the
 * syllables; both report the encoding they settled on. Where a test uses both, InfoEncoding has to
 * run first, because the text it fills in is handed on to ReadIn. The remaining tests call the
 * detection functions directly, without a file, to pin down when a chosen encoding wins and when
 * the guessing rule takes over.
 */
#include "encoding/textdetection.h"

#include "song/encodingguess.h"
#include "song/songinforeader.h"
#include "song/songreader.h"
#include "support/corpus.h"
#include "support/scriptsongs.h"
#include "support/tempdir.h"
#include "testkit/recordingmessagebox.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

namespace cantalo {
namespace {

using testing::KaraokeFile;
using testing::RecordingMessageBox;
using testing::ScriptKaraokeSong;
using testing::ScriptSong;
using testing::ScriptSongs;
using testing::TempDir;

struct SongRead {
  Outcome result;
  SyllableArray syllables;
  // Starts as Windows1252, which is also a genuine answer, so look at `result` before relying on
  // it.
  TextEncoding encoding = TextEncoding::Windows1252;
};

// Asserts nothing itself: a failed reading comes back in `result` for the caller to check. The
// division, the tempo map and the messages are dropped. `songInfo` is a copy, so the caller's
// string stays as it was.
SongRead ReadIn(const std::string &path, TextEncoding chosen,
                bool otherFormats = false, std::string songInfo = {}) {
  SongRead read;
  std::int16_t division = 0;
  TempoMap tempoMap;
  RecordingMessageBox messages;
  read.result = ReadSongInEncoding(
      path, read.syllables, division, tempoMap, messages,
      SongReadOptions{.otherFormats = otherFormats, .textEncoding = chosen},
      songInfo, read.encoding);
  return read;
}

// `songInfo` is an output here, filled for the caller to pass on to ReadIn.
TextEncoding InfoEncoding(const std::string &path, TextEncoding chosen,
                          bool otherFormats, std::string &songInfo) {
  std::string fileInfo;
  RecordingMessageBox messages;
  TextEncoding encoding = TextEncoding::Windows1252;
  const Outcome read = ReadSongInfoInEncoding(
      path, fileInfo, songInfo, messages,
      SongReadOptions{.otherFormats = otherFormats, .textEncoding = chosen},
      encoding);
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
  // compile in a function that returns one.
  EXPECT_TRUE(read.Ok()) << path << ": " << read.Message();
  return encoding;
}

// Each script's whole song, written as its files are: the browser's labels
// and the player both find its set. The table of results (and what the
// program's earlier rule alone made of each) goes to the test's output.
TEST(AutomaticEncoding, RecognisesAWholeSongOfEachScript) {
  TempDir dir;
  int right = 0;
  std::cout << "script | detected | right | the rule alone\n";
  for (const ScriptSong &song : ScriptSongs()) {
    const std::string path =
        dir.Write("song.kar", KaraokeFile(ScriptKaraokeSong(song)));
    std::string songInfo;
    const TextEncoding shown =
        InfoEncoding(path, TextEncoding::Automatic, false, songInfo);
    const SongRead read =
        ReadIn(path, TextEncoding::Automatic, false, songInfo);
    // A failed reading ends the test, whereas a wrong encoding below is recorded and the loop goes
    // on, so the table still gets its row.
    ASSERT_TRUE(read.result.Ok()) << song.script;
    EXPECT_EQ(read.encoding, song.encoding) << song.script;
    EXPECT_EQ(shown, read.encoding) << song.script;

    // These are views and not copies: `read` and `songInfo` must stay unchanged until the rule has
    // run.
    std::vector<std::string_view> texts;
    for (const Syllable &syllable : read.syllables) {
      texts.push_back(syllable.text);
    }
    // The rule judges the song information along with the lyrics, since ReadIn was given both as
    // well.
    texts.push_back(songInfo);
    const TextEncoding rule = GuessTextEncoding(texts);
    // Counts the detection's hits; the rule's own result is printed but never asserted.
    right += read.encoding == song.encoding ? 1 : 0;
    std::cout << song.script << " | " << TextEncodingText(read.encoding)
              << " | " << (read.encoding == song.encoding ? "right" : "wrong")
              << " | " << TextEncodingText(rule)
              << (rule == song.encoding ? " (right)" : " (wrong)") << "\n";
  }
  std::cout << right << " of " << ScriptSongs().size() << " right\n";
}

// "十" is 0x8F 0x5C in Shift_JIS: read byte by byte, its second byte is a
// paragraph mark ("/十" opens a paragraph instead of a line). Detected as
// Shift_JIS, the song reads as when Shift_JIS is chosen, the character whole.
TEST(AutomaticEncoding, CountsMarksAsWholeCharactersInADetectedDoubleByteSet) {
  // The loop does not stop at a match, so the last fitting song is the one used.
  const ScriptSong *japanese = nullptr;
  for (const ScriptSong &song : ScriptSongs()) {
    if (song.encoding == TextEncoding::ShiftJis && !song.byteOrderMark) {
      japanese = &song;
    }
  }
  ASSERT_NE(japanese, nullptr);
  TempDir dir;
  const std::string path =
      dir.Write("sakura.kar", KaraokeFile(ScriptKaraokeSong(*japanese)));

  // One file read three ways: `chosen` is the reference, `automatic` must equal it, and `byteWise`
  // shows what a single-byte reading does to the same bytes.
  const SongRead automatic = ReadIn(path, TextEncoding::Automatic);
  const SongRead chosen = ReadIn(path, TextEncoding::ShiftJis);
  const SongRead byteWise = ReadIn(path, TextEncoding::Windows1252);
  ASSERT_TRUE(automatic.result.Ok());
  EXPECT_EQ(automatic.encoding, TextEncoding::ShiftJis);
  // Fatal, because the loop below indexes both arrays by the count of one.
  ASSERT_EQ(automatic.syllables.Count(), chosen.syllables.Count());
  for (int i = 0; i < chosen.syllables.Count(); ++i) {
    EXPECT_EQ(automatic.syllables[i], chosen.syllables[i]) << i;
  }
  // Compared as raw bytes: the syllables keep the file's own encoding and are not converted.
  const std::string ju = "\x8F\x5C";
  bool found = false;
  for (int i = 0; i < chosen.syllables.Count(); ++i) {
    if (chosen.syllables[i].text == ju) {
      found = true;
      EXPECT_NE(byteWise.syllables[i], chosen.syllables[i]);
    }
  }
  // Without this the test would pass even if no syllable held the character and the comparison
  // above never ran.
  EXPECT_TRUE(found);
}

TEST(AutomaticEncoding, KeepsAChosenEncodingAndDetectsOnlyForAutomatic) {
  // The same bytes go into all three calls, so a differing result can come only from the first
  // argument.
  const std::vector<std::string_view> russian = {"\xCF\xF0\xE8\xE2\xE5\xF2"};
  EXPECT_EQ(ResolveTextEncoding(TextEncoding::ShiftJis, russian),
            TextEncoding::ShiftJis);
  EXPECT_EQ(ResolveTextEncoding(TextEncoding::Windows1252, russian),
            TextEncoding::Windows1252);
  EXPECT_EQ(ResolveTextEncoding(TextEncoding::Automatic, russian),
            TextEncoding::Windows1251);

  // A song of one plain ASCII word between two sentinels: the lyrics give detection nothing to go
  // on, and Automatic ends at Windows1252.
  SyllableArray syllables;
  syllables.Append({kSentinelText, Joined, 0});
  syllables.Append({"Hello", ParagraphStart, 0});
  syllables.Append({kSentinelText, Joined, 480});
  EXPECT_EQ(SongTextEncoding(TextEncoding::Automatic, syllables),
            TextEncoding::Windows1252);
  // With the same lyrics, the two-byte UTF-8 sequences in the song information alone turn the
  // answer to Utf8.
  EXPECT_EQ(SongTextEncoding(TextEncoding::Automatic, syllables,
                             "\xD0\x9F\xD1\x80\r\n"),
            TextEncoding::Utf8);
  EXPECT_EQ(SongTextEncoding(TextEncoding::Big5, syllables),
            TextEncoding::Big5);
}

// Where uchardet has no answer the program offers (plain ASCII, or KOI8-R,
// whose letters stand elsewhere), Automatic is the song library's rule.
TEST(AutomaticEncoding, FallsBackToTheRuleWhereDetectionHasNoAnswer) {
  // Has to outlive `cases`, which holds a view of it.
  const std::string koi8 = testing::ConvertText(
      "Во поле берёза стояла, во поле кудрявая стояла, люли, люли, стояла.",
      "KOI8-R");
  // The last case is a song with no text at all, which must also reach the rule without an answer
  // from detection.
  const std::vector<std::vector<std::string_view>> cases = {
      {"Twinkle, twinkle, little star"}, {koi8}, {}};
  for (const auto &texts : cases) {
    EXPECT_EQ(DetectTextEncoding(texts), std::nullopt);
    EXPECT_EQ(AutomaticTextEncoding(texts), GuessTextEncoding(texts));
  }
}

// The real songs of the corpus, each in the set its README gives.
TEST(AutomaticEncoding, ReadsTheCorpusSongsInTheirSets) {
  CANTALO_REQUIRE_CORPUS();
  struct Case {
    const char *file;
    // Passed to both readings of the file; of the songs below, one needs it.
    bool otherFormats;
    TextEncoding encoding;
  };
  const Case cases[] = {
      {"du_am.mid", true, TextEncoding::Windows1258},
      {"resposta.mid", false, TextEncoding::Windows1252},
      {"shakira-tu.mid", false, TextEncoding::Windows1252},
      {"Lithium_4.mid", false, TextEncoding::Windows1252},
      {"bruce-springsteen-badlands.kar", false, TextEncoding::Windows1252},
      {"baby_come_back.mid", false, TextEncoding::Windows1252},
  };
  for (const Case &c : cases) {
    const std::string path = (testing::CorpusDir() / c.file).string();
    std::string songInfo;
    const TextEncoding shown =
        InfoEncoding(path, TextEncoding::Automatic, c.otherFormats, songInfo);
    const SongRead read =
        ReadIn(path, TextEncoding::Automatic, c.otherFormats, songInfo);
    ASSERT_TRUE(read.result.Ok()) << c.file << ": " << read.result.Message();
    EXPECT_EQ(read.encoding, c.encoding) << c.file;
    // Held against the table and not against `read`, so a failure shows which of the two readings
    // went wrong.
    EXPECT_EQ(shown, c.encoding) << c.file;
  }
}

} // namespace
} // namespace cantalo
