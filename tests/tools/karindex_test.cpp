/*
 * Runs the karindex program on a small folder of songs and checks its counts, its search results
 * and its exit statuses. The fixture writes the songs but no library, so a test that searches for
 * songs has to run --add first. Status 2 stands for a command line that is refused, 1 for a
 * library that cannot be used.
 */
#include "librarysongs.h"
#include "runkardump.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace cantalo {
namespace {

namespace fs = std::filesystem;
using testing::LibrarySong;
using testing::TempDir;
using testing::WriteSong;

using ToolRun = kardump::Run;

ToolRun RunKarindex(const std::string &args) {
  return kardump::RunToolProgram(KARINDEX_PATH, args);
}

std::string Quoted(const fs::path &path) { return "'" + path.string() + "'"; }

class KarindexTest : public ::testing::Test {
protected:
  // Both readable songs hold 'Rain', one in the title and one in the author, which gives the
  // search test something to rank. The third has no lyrics and is there to be refused.
  void SetUp() override {
    songs = dir.Path() / "songs";
    WriteSong(songs / "rain.kar",
              LibrarySong("Rain All Day", "The Clouds", {"wet"}));
    WriteSong(songs / "sub" / "sun.kar",
              LibrarySong("Sunny", "Rain Makers", {"dry"}));
    WriteSong(songs / "sub" / "words.kar", testing::SongWithoutLyrics());
    // Already quoted, so tests append it to a command line as it stands; songs stays a plain path
    // and is quoted at each use.
    library = Quoted(dir.Path() / "library.sqlite");
  }

  TempDir dir;
  fs::path songs;
  std::string library;
};

TEST_F(KarindexTest, AddPrintsTheCountsAndARescanReadsNothingNew) {
  ToolRun run = RunKarindex("--library " + library + " --add " + Quoted(songs));
  EXPECT_EQ(run.status, 0);
  // The refused file counts as a song too: 3 = 2 + 1.
  EXPECT_NE(run.out.find("\"songs\": 3, \"karaoke\": 2, \"refused\": 1"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"read\": 3"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"seconds\": "), std::string::npos) << run.out;

  run = RunKarindex("--library " + library + " --add " + Quoted(songs));
  EXPECT_EQ(run.status, 0);
  // All three are unchanged, the refused one included, so a rescan does not read a refused file
  // again.
  EXPECT_NE(run.out.find("\"read\": 0, \"unchanged\": 3"), std::string::npos)
      << run.out;
}

TEST_F(KarindexTest, SearchPrintsOneObjectALineBestFirst) {
  ASSERT_EQ(
      RunKarindex("--library " + library + " --add " + Quoted(songs)).status,
      0);
  // 'rai' is the start of a word, not a whole one. It matches the title of rain.kar and the author
  // of sun.kar, and the title match comes first.
  const ToolRun run = RunKarindex("--library " + library + " --search rai");
  EXPECT_EQ(run.status, 0);
  const std::string first = "{\"path\": \"" + (songs / "rain.kar").string() +
                            "\", \"title\": \"Rain All Day\", \"author\": "
                            "\"The Clouds\", \"score\": ";
  const std::string second = "{\"path\": \"" +
                             (songs / "sub" / "sun.kar").string() +
                             "\", \"title\": \"Sunny\", \"author\": \"Rain "
                             "Makers\", \"score\": ";
  // Both expected strings stop before the score's value, so a change in the scoring breaks the
  // test only if it changes the order.
  ASSERT_EQ(run.out.rfind(first, 0), 0u) << run.out;
  const std::size_t line = run.out.find('\n');
  ASSERT_NE(line, std::string::npos);
  EXPECT_EQ(run.out.compare(line + 1, second.size(), second), 0) << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2);

  const ToolRun none = RunKarindex("--library " + library + " --search nothing");
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
  // The two words arrive as separate arguments. 'sun' begins the title Sunny and 'dry' is the word
  // given to that song; rain.kar has neither, hence one line.
  const ToolRun two = RunKarindex("--library " + library + " --search sun dry");
  EXPECT_EQ(std::count(two.out.begin(), two.out.end(), '\n'), 1);
}

TEST_F(KarindexTest, RefusesACommandLineItDoesNotUnderstand) {
  // The rules behind these cases: --library goes with exactly one of --add and --search, --limit
  // is a positive number and belongs to --search, and the folder to add must exist.
  const std::string cases[] = {
      "",
      "--add " + Quoted(songs),
      "--library " + library,
      "--library " + library + " --search",
      "--library " + library + " --add",
      "--library " + library + " --add " + Quoted(songs / "missing"),
      "--library " + library + " --add " + Quoted(songs) + " --search x",
      "--library " + library + " --search x --limit 0",
      "--library " + library + " --search x --limit many",
      "--library " + library + " --add " + Quoted(songs) + " --limit 3",
      "--library " + library + " --frobnicate",
      "--library " + library + " stray",
  };
  for (const std::string &args : cases) {
    EXPECT_EQ(RunKarindex(args).status, 2) << args;
  }
  EXPECT_EQ(RunKarindex("--help").status, 0);
}

TEST_F(KarindexTest, ReportsADamagedOrMissingLibraryAndLeavesItAlone) {
  const fs::path damaged = dir.Path() / "damaged.sqlite";
  // 5000 letters x are no SQLite database. Neither the search nor the add may replace the file or
  // move it aside, which the size and the missing '.damaged-1' file check afterwards.
  testing::WriteFile(damaged, std::string(5000, 'x'));
  EXPECT_EQ(RunKarindex("--library " + Quoted(damaged) + " --search x").status,
            1);
  EXPECT_EQ(RunKarindex("--library " + Quoted(damaged) + " --add " +
                        Quoted(songs))
                .status,
            1);
  EXPECT_EQ(fs::file_size(damaged), 5000u);
  EXPECT_FALSE(fs::exists(dir.Path() / "damaged.sqlite.damaged-1"));
  // A search does not take a missing library for an empty one, which would give status 0 and no
  // output; --add, in the tests above, starts a new one.
  EXPECT_EQ(RunKarindex("--library " + Quoted(dir.Path() / "none.sqlite") +
                        " --search x")
                .status,
            1);
}

} // namespace
} // namespace cantalo
