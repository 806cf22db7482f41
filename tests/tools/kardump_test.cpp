/*
 * Checks the JSON that kardump writes, first from JsonWriter directly and then from the whole
 * program. The JsonWriter tests pass small writing functions to Json and compare the text exactly.
 * The Kardump tests put song files in a TempDir, run the program on them through RunKardump and
 * check its exit status and run.out: 0 when both readers succeed, 1 when they refuse, 2 on an
 * error. The corpus test compares the program with ReadSong called in this process.
 */
#include "jsonwriter.h"
#include "songdump.h"

#include "song/songreader.h"

#include "support/corpus.h"
#include "support/tempdir.h"
#include "testkit/midibuilder.h"
#include "testkit/recordingmessagebox.h"

#include "runkardump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include <sys/stat.h>

namespace cantalo::kardump {
namespace {

using cantalo::testing::Bytes;
using cantalo::testing::MidiBuilder;
using cantalo::testing::TempDir;
using cantalo::testing::Track;

// Keeps a path with spaces as one argument of the command line given to RunKardump. The path
// itself must not contain a single quote.
std::string Quoted(const std::string &path) { return "'" + path + "'"; }

std::string Json(const std::function<void(JsonWriter &)> &write) {
  std::ostringstream out;
  JsonWriter json(out);
  write(json);
  return out.str();
}

TEST(JsonWriter, WritesEachSongByteAsItsWindows1252Character) {
  struct Case {
    std::string bytes;
    const char *json;
  };
  // Bytes with a Windows-1252 character become its UTF-8 (E9 gives C3 A9); control bytes and the
  // five that Windows-1252 leaves undefined become escapes. The last input states its length, 5,
  // because it starts with a zero byte and would otherwise be taken as empty.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"\r\n", "\"\\r\\n\""},
      {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
      {"\x80\x85\x9F", "\"\xE2\x82\xAC\xE2\x80\xA6\xC5\xB8\""},
      {"caf\xE9 \xFF", "\"caf\xC3\xA9 \xC3\xBF\""},
      {"\x81\x8D\x8F\x90\x9D", "\"\\u0081\\u008D\\u008F\\u0090\\u009D\""},
      {std::string("\x00\x01\x1F\x7F\t", 5),
       "\"\\u0000\\u0001\\u001F\\u007F\\t\""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Json([&](JsonWriter &json) { json.Cp1252String(c.bytes); }),
              c.json);
  }
}

TEST(JsonWriter, KeepsValidUtf8AndReplacesInvalidBytes) {
  struct Case {
    std::string text;
    const char *json;
  };
  // Each invalid byte gives one replacement character, EF BF BD, so C0 AF gives two and the three
  // bytes of the surrogate give three. The b stands in a literal of its own because the hex escape
  // before it would take it as a further digit.
  const Case cases[] = {
      {"/M\xC3\x9CSIC/\xE4\xB8\xAD", "\"/M\xC3\x9CSIC/\xE4\xB8\xAD\""},
      {"a\xFF"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},
      {"\xC3", "\"\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                 // overlong
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}, // surrogate
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Json([&](JsonWriter &json) { json.String(c.text); }), c.json);
  }
}

TEST(JsonWriter, PutsBlockMembersOnLinesOfTheirOwnAndInlineOnesOnOne) {
  // The array y is begun without a style inside an inline object and still stays on that line, so
  // the inline style reaches down to it. An empty array is closed at once, and the outermost
  // object ends with a newline.
  const auto text = Json([](JsonWriter &json) {
    json.BeginObject();
    json.Key("a");
    json.Int(-1);
    json.Key("list");
    json.BeginArray();
    json.BeginObject(JsonWriter::Style::Inline);
    json.Key("x");
    json.Int(1);
    json.Key("y");
    json.BeginArray();
    json.Int(2);
    json.Int(3);
    json.EndArray();
    json.EndObject();
    json.EndArray();
    json.Key("empty");
    json.BeginArray();
    json.EndArray();
    json.EndObject();
  });
  EXPECT_EQ(text, "{\n"
                  "  \"a\": -1,\n"
                  "  \"list\": [\n"
                  "    {\"x\": 1, \"y\": [2, 3]}\n"
                  "  ],\n"
                  "  \"empty\": []\n"
                  "}\n");
}

TEST(Kardump, PrintsBothReadersResultsForASongAndExitsZero) {
  TempDir dir;
  const auto path =
      dir.Write("song.kar",
                MidiBuilder()
                    .Division(96)
                    .AddTrack(Track().Tempo(0, 600000).Tempo(96, 500000).End())
                    .AddTrack(Track()
                                  .Text(0, "@KMIDI KARAOKE FILE")
                                  .Text(0, "@IBy \"us\"")
                                  .End())
                    .AddTrack(Track()
                                  .Text(0, "@TCaf\xE9")
                                  .Text(10, "\\Hel")
                                  .Text(5, "lo")
                                  .End())
                    .Build());
  const auto run = RunKardump(Quoted(path));
  EXPECT_EQ(run.status, 0);
  // Times in a track are deltas: 10 and then 5 put the syllables at ticks 10 and 15. Blank
  // syllables stand at both ends, the last at 111, which is 15 plus the division of 96. The
  // leading backslash is dropped from the text and goes with kind 2.
  EXPECT_EQ(
      run.out,
      "{\n"
      "  \"info\": {\n"
      "    \"outcome\": \"read\",\n"
      "    \"fileInfo\": \"By \\\"us\\\"\\r\\n\",\n"
      "    \"songInfo\": \"Caf\xC3\xA9\\r\\n\"\n"
      "  },\n"
      "  \"song\": {\n"
      "    \"outcome\": \"read\",\n"
      "    \"division\": 96,\n"
      "    \"tempoMap\": [\n"
      "      {\"usPerQuarter\": 600000, \"tick\": 0},\n"
      "      {\"usPerQuarter\": 500000, \"tick\": 96}\n"
      "    ],\n"
      "    \"syllables\": [\n"
      "      {\"index\": 0, \"kind\": 0, \"tick\": 0, \"text\": \"     \"},\n"
      "      {\"index\": 1, \"kind\": 2, \"tick\": 10, \"text\": \"Hel\"},\n"
      "      {\"index\": 2, \"kind\": 0, \"tick\": 15, \"text\": \"lo\"},\n"
      "      {\"index\": 3, \"kind\": 0, \"tick\": 111, \"text\": \"     \"}\n"
      "    ]\n"
      "  }\n"
      "}\n");
}

TEST(Kardump, LeavesOutWhatARefusingReaderDidNotReachAndExitsOne) {
  TempDir dir;
  // Tracks count from 0, so two of them leave track 2 missing. Track 1 has been read by then,
  // which is why fileInfo is printed but songInfo and the syllables are not. The file sets no
  // tempo, so the map holds MIDI's default of 500000 microseconds per quarter note.
  const auto path =
      dir.Write("two.kar", MidiBuilder()
                               .Division(480)
                               .AddTrack(Track().End())
                               .AddTrack(Track().Text(0, "@Iinfo").End())
                               .Build());
  const auto run = RunKardump(Quoted(path));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "{\n"
                     "  \"info\": {\n"
                     "    \"outcome\": \"refused\",\n"
                     "    \"message\": \"Missing MIDI Track 2 in " +
                         path +
                         ".  It is not a valid Karaoke file.\",\n"
                         "    \"fileInfo\": \"info\\r\\n\"\n"
                         "  },\n"
                         "  \"song\": {\n"
                         "    \"outcome\": \"refused\",\n"
                         "    \"message\": \"Missing MIDI Track 2 in " +
                         path +
                         ".  It is not a valid KAR file.\",\n"
                         "    \"division\": 480,\n"
                         "    \"tempoMap\": [\n"
                         "      {\"usPerQuarter\": 500000, \"tick\": 0}\n"
                         "    ]\n"
                         "  }\n"
                         "}\n");
}

TEST(Kardump, ReportsAnErrorWithoutOutputsAndExitsTwo) {
  TempDir dir;
  const auto missing = (dir.Path() / "missing.kar").string();
  const auto run = RunKardump(Quoted(missing));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("\"info\": {\n    \"outcome\": \"error\",\n    "
                         "\"message\": \"Cannot read "),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("fileInfo"), std::string::npos);
  EXPECT_EQ(run.out.find("\"division\""), std::string::npos);

  // 0xE728 is 59176, above 32767, the most that a std::int16_t division can hold; in a MIDI file
  // the set top bit marks SMPTE time instead of ticks per quarter note.
  const auto timeCode =
      dir.Write("smpte.kar",
                MidiBuilder().Division(0xE728).AddTrack(Track().End()).Build());
  const auto overflow = RunKardump(Quoted(timeCode));
  EXPECT_EQ(overflow.status, 2);
  EXPECT_NE(overflow.out.find("\"song\": {\n    \"outcome\": \"error\""),
            std::string::npos)
      << overflow.out;
  EXPECT_EQ(overflow.out.find("\"division\""), std::string::npos);
}

// A pipe named as the song would hold kardump in open() for good: it is a
// file that cannot be read, told at once.
TEST(Kardump, TellsAPipeAsAFileThatCannotBeRead) {
  TempDir dir;
  const auto fifo = (dir.Path() / "song.kar").string();
  // Without the pipe the file would just be missing, which also exits with 2, so the test stops
  // here if it cannot be made.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto run = RunKardump(Quoted(fifo));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("Cannot read " + fifo + ": not a regular file"),
            std::string::npos)
      << run.out;
}

TEST(Kardump, ExitsTwoOnACommandLineItDoesNotUnderstand) {
  struct Case {
    const char *args;
    int status;
  };
  const Case cases[] = {
      {"", 2}, {"a.kar b.kar", 2}, {"--frobnicate a.kar", 2}, {"--help", 0}};
  for (const auto &c : cases) {
    const auto run = RunKardump(c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    // --help may print; a command line that is refused must leave run.out empty.
    if (c.status != 0) {
      EXPECT_EQ(run.out, "") << c.args;
    }
  }
}

TEST(KardumpOnTheCorpus, ExitsWithTheSongReadersOutcomeForEveryFile) {
  CANTALO_REQUIRE_CORPUS();
  for (const auto &file : cantalo::testing::CorpusFiles()) {
    cantalo::testing::RecordingMessageBox messages;
    SyllableArray syllables;
    std::int16_t division = 0;
    TempoMap tempoMap;
    const auto result =
        ReadSong(file.string(), syllables, division, tempoMap, messages);
    const auto run = RunKardump(Quoted(file.string()));
    EXPECT_EQ(run.status, ExitStatus(result)) << file;
    EXPECT_TRUE(run.out.starts_with("{\n  \"info\": {")) << file;
    EXPECT_TRUE(run.out.ends_with("\n}\n")) << file;
    if (result.Ok()) {
      // Finding the entry of the last index, which Upper gives, shows that the list was written to
      // its end. The comma after the number keeps index 1 from matching index 12.
      const std::string last =
          "{\"index\": " + std::to_string(syllables.Upper()) + ", ";
      EXPECT_NE(run.out.find(last), std::string::npos) << file;
    }
  }
}

} // namespace
} // namespace cantalo::kardump
