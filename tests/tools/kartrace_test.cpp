/*
 * Runs kartrace on a two-line song with a script of commands and checks the trace it prints, one
 * JSON object for each step. A trace starts with a load line and, if the song is read, a resize
 * line, both numbered 0; the script's commands follow under their own line numbers. Each such line
 * tells what went to the device, what was drawn and the state afterwards, so state carries over
 * from one expected line to the next. The last tests compare the README's example with a real run
 * and call ReadScript directly.
 */
#include "script.h"

#include "support/tempdir.h"
#include "testkit/midibuilder.h"

#include "runkartrace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace cantalo::kartrace {
namespace {

using cantalo::testing::KaraokeFile;
using cantalo::testing::KaraokeSong;
using cantalo::testing::TempDir;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// "Twinkle" / "Little", a beat (4 song-pointer units) apart. On a surface of
// 10-pixel characters and 10-pixel lines the indent is 50, the top margin
// 20 and the ball's radius 5.
std::string WriteSong(const TempDir &dir) {
  // The syllables start at ticks 0, 480, 960 and 1440. With 4 song-pointer units to 480 ticks
  // these are the positions 0, 4, 8 and 12, so position 2 in a script is half way to the second
  // syllable.
  KaraokeSong song;
  song.lyrics = {{0, "\\Twin"}, {480, "kle "}, {480, "/Lit"}, {480, "tle"}};
  return dir.Write("song.kar", KaraokeFile(song));
}

// Ends in a space so that further arguments can follow directly. Being a plain pointer, it needs a
// std::string on the other side of each +.
constexpr const char *kLayout = "--layout 400,200,10,10 ";

// The state member of a line, for the lines that differ only there.
std::string State(int syllableIndex, int lineIndex, int bar, bool pending,
                  int interval, int mode, double x, double y,
                  const std::string &ball, const std::string &label,
                  const std::string &page) {
  // The members stand in the order of the trace, since whole lines are compared. The tempo index
  // is fixed at 1, and the two closing braces end the state and the line around it.
  std::ostringstream out;
  out << "\"state\": {\"syllableIndex\": " << syllableIndex
      << ", \"lineIndex\": " << lineIndex
      << ", \"tempoIndex\": 1, \"bar\": " << bar
      << ", \"relayoutPending\": " << (pending ? "true" : "false")
      << ", \"updateInterval\": " << interval << ", \"mode\": " << mode
      << ", \"currentX\": " << x << ", \"currentY\": " << y
      << ", \"ball\": " << ball << ", \"label\": \"" << label
      << "\", \"pageText\": \"" << page << "\"}}";
  return out.str();
}

TEST(Kartrace, TracesTheLoadTheFirstShowingAndEachCommand) {
  TempDir dir;
  const std::string path = WriteSong(dir);
  // Seven commands are traced; the blank line and the comment are not. The first tick shows
  // 'Twin': 4 characters of 10 pixels from the indent at 50 make the box 50 to 90, and the ball
  // lands on its middle, 70. 'kle ' covers 90 to 130 with its middle at 110, so the second tick,
  // half way, puts the ball at 90.
  const auto run = RunKartrace(dir, kLayout + ("'" + path + "'"),
                               "play\n"
                               "clock 1000\n"
                               "\n"
                               "# the first syllable is due at once\n"
                               "tick\n"
                               "position 2\n"
                               "clock 1250\n"
                               "tick\n"
                               "pause\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // An ASSERT, because the checks below index the lines and must not run past the end.
  ASSERT_EQ(run.lines.size(), 9u);
  // The ball at rest, before the first syllable and again after the pause: x is half the indent of
  // 50, and y is the top margin of 20 less the radius of 5.
  const std::string rest = "{\"timeMark\": 0, \"radius\": 5, \"anchorX\": 25, "
                           "\"x\": 25, \"y\": 15}";
  // Five spaces of 10 pixels make the indent of 50. The line break is the two characters backslash
  // and r, as JSON writes it.
  const std::string page = "     Twinkle\\r     Little";
  // A circle in this colour wipes the ball from its old place before the new one is drawn in
  // colour 0; the order matters where the two overlap.
  const std::string back = "-2147483633"; // the button face, 0x8000000F
  EXPECT_EQ(run.lines[0],
            "{\"line\": 0, \"command\": \"load\", \"background\": \"none\", "
            "\"device\": [\"DeviceType=Sequencer\", \"TimeFormat=16385\", "
            "\"FileName=" +
                path +
                "\", \"UpdateInterval=0\", "
                "\"Command=Open\"], \"ops\": [], " +
                State(-1, 0, 0, false, 0, 525, 0, 0, rest, "", ""));
  EXPECT_EQ(run.lines[1],
            "{\"line\": 0, \"command\": \"resize\", \"device\": [], "
            "\"ops\": [], " +
                State(-1, 0, 0, true, 0, 525, 0, 0, rest, "Twinkle\\rLittle",
                      "Twinkle\\rLittle"));
  // Play after the first showing wraps anew and seeks to 0.
  EXPECT_EQ(run.lines[2],
            "{\"line\": 1, \"command\": \"play\", \"delivered\": true, "
            "\"device\": [\"From=0\", \"UpdateInterval=1\"], \"ops\": "
            "[{\"op\": \"cls\"}, {\"op\": \"print\", \"x\": 0, \"y\": 20, "
            "\"text\": \"" +
                page + "\"}], " +
                State(-1, 0, 0, false, 1, 526, 50, 30, rest, "", page));
  // Moving the clock neither draws nor changes the state, which is the same as after play; the
  // tick that follows acts on the new time.
  EXPECT_EQ(run.lines[3],
            "{\"line\": 2, \"command\": \"clock\", \"device\": [], \"ops\": "
            "[], " +
                State(-1, 0, 0, false, 1, 526, 50, 30, rest, "", page));
  // Script line 5, after a blank line and a comment.
  EXPECT_EQ(
      run.lines[4],
      "{\"line\": 5, \"command\": \"tick\", \"delivered\": true, "
      "\"device\": [], \"ops\": [{\"op\": \"cls\"}, {\"op\": \"print\", "
      "\"x\": 0, \"y\": 20, \"text\": \"" +
          page +
          "\"}, {\"op\": "
          "\"box\", \"x1\": 50, \"y1\": 20, \"x2\": 90, \"y2\": 30, "
          "\"colour\": 65535}, {\"op\": \"print\", \"x\": 50, \"y\": 20, "
          "\"text\": \"Twin\"}, {\"op\": \"circle\", \"x\": 25, \"y\": 15, "
          "\"r\": 5, \"colour\": " +
          back + ", \"fill\": " + back +
          "}, "
          "{\"op\": \"circle\", \"x\": 70, \"y\": 14, \"r\": 5, \"colour\": "
          "0, \"fill\": 0}], " +
          State(2, 1, 1, false, 1, 526, 90, 20,
                "{\"timeMark\": 1000, \"radius\": 5, \"anchorX\": 70, "
                "\"x\": 70, \"y\": 14}",
                "", page));
  // The position and the clock agree on the half way point: 2 of the 4 units, and 1250 against the
  // time mark of 1000, which is half of a 500 ms beat.
  EXPECT_THAT(run.lines[5],
              HasSubstr("\"line\": 6, \"command\": \"position\""));
  EXPECT_THAT(run.lines[6], HasSubstr("\"line\": 7, \"command\": \"clock\""));
  // Half way through the gap: only the ball, at its highest.
  EXPECT_EQ(
      run.lines[7],
      "{\"line\": 8, \"command\": \"tick\", \"delivered\": true, "
      "\"device\": [], \"ops\": [{\"op\": \"circle\", \"x\": 70, \"y\": "
      "14, \"r\": 5, \"colour\": " +
          back + ", \"fill\": " + back +
          "}, "
          "{\"op\": \"circle\", \"x\": 90, \"y\": 5, \"r\": 5, \"colour\": "
          "0, \"fill\": 0}], " +
          State(2, 1, 2, false, 1, 526, 90, 20,
                "{\"timeMark\": 1000, \"radius\": 5, \"anchorX\": 70, "
                "\"x\": 90, \"y\": 5}",
                "", page));
  // Pause with the bar on the next syllable: a seek two back, to 0, twice.
  EXPECT_EQ(run.lines[8],
            "{\"line\": 9, \"command\": \"pause\", \"delivered\": true, "
            "\"device\": [\"UpdateInterval=0\", \"Command=Stop\", "
            "\"UpdateInterval=0\", \"From=0\", \"From=0\"], \"ops\": [{\"op\": "
            "\"cls\"}, {\"op\": \"print\", \"x\": 0, \"y\": 20, \"text\": \"" +
                page +
                "\"}, {\"op\": \"cls\"}, {\"op\": \"print\", \"x\": 0, "
                "\"y\": 20, \"text\": \"" +
                page + "\"}], " +
                State(-1, 0, 0, false, 0, 525, 50, 30, rest, "", page));
}

TEST(Kartrace, TicksOnlyWhileTheyRunAndButtonsOnlyWhereEnabled) {
  TempDir dir;
  const auto run =
      RunKartrace(dir,
                  kLayout +
                      std::string("--option Ball=False --option "
                                  "NumLines=1 '") +
                      WriteSong(dir) + "'",
                  "tick\npause\nplay\nplay\nend\nplay\nclick 99\nresize 300 "
                  "100.5\n");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.lines.size(), 10u);
  // No update interval has been set before the first play, so this tick reaches nothing. The pause
  // after it is dropped as well, since nothing is playing.
  EXPECT_THAT(run.lines[2], HasSubstr("\"command\": \"tick\", \"delivered\": "
                                      "false, \"device\": [], \"ops\": []"));
  EXPECT_THAT(run.lines[3], HasSubstr("\"command\": \"pause\", \"delivered\": "
                                      "false, \"device\": [], \"ops\": []"));
  EXPECT_THAT(run.lines[4], HasSubstr("\"delivered\": true"));
  // Play is disabled while the song plays, so the second one sends nothing to the device.
  EXPECT_THAT(run.lines[5], HasSubstr("\"command\": \"play\", \"delivered\": "
                                      "false, \"device\": []"));
  // The mode is 525 at rest and 526 while playing, so the end command stops the song as a pause
  // does.
  EXPECT_THAT(run.lines[6], HasSubstr("\"mode\": 525"));
  // After the end a play delivers its request, and the ticks are asked for.
  EXPECT_THAT(run.lines[7], HasSubstr("\"delivered\": true, \"device\": "
                                      "[\"UpdateInterval=1\"]"));
  // The bar holds 99 at N + 1 = 5; one line to a page.
  EXPECT_THAT(run.lines[8], HasSubstr("\"ops\": [{\"op\": \"cls\"}, {\"op\": "
                                      "\"print\", \"x\": 0, \"y\": 20, "
                                      "\"text\": \"     Little\"}]"));
  // The song has N = 4 syllables. A click far beyond them is no error: the value is held at 5, and
  // the page shown is that of the last line.
  EXPECT_THAT(run.lines[8], HasSubstr("\"syllableIndex\": 6"));
  EXPECT_THAT(run.lines[8], HasSubstr("\"bar\": 5"));
  EXPECT_THAT(run.lines[9], HasSubstr("\"command\": \"resize\""));
  // As with the resize at the start, a new size is only noted here; the fraction in 100.5 is
  // accepted.
  EXPECT_THAT(run.lines[9], HasSubstr("\"relayoutPending\": true"));
}

TEST(Kartrace, UsesTheGivenBackgroundPicture) {
  TempDir dir;
  const auto run = RunKartrace(
      dir,
      kLayout +
          std::string("--option Bitmap=True --option FileName=bg.bmp "
                      "--picture 2540,1270 '") +
          WriteSong(dir) + "'",
      "");
  ASSERT_EQ(run.status, 0) << run.err;
  // The picture file itself is never written: --picture alone stands in for it. Without that
  // option, as in the second run, the background is dropped, but the song is still traced and the
  // status stays 0.
  EXPECT_THAT(run.lines[0], HasSubstr("\"background\": \"loaded\""));

  const auto missing = RunKartrace(
      dir,
      kLayout + std::string("--option Bitmap=True --option FileName=bg.bmp '") +
          WriteSong(dir) + "'",
      "");
  ASSERT_EQ(missing.status, 0);
  EXPECT_THAT(missing.lines[0], HasSubstr("\"background\": \"dropped\""));
}

TEST(Kartrace, AnOptionThatDoesNotConvertKeepsItsDefaultAndIsListed) {
  TempDir dir;
  const auto run = RunKartrace(
      dir,
      kLayout + std::string("--option NumLines=many '") + WriteSong(dir) + "'",
      "");
  ASSERT_EQ(run.status, 0) << run.err;
  // A bad value for a known option is reported in the load line and the run goes on, whereas an
  // unknown option name ends it with status 2. The optionFailures member is absent when there are
  // none, as the first test's load line shows.
  EXPECT_THAT(run.lines[0],
              HasSubstr("\"command\": \"load\", \"optionFailures\": "
                        "[\"NumLines\"], "));
  // Auto, the default: the whole song on the page.
  EXPECT_THAT(run.lines[1], HasSubstr("\"label\": \"Twinkle\\rLittle\""));
}

TEST(Kartrace, ARefusedSongGivesOnlyTheLoadLine) {
  TempDir dir;
  KaraokeSong song; // no lyrics
  const auto path = dir.Write("empty.kar", KaraokeFile(song));
  // The script's tick must leave no line: after a refused load there is no state to run it on.
  const auto run = RunKartrace(dir, kLayout + ("'" + path + "'"), "tick\n");
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_THAT(run.lines[0],
              HasSubstr("{\"line\": 0, \"command\": \"load\", \"message\": "));
  EXPECT_THAT(run.lines[0], ::testing::Not(HasSubstr("\"state\"")));
}

TEST(Kartrace, ReportsBadInputBeforeRunningAnything) {
  // One bad input; the name tells the cases apart in a failure message.
  struct Case {
    const char *name;
    std::string args;
    std::string script;
    std::string named; // what standard error names
  };
  TempDir dir;
  const std::string song = "'" + WriteSong(dir) + "'";
  const Case cases[] = {
      {"unknown command", kLayout + song, "play\njump 3\n", "line 2"},
      {"missing argument", kLayout + song, "click\n", "line 1"},
      {"not a number", kLayout + song, "tick\n\nposition x\n", "line 3"},
      {"extra argument", kLayout + song, "tick 1\n", "line 1"},
      {"negative size", kLayout + song, "resize -1 10\n", "line 1"},
      {"unknown key", kLayout + std::string("--option Colour=3 ") + song, "",
       "Colour"},
      {"no layout", song, "", "--layout"},
      {"bad picture", kLayout + std::string("--picture 10 ") + song, "",
       "--picture"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = RunKartrace(dir, c.args, c.script);
    EXPECT_EQ(run.status, 2);
    // In the first case 'play' is valid and comes before the bad line, yet it leaves no trace: the
    // whole script is checked before the song is loaded.
    EXPECT_THAT(run.lines, IsEmpty());
    EXPECT_THAT(run.err, HasSubstr(c.named));
  }
}

// Ties the README to the program: a change to the trace format, or to the demo song, needs the
// example there updated as well.
TEST(Kartrace, TheReadmesTraceOfTheDemoSongIsWhatItPrints) {
  std::ifstream readme(std::string(CANTALO_SOURCE_DIR) +
                       "/tools/kartrace/README.md");
  ASSERT_TRUE(readme) << "no README";
  std::vector<std::string> lines;
  for (std::string line; std::getline(readme, line);) {
    lines.push_back(line);
  }
  // The example: "$ cat script", the script, "$ kartrace ARGS < script",
  // the trace; each indented by four spaces.
  const std::string indent = "    ";
  auto at = std::find(lines.begin(), lines.end(), indent + "$ cat script");
  ASSERT_NE(at, lines.end());
  std::string script;
  // rfind with position 0 tests for a prefix. Script lines in the README must keep their indent,
  // even empty ones, because substr throws on a line shorter than four characters.
  for (++at; at != lines.end() && at->rfind(indent + "$ kartrace ", 0) != 0;
       ++at) {
    script += at->substr(indent.size()) + "\n";
  }
  ASSERT_NE(at, lines.end());
  const std::string prefix = indent + "$ kartrace ";
  const std::string suffix = " < script";
  ASSERT_TRUE(at->ends_with(suffix)) << *at;
  // What is left between prefix and suffix. For '    $ kartrace A < script' that is 25 - 15 - 9 =
  // 1 character, 'A'. The ASSERT above ensures that the subtraction cannot wrap around.
  const std::string args =
      at->substr(prefix.size(), at->size() - prefix.size() - suffix.size());
  std::vector<std::string> expected;
  // The trace ends at the first line without the indent, so a blank line in the README closes it.
  for (++at; at != lines.end() && at->rfind(indent, 0) == 0; ++at) {
    expected.push_back(at->substr(indent.size()));
  }
  ASSERT_GE(expected.size(), 3u); // load, resize and a command at least
  TempDir dir;
  const auto run = RunKartrace(dir, args, script, CANTALO_SOURCE_DIR);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.lines, expected);
}

TEST(KartraceScript, ReadsCommandsAndSkipsBlankAndCommentLines) {
  std::istringstream in("  # set up\nclock 5\n\n  resize 10.5 20\ndrag -3\r\n");
  std::string error;
  const auto script = ReadScript(in, error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->size(), 3u);
  EXPECT_EQ((*script)[0].kind, Command::Kind::Clock);
  EXPECT_EQ((*script)[0].line, 2);
  EXPECT_EQ((*script)[0].value, 5);
  EXPECT_EQ((*script)[1].kind, Command::Kind::Resize);
  EXPECT_EQ((*script)[1].width, 10.5);
  EXPECT_EQ((*script)[1].height, 20);
  EXPECT_EQ((*script)[2].kind, Command::Kind::Drag);
  EXPECT_EQ((*script)[2].value, -3);
  EXPECT_EQ((*script)[2].line, 5);
}

} // namespace
} // namespace cantalo::kartrace
