/*
 * Checks what SongLibrary does with the file it is asked to open: a good one is kept, an unusable
 * one is renamed and replaced by a new library, and a path that cannot be opened is reported. The
 * tests prepare the bytes at the path, open a library on them, then compare setAside with the
 * files on disk. Where a new library is expected, a song is put in and searched for to show that
 * it works.
 */
#include "library/songlibrary.h"
#include "librarysongs.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace cantalo {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The path is made from the title, so different titles give different songs. A failed ASSERT
// leaves only this helper; the calling test runs on.
void PutSong(SongLibrary &library, const std::string &title) {
  SongRecord record;
  record.path = "/songs/" + title + ".kar";
  record.title = title;
  ASSERT_TRUE(library.Put(record).Ok());
}

TEST(LibraryDatabase, KeepsItsSongsAcrossOpenings) {
  TempDir dir;
  const std::string path = (dir.Path() / "library.sqlite").string();
  {
    SongLibrary library;
    ASSERT_TRUE(library.Open(path).status.Ok());
    PutSong(library, "Kept");
  }
  SongLibrary library;
  const LibraryOpening opening = library.Open(path);
  ASSERT_TRUE(opening.status.Ok());
  EXPECT_TRUE(opening.setAside.empty());
  std::vector<SearchHit> hits;
  ASSERT_TRUE(library.Search("kept", 10, hits).Ok());
  EXPECT_EQ(hits.size(), 1u);
}

TEST(LibraryDatabase, SetsADamagedFileAsideAndBuildsANewOne) {
  struct Case {
    const char *what;
    std::string bytes;
  };
  // A file that is not a database, a database cut short in the middle, and
  // a database of another version.
  std::string cut;
  {
    TempDir source;
    const std::string path = (source.Path() / "full.sqlite").string();
    {
      SongLibrary library;
      ASSERT_TRUE(library.Open(path).status.Ok());
      // Enough songs to take the file past its first 4096 bytes; otherwise the loop below would
      // change nothing.
      for (int i = 0; i < 200; ++i) {
        PutSong(library, "Song number " + std::to_string(i));
      }
      // Moves what is still in the write-ahead log into the main file, since only that file is
      // read below.
      ASSERT_TRUE(library.Db().Execute("PRAGMA wal_checkpoint(TRUNCATE)").Ok());
    }
    std::ifstream in(path, std::ios::binary);
    cut.assign(std::istreambuf_iterator<char>(in), {});
    // The header stays; pages after the first are overwritten.
    for (std::size_t i = 4096; i < cut.size(); i += 7) {
      // Changes one byte in seven, at 4096, 4103 and so on, to the low byte of i * 31 (0, then
      // 217). The length stays the same, and so does the damage from run to run.
      cut[i] = static_cast<char>(i * 31);
    }
  }
  std::string otherVersion;
  {
    TempDir source;
    const std::string path = (source.Path() / "other.sqlite").string();
    {
      sql::Database db;
      ASSERT_TRUE(db.Open(path).Ok());
      // A valid database apart from its version number, so the version alone must be enough to set
      // it aside.
      ASSERT_TRUE(db.Execute("PRAGMA user_version = 99").Ok());
    }
    std::ifstream in(path, std::ios::binary);
    otherVersion.assign(std::istreambuf_iterator<char>(in), {});
  }
  const Case cases[] = {
      {"not a database", std::string(5000, 'x')},
      {"overwritten pages", cut},
      {"another version", otherVersion},
  };
  for (const Case &c : cases) {
    // A new folder for each case, so the suffix is -1 every time.
    TempDir dir;
    const std::string path = (dir.Path() / "library.sqlite").string();
    testing::WriteFile(path, c.bytes);
    SongLibrary library;
    const LibraryOpening opening = library.Open(path);
    ASSERT_TRUE(opening.status.Ok()) << c.what << ": " << opening.status.message;
    EXPECT_EQ(opening.setAside, path + ".damaged-1") << c.what;
    EXPECT_TRUE(fs::exists(opening.setAside)) << c.what;
    EXPECT_NE(LibrarySetAsideMessage(opening).find(opening.setAside),
              std::string::npos);
    PutSong(library, "Fresh");
    std::vector<SearchHit> hits;
    ASSERT_TRUE(library.Search("fresh", 10, hits).Ok()) << c.what;
    EXPECT_EQ(hits.size(), 1u) << c.what;
  }
}

TEST(LibraryDatabase, SetsASecondDamagedFileBesideTheFirst) {
  TempDir dir;
  const std::string path = (dir.Path() / "library.sqlite").string();
  for (const char *expected : {".damaged-1", ".damaged-2"}) {
    // The second pass overwrites the library the first one built, while .damaged-1 is still in the
    // folder. The next name must therefore be .damaged-2, and the earlier file is not replaced.
    testing::WriteFile(path, std::string(5000, 'y'));
    SongLibrary library;
    const LibraryOpening opening = library.Open(path);
    ASSERT_TRUE(opening.status.Ok());
    EXPECT_EQ(opening.setAside, path + expected);
  }
}

TEST(LibraryDatabase, OpenExistingNeverSetsADamagedFileAside) {
  TempDir dir;
  const std::string path = (dir.Path() / "library.sqlite").string();
  testing::WriteFile(path, std::string(5000, 'z'));
  SongLibrary library;
  const sql::Status status = library.OpenExisting(path);
  EXPECT_FALSE(status.Ok());
  // The caller learns of the damage from this flag; the file stays where it is.
  EXPECT_TRUE(status.damaged);
  EXPECT_FALSE(fs::exists(path + ".damaged-1"));
}

TEST(LibraryDatabase, ReportsAFolderItCannotWriteIn) {
  TempDir dir;
  SongLibrary library;
  const LibraryOpening opening =
      library.Open((dir.Path() / "missing" / "library.sqlite").string());
  EXPECT_FALSE(opening.status.Ok());
  EXPECT_TRUE(opening.setAside.empty());
}

} // namespace
} // namespace cantalo
