/*
 * Checks how the command line is split between options and a song file. Each test walks a table of
 * argument lists, builds an argv from each with the same helper and compares the answer. The
 * second also captures the printed text in a string stream.
 */
#include "app/commandline.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace cantalo {
namespace {

std::vector<const char *> Arguments(const std::vector<std::string> &given) {
  std::vector<const char *> argv{"cantalo"};
  for (const std::string &each : given) {
    // The pointers borrow the strings of `given`, so that vector has to outlive the result; here
    // it belongs to the case table.
    argv.push_back(each.c_str());
  }
  return argv;
}

TEST(SongArgument, IsTheFirstArgumentThatIsNoOption) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> song;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{"song.kar"}, "song.kar"},
      {{"/music/My Song.kar"}, "/music/My Song.kar"},
      // Options that are not the program's are left alone, as before.
      {{"-x", "--unknown", "song.kar"}, "song.kar"},
      {{"-x"}, std::nullopt},
      // Only the first file counts.
      {{"one.kar", "two.kar"}, "one.kar"},
      // After "--" a name may start with "-".
      {{"--", "-odd.kar"}, "-odd.kar"},
      {{"", "song.kar"}, "song.kar"},
  };
  for (const Case &c : cases) {
    const auto argv = Arguments(c.arguments);
    EXPECT_EQ(SongArgument(static_cast<int>(argv.size()), argv.data()), c.song)
        << (c.arguments.empty() ? "" : c.arguments.front());
  }
}

TEST(AnswerCommandLine, AnswersHelpAndVersionAndLeavesAFileToTheProgram) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<int> status;
    std::string starts;
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: cantalo [--help | --version | FILE]"},
      {{"song.kar", "--version"}, 0, "Cantalo "},
      {{"song.kar"}, std::nullopt, ""},
      // A file named "--help" after "--" is a file.
      {{"--", "--help"}, std::nullopt, ""},
  };
  for (const Case &c : cases) {
    std::ostringstream out;
    const auto argv = Arguments(c.arguments);
    EXPECT_EQ(
        AnswerCommandLine(static_cast<int>(argv.size()), argv.data(), out),
        c.status)
        << c.arguments.front();
    // rfind from position 0 can match only at the start, which makes this a prefix check; an empty
    // `starts` matches whatever was printed.
    EXPECT_EQ(out.str().rfind(c.starts, 0), 0u) << out.str();
  }
}

} // namespace
} // namespace cantalo
