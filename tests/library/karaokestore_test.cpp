#include "library/karaokestore.h"
#include "librarysongs.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace cantalo {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

class KaraokeStoreTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(Reopen().status.Ok()); }

  sql::Opening Reopen() {
    store = KaraokeStore();
    return store.Open(path);
  }

  TempDir dir;
  std::string path = (dir.Path() / "karaoke.sqlite").string();
  KaraokeStore store;
};

TEST_F(KaraokeStoreTest, QueueKeptAcrossARestartWithItsRotation) {
  SongQueue queue;
  queue.Add({"/songs/a.kar", "A song", "Someone", "Ann"});
  queue.Add({"/songs/b.kar", "B song", "", "Bob"});
  queue.Add({"/songs/c\xE9.kar", "C song", "", "Ann"});
  (void)queue.TakeNext();
  ASSERT_TRUE(store.SaveQueue(queue).Ok());
  ASSERT_TRUE(Reopen().status.Ok());

  SongQueue kept;
  ASSERT_TRUE(store.LoadQueue(kept).Ok());
  EXPECT_EQ(kept.Entries(), queue.Entries());
  EXPECT_EQ(kept.Rotation(), (std::vector<std::string>{"Bob", "Ann"}));
  // A new singer joins the kept rotation at the end of its round.
  kept.Add({"/songs/d.kar", "D song", "", "Cid"});
  EXPECT_EQ(kept.Entries()[1].singer, "Cid");
}

TEST_F(KaraokeStoreTest, QueueKeptWhenTheFileIsSetAside) {
  SongQueue queue;
  queue.Add({"/songs/a.kar", "A song", "", "Ann"});
  ASSERT_TRUE(store.SaveQueue(queue).Ok());
  store.Close();
  {
    // Written by another version: the file cannot be used as it is.
    sql::Database db;
    ASSERT_TRUE(db.Open(path).Ok());
    ASSERT_TRUE(db.Execute("PRAGMA user_version = 42").Ok());
  }
  const sql::Opening opening = Reopen();
  ASSERT_TRUE(opening.status.Ok()) << opening.status.message;
  EXPECT_EQ(opening.setAside, path + ".damaged-1");
  SongQueue kept;
  ASSERT_TRUE(store.LoadQueue(kept).Ok());
  EXPECT_EQ(kept.Entries(), queue.Entries());
}

TEST_F(KaraokeStoreTest, NotADatabaseIsSetAsideForANewOne) {
  store.Close();
  testing::WriteFile(path, std::string(4096, 'q'));
  const sql::Opening opening = Reopen();
  ASSERT_TRUE(opening.status.Ok());
  EXPECT_EQ(opening.setAside, path + ".damaged-1");
  SongQueue kept;
  ASSERT_TRUE(store.LoadQueue(kept).Ok());
  EXPECT_TRUE(kept.Empty());
}

TEST_F(KaraokeStoreTest, HistorySearchableNewestFirst) {
  const HistoryEntry sung[] = {
      {"/s/1.kar", "Rain", "The Clouds", "Zo\xC3\xAB", 100},
      {"/s/2.kar", "Sun", "Rain Makers", "Bob", 200},
      {"/s/3.kar", "Moon", "Nobody", "Zoe", 300},
  };
  for (const HistoryEntry &entry : sung) {
    ASSERT_TRUE(store.AddHistory(entry).Ok());
  }
  std::vector<HistoryEntry> found;
  ASSERT_TRUE(store.SearchHistory("rain", 10, found).Ok());
  EXPECT_EQ(found, (std::vector<HistoryEntry>{sung[1], sung[0]}));
  ASSERT_TRUE(store.SearchHistory("zoe", 10, found).Ok());
  EXPECT_EQ(found, (std::vector<HistoryEntry>{sung[2], sung[0]}));
  ASSERT_TRUE(store.SearchHistory("", 2, found).Ok());
  EXPECT_EQ(found, (std::vector<HistoryEntry>{sung[2], sung[1]}));
  ASSERT_TRUE(store.SearchHistory("\" OR *", 10, found).Ok());
  EXPECT_TRUE(found.empty());
}

TEST_F(KaraokeStoreTest, SingerRemembersTheirWayOfASongApartFromTheSongsOwn) {
  ASSERT_TRUE(store.Remember("Ann", "/s/1.kar", {-2, 90, 40}).Ok());
  ASSERT_TRUE(store.Remember("", "/s/1.kar", {3, 110, 0}).Ok());
  ASSERT_TRUE(store.Remember("Ann", "/s/1.kar", {-3, 95, 40}).Ok());
  std::optional<SungWay> way;
  ASSERT_TRUE(store.Remembered("Ann", "/s/1.kar", way).Ok());
  EXPECT_EQ(way, (SungWay{-3, 95, 40}));
  ASSERT_TRUE(store.Remembered("", "/s/1.kar", way).Ok());
  EXPECT_EQ(way, (SungWay{3, 110, 0}));
  ASSERT_TRUE(store.Remembered("Bob", "/s/1.kar", way).Ok());
  EXPECT_FALSE(way);
  ASSERT_TRUE(Reopen().status.Ok());
  ASSERT_TRUE(store.Remembered("Ann", "/s/1.kar", way).Ok());
  EXPECT_EQ(way, (SungWay{-3, 95, 40}));
}

} // namespace
} // namespace cantalo
