/*
 * Scans real folder trees on disk into a song library and checks the scan's counts, the stored
 * records and what a search then finds. The fixture gives each test its own temporary folder with
 * the database beside the songs folder, so a scan does not walk over the database. Tests write
 * song files, scan, then look at the library through Titles and Stored. Disk and library carry
 * over between the scans of one test, so the order of writes and scans decides the expected
 * counts.
 */
#include "library/libraryscan.h"
#include "library/songlibrary.h"
#include "librarysongs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace cantalo {
namespace {

namespace fs = std::filesystem;
using testing::LibrarySong;
using testing::TempDir;
using testing::WriteSong;

class LibraryScanTest : public ::testing::Test {
protected:
  void SetUp() override {
    const LibraryOpening opening =
        library.Open((dir.Path() / "library.sqlite").string());
    ASSERT_TRUE(opening.status.Ok()) << opening.status.message;
    songs = dir.Path() / "songs";
    fs::create_directories(songs);
  }

  // Gives the counts of this one scan, from a fresh ScanCounts. The check is an EXPECT because
  // gtest's ASSERT macros return without a value and do not compile in a function that gives one.
  ScanCounts Scan() {
    ScanRequest request;
    request.folders = {songs.string()};
    request.readers = 2;
    ScanCounts counts;
    const sql::Status status = ScanFolders(library, request, counts);
    EXPECT_TRUE(status.Ok()) << status.message;
    return counts;
  }

  std::vector<std::string> Titles(const std::string &words) {
    std::vector<SearchHit> hits;
    const sql::Status status = library.Search(words, 100, hits);
    EXPECT_TRUE(status.Ok()) << status.message;
    std::vector<std::string> titles;
    for (const SearchHit &hit : hits) {
      titles.push_back(hit.title);
    }
    return titles;
  }

  std::optional<SongRecord> Stored(const fs::path &path) {
    std::optional<SongRecord> record;
    EXPECT_TRUE(library.Find(path.string(), record).Ok());
    return record;
  }

  TempDir dir;
  SongLibrary library;
  fs::path songs;
};

TEST_F(LibraryScanTest, ReadsANestedTreeWithLinksLoopsAndDamagedSongs) {
  WriteSong(songs / "a" / "b" / "c" / "deep.kar",
            LibrarySong("Deep Song", "Someone", {"down", "here"}));
  WriteSong(songs / "a" / "Upper.KAR",
            LibrarySong("Upper Case Ending", "", {"loud"}));
  WriteSong(songs / "a" / "plain.mid", LibrarySong("Not Taken", "", {"x"}));
  WriteSong(songs / "notes.txt", testing::ToBytes("not a song"));
  WriteSong(songs / "refused.kar", testing::SongWithoutLyrics());
  WriteSong(songs / "cut.kar", testing::CutSong());
  // A file past the largest song file the readers take cannot be read.
  {
    std::ofstream big(songs / "huge.kar");
  }
  fs::resize_file(songs / "huge.kar", 17 * 1024 * 1024);
  // A link back up the tree (a loop), a second way into a folder, a link to
  // a song and a link to nothing.
  fs::create_directory_symlink(songs / "a", songs / "a" / "b" / "c" / "loop");
  fs::create_directory_symlink(songs / "a" / "b", songs / "shortcut");
  fs::create_symlink(songs / "a" / "Upper.KAR", songs / "again.kar");
  fs::create_symlink(songs / "gone.kar", songs / "dangling.kar");
  // A folder that cannot be listed (a user other than root cannot).
  fs::create_directory(songs / "locked");
  WriteSong(songs / "locked" / "hidden.kar", LibrarySong("Hidden", "", {"h"}));
  // Taken away only after hidden.kar is written, since a user other than root could not write into
  // the folder afterwards.
  fs::permissions(songs / "locked", fs::perms::none);

  const ScanCounts counts = Scan();
  // Given back before the checks, because a failed ASSERT leaves the test at once and would leave
  // a folder that cannot be emptied.
  fs::permissions(songs / "locked", fs::perms::owner_all);

  // Root reads the folder in spite of its permissions, so hidden.kar joins deep.kar and Upper.KAR
  // and makes 3. again.kar leads to Upper.KAR and adds no song.
  const bool root = ::geteuid() == 0;
  EXPECT_EQ(counts.karaoke, root ? 3 : 2);
  // These are refused.kar, cut.kar and huge.kar: a damaged song counts as refused too. The
  // dangling link adds nothing.
  EXPECT_EQ(counts.refused, 3);
  EXPECT_EQ(counts.songs, counts.karaoke + counts.refused);
  EXPECT_GE(counts.damaged, 1);
  EXPECT_EQ(counts.foldersSeenAgain, 2);
  if (!root) {
    EXPECT_EQ(counts.unreadableFolders, 1);
  }
  // Exactly one hit, although deep.kar can also be reached through loop and shortcut.
  EXPECT_EQ(Titles("deep"), std::vector<std::string>{"Deep Song"});
  EXPECT_EQ(Titles("upper"), std::vector<std::string>{"Upper Case Ending"});
  EXPECT_TRUE(Titles("taken").empty());

  const std::optional<SongRecord> huge = Stored(songs / "huge.kar");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->state, SongState::Damaged);
  EXPECT_FALSE(huge->problem.empty());
  const std::optional<SongRecord> refused = Stored(songs / "refused.kar");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->state, SongState::Refused);
  EXPECT_EQ(refused->title, "No words");
  const std::optional<SongRecord> deep =
      Stored(songs / "a" / "b" / "c" / "deep.kar");
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->state, SongState::Karaoke);
  EXPECT_EQ(deep->author, "Someone");
  EXPECT_EQ(deep->fileInfo, "A test song\r\n");
}

TEST_F(LibraryScanTest, TakesPlainMidiFilesWithTheOtherFormats) {
  WriteSong(songs / "plain.mid", LibrarySong("Plain Midi", "", {"x"}));
  WriteSong(songs / "plain.midi", LibrarySong("Plain Midi Two", "", {"y"}));
  ScanRequest request;
  request.folders = {songs.string()};
  request.reading.otherFormats = true;
  ScanCounts counts;
  ASSERT_TRUE(ScanFolders(library, request, counts).Ok());
  EXPECT_EQ(counts.karaoke, 2);
}

TEST_F(LibraryScanTest, FindsASongByANameThatIsNotUtf8) {
  // "Café" in Windows-1252, with no title texts: the title is the name.
  WriteSong(songs / "Caf\xE9 del Mar.kar", LibrarySong("", "", {"la"}));
  const ScanCounts counts = Scan();
  EXPECT_EQ(counts.karaoke, 1);
  // The lone byte E9 is not valid UTF-8. The title holds it converted to C3 A9, and "cafe" finds
  // it because the search folds accents.
  EXPECT_EQ(Titles("cafe"), std::vector<std::string>{"Caf\xC3\xA9 del Mar"});
  std::vector<SearchHit> hits;
  ASSERT_TRUE(library.Search("mar", 10, hits).Ok());
  ASSERT_EQ(hits.size(), 1u);
  // The path keeps the file system's bytes, so the file can be opened.
  EXPECT_TRUE(fs::exists(hits[0].path));
  EXPECT_EQ(hits[0].path, (songs / "Caf\xE9 del Mar.kar").string());
}

TEST_F(LibraryScanTest, RescansReadOnlyWhatWasAddedChangedOrRemoved) {
  WriteSong(songs / "one.kar", LibrarySong("First", "", {"apple"}));
  WriteSong(songs / "sub" / "two.kar", LibrarySong("Second", "", {"pear"}));
  ScanCounts counts = Scan();
  EXPECT_EQ(counts.read, 2);

  // Nothing changed on disk, so both files are recognised without being read. karaoke still counts
  // them: it covers the songs found, not just those read.
  counts = Scan();
  EXPECT_EQ(counts.read, 0);
  EXPECT_EQ(counts.unchanged, 2);
  EXPECT_EQ(counts.karaoke, 2);

  WriteSong(songs / "sub" / "three.kar", LibrarySong("Third", "", {"plum"}));
  counts = Scan();
  EXPECT_EQ(counts.read, 1);
  EXPECT_EQ(counts.unchanged, 2);
  EXPECT_EQ(Titles("plum"), std::vector<std::string>{"Third"});

  // A change the size shows, and one only the time shows.
  WriteSong(songs / "one.kar", LibrarySong("First Again", "", {"cherry"}));
  // "pear" and "fig!" have four letters each, so the rewritten file keeps its size and only its
  // time can show the change. The old time is taken before the write and set 5 seconds on, so the
  // difference does not depend on how fast the test runs.
  const auto when = fs::last_write_time(songs / "sub" / "two.kar");
  WriteSong(songs / "sub" / "two.kar", LibrarySong("Second", "", {"fig!"}));
  fs::last_write_time(songs / "sub" / "two.kar",
                      when + std::chrono::seconds(5));
  counts = Scan();
  EXPECT_EQ(counts.read, 2);
  EXPECT_EQ(Titles("cherry"), std::vector<std::string>{"First Again"});
  EXPECT_TRUE(Titles("apple").empty());
  EXPECT_EQ(Titles("fig"), std::vector<std::string>{"Second"});

  fs::remove(songs / "sub" / "three.kar");
  counts = Scan();
  EXPECT_EQ(counts.removed, 1);
  EXPECT_EQ(counts.songs, 2);
  EXPECT_TRUE(Titles("plum").empty());
  EXPECT_FALSE(Stored(songs / "sub" / "three.kar"));
}

TEST_F(LibraryScanTest, ForgetsAFolderThatWasRemoved) {
  WriteSong(songs / "one.kar", LibrarySong("First", "", {"apple"}));
  ASSERT_TRUE(library.AddFolder(songs.string()).Ok());
  (void)Scan();
  // The file is still on disk; removing the folder from the library is enough to drop its songs
  // from the search.
  ASSERT_TRUE(library.RemoveFolder(songs.string()).Ok());
  std::vector<std::string> folders;
  ASSERT_TRUE(library.Folders(folders).Ok());
  EXPECT_TRUE(folders.empty());
  EXPECT_TRUE(Titles("first").empty());
}

TEST_F(LibraryScanTest, ReadsTheLengthAndTheLyrics) {
  // 8 quarter notes at 120 a minute after the last word: 4 s, plus one
  // word's half second.
  WriteSong(songs / "long.kar", LibrarySong("Long", "", {"one", "two"}, 8));
  (void)Scan();
  const std::optional<SongRecord> record = Stored(songs / "long.kar");
  ASSERT_TRUE(record);
  // The words start at ticks 0 and 480 and the closing word 8 * 480 later, at 4320: 9 beats of
  // half a second.
  EXPECT_NEAR(record->seconds, 4.5, 1e-9);
  EXPECT_EQ(Titles("two"), std::vector<std::string>{"Long"});
}

TEST_F(LibraryScanTest, StopsWhenAskedAndKeepsWhatItStored) {
  for (int i = 0; i < 10; ++i) {
    WriteSong(songs / ("song" + std::to_string(i) + ".kar"),
              LibrarySong("Song " + std::to_string(i), "", {"w"}));
  }
  std::atomic<bool> stop{true};
  ScanRequest request;
  request.folders = {songs.string()};
  request.stop = &stop;
  ScanCounts counts;
  // The flag is already up when the scan starts: nothing is read, and stopping is not an error.
  // The later scan reads all 10, so the stopped one did not mark them as known.
  ASSERT_TRUE(ScanFolders(library, request, counts).Ok());
  EXPECT_EQ(counts.read, 0);
  stop = false;
  EXPECT_EQ(Scan().read, 10);
}

TEST_F(LibraryScanTest, ReadsEverySongAgainWhenTheReadingChanges) {
  WriteSong(songs / "one.kar", LibrarySong("First", "", {"apple"}));
  EXPECT_EQ(Scan().read, 1);
  ScanRequest request;
  request.folders = {songs.string()};
  request.reading.encoding = TextEncoding::Windows1251;
  ScanCounts counts;
  ASSERT_TRUE(ScanFolders(library, request, counts).Ok());
  EXPECT_EQ(counts.read, 1);
  // The assignment empties counts and hands the same object on. Nothing is read now, as the scan
  // before used this same encoding.
  ASSERT_TRUE(ScanFolders(library, request, counts = {}).Ok());
  EXPECT_EQ(counts.read, 0);
}

TEST(LibrarySongFileName, TakesTheEndingsInAnyCase) {
  struct Case {
    const char *name;
    bool otherFormats;
    bool song;
  };
  // The last ending decides, so a.kar.txt is no song. There must be a name before it: .kar alone
  // is not taken, nor is kar without a dot.
  const Case cases[] = {
      {"a.kar", false, true},   {"a.KaR", false, true},
      {"a.mid", false, false},  {"a.mid", true, true},
      {"a.MIDI", true, true},   {".kar", false, false},
      {"a.kar.txt", false, false}, {"kar", false, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(IsSongFileName(c.name, c.otherFormats), c.song) << c.name;
  }
}

} // namespace
} // namespace cantalo
