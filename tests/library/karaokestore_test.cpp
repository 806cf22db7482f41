/*
 * Drives KaraokeStore against a real SQLite file and checks what can be read back: the queue with
 * its rotation, the history with scores, remembered ways of singing and melody picks. The fixture
 * opens a store on a new file, and a test that cares about persistence writes, calls Reopen, then
 * reads through the new store object. Other tests close the store, put a foreign, older or
 * unusable file at the same path and look at what the opening reports and saves. The
 * SchemaMigration test leaves the store out and runs sql::UseSchema on a small table of its own.
 */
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
  // A fatal failure here keeps the test body from running, so the tests can take an open store for
  // granted.
  void SetUp() override { ASSERT_TRUE(Reopen().status.Ok()); }

  // Replaces the store object before opening the same path, so what a test reads afterwards has to
  // come from the file and not from memory. The Opening is handed back for tests that check
  // setAside.
  sql::Opening Reopen() {
    store = KaraokeStore();
    return store.Open(path);
  }

  TempDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in declaration
  // order. The store comes last and is therefore destroyed before the folder object.
  std::string path = (dir.Path() / "karaoke.sqlite").string();
  KaraokeStore store;
};

TEST_F(KaraokeStoreTest, QueueKeptAcrossARestartWithItsRotation) {
  SongQueue queue;
  queue.Add({"/songs/a.kar", "A song", "Someone", "Ann"});
  queue.Add({"/songs/b.kar", "B song", "", "Bob"});
  // The lone byte E9 is not valid UTF-8, so this path survives only if it is stored as raw bytes.
  queue.Add({"/songs/c\xE9.kar", "C song", "", "Ann"});
  (void)queue.TakeNext();
  ASSERT_TRUE(store.SaveQueue(queue).Ok());
  ASSERT_TRUE(Reopen().status.Ok());

  SongQueue kept;
  ASSERT_TRUE(store.LoadQueue(kept).Ok());
  EXPECT_EQ(kept.Entries(), queue.Entries());
  // Ann's first song was taken, which moved her behind Bob. The saved rotation must carry that
  // turn; one rebuilt from the singers alone could start with Ann again.
  EXPECT_EQ(kept.Rotation(), (std::vector<std::string>{"Bob", "Ann"}));
  // A new singer joins the kept rotation at the end of its round.
  kept.Add({"/songs/d.kar", "D song", "", "Cid"});
  // Bob's song and Ann's second were left. Cid goes between them at index 1, because he has not
  // sung this round and Ann has.
  EXPECT_EQ(kept.Entries()[1].singer, "Cid");
}

TEST_F(KaraokeStoreTest, QueueKeptWhenTheFileIsSetAside) {
  SongQueue queue;
  queue.Add({"/songs/a.kar", "A song", "", "Ann"});
  ASSERT_TRUE(store.SaveQueue(queue).Ok());
  // The store lets go of the file first, so the separate connection below can change the version
  // number.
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
  // The file now at path is a new one, so these entries can only have been carried over from the
  // file set aside.
  EXPECT_EQ(kept.Entries(), queue.Entries());
}

TEST_F(KaraokeStoreTest, NotADatabaseIsSetAsideForANewOne) {
  store.Close();
  // 4096 letters lack the header SQLite expects, so there is no queue to rescue. Opening must
  // still succeed, with an empty store.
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
      {"/s/1.kar", "Rain", "The Clouds", "Zo\xC3\xAB", 100, std::nullopt},
      {"/s/2.kar", "Sun", "Rain Makers", "Bob", 200, std::nullopt},
      {"/s/3.kar", "Moon", "Nobody", "Zoe", 300, std::nullopt},
  };
  for (const HistoryEntry &entry : sung) {
    ASSERT_TRUE(store.AddHistory(entry).Ok());
  }
  std::vector<HistoryEntry> found;
  ASSERT_TRUE(store.SearchHistory("rain", 10, found).Ok());
  // The word matches a title in one entry and an author in the other, and the later time (200)
  // comes before the earlier (100).
  EXPECT_EQ(found, (std::vector<HistoryEntry>{sung[1], sung[0]}));
  ASSERT_TRUE(store.SearchHistory("zoe", 10, found).Ok());
  // The bytes C3 AB are an e with diaeresis, so a plain "zoe" has to match both spellings,
  // whatever the case.
  EXPECT_EQ(found, (std::vector<HistoryEntry>{sung[2], sung[0]}));
  // An empty search lists the history itself; the limit of 2 keeps the newest two of three.
  ASSERT_TRUE(store.SearchHistory("", 2, found).Ok());
  EXPECT_EQ(found, (std::vector<HistoryEntry>{sung[2], sung[1]}));
  // A quote, OR and a star mean something in FTS5 query syntax. Typed by a user they must count as
  // plain text: the call succeeds and finds nothing, instead of failing on a malformed query.
  ASSERT_TRUE(store.SearchHistory("\" OR *", 10, found).Ok());
  EXPECT_TRUE(found.empty());
}

TEST_F(KaraokeStoreTest, ScoresKeptPerSingerWithTheBestOfEach) {
  const HistoryEntry sung[] = {
      {"/s/1.kar", "Rain", "", "Ann", 100, 6200},
      {"/s/1.kar", "Rain", "", "Ann", 200, 8100},
      {"/s/1.kar", "Rain", "", "Bob", 300, 9900},
      {"/s/1.kar", "Rain", "", "Ann", 400, std::nullopt}, // not scored
      {"/s/2.kar", "Sun", "", "Ann", 500, 0},
  };
  for (const HistoryEntry &entry : sung) {
    ASSERT_TRUE(store.AddHistory(entry).Ok());
  }
  ASSERT_TRUE(Reopen().status.Ok());
  std::vector<HistoryEntry> found;
  ASSERT_TRUE(store.SearchHistory("", 10, found).Ok());
  EXPECT_EQ(found, (std::vector<HistoryEntry>{sung[4], sung[3], sung[2],
                                              sung[1], sung[0]}));
  struct Case {
    const char *singer;
    const char *path;
    std::optional<int> best;
  };
  // Ann's best for the first song is 8100, out of 6200, 8100 and one unscored turn. A score of 0
  // is a real score and differs from none. The singer with quotes must be compared as a plain
  // name; spliced into the SQL, it would match every row.
  for (const Case &c :
       {Case{"Ann", "/s/1.kar", 8100}, Case{"Bob", "/s/1.kar", 9900},
        Case{"Ann", "/s/2.kar", 0}, Case{"Bob", "/s/2.kar", std::nullopt},
        Case{"Ann' OR '1'='1", "/s/1.kar", std::nullopt}}) {
    SCOPED_TRACE(std::string(c.singer) + " " + c.path);
    // Preset to a value no case expects, so a call that succeeds without writing its result is
    // caught, also where the answer is no score.
    std::optional<int> best = 12345;
    ASSERT_TRUE(store.BestScore(c.singer, c.path, best).Ok());
    EXPECT_EQ(best, c.best);
  }
}

// A file the first version wrote (its history without scores) is brought
// up to date where it stands: nothing set aside, nothing lost.
TEST_F(KaraokeStoreTest, AFileOfTheFirstVersionIsMigratedKeepingEverything) {
  store.Close();
  // SetUp has already made a current file here; it must go, or the CREATE TABLE statements below
  // would meet existing tables.
  fs::remove(path);
  {
    sql::Database db;
    ASSERT_TRUE(db.Open(path).Ok());
    // The old schema is spelled out so that it stays fixed when the store's own schema changes.
    // Paths are cast to BLOB because SQLite never treats a text value as equal to a blob, and a
    // lookup by bytes would miss them. The history_text rowid repeats the history id, which ties
    // the two rows together.
    ASSERT_TRUE(db.Execute(R"sql(
CREATE TABLE queue(place INTEGER PRIMARY KEY, path BLOB NOT NULL,
  title TEXT NOT NULL, author TEXT NOT NULL, singer TEXT NOT NULL);
CREATE TABLE rotation(place INTEGER PRIMARY KEY, singer TEXT NOT NULL,
  next INTEGER NOT NULL);
CREATE TABLE history(id INTEGER PRIMARY KEY, path BLOB NOT NULL,
  title TEXT NOT NULL, author TEXT NOT NULL, singer TEXT NOT NULL,
  sung_at INTEGER NOT NULL);
CREATE VIRTUAL TABLE history_text USING fts5(title, author, singer,
  tokenize = 'unicode61 remove_diacritics 2');
CREATE TABLE sung_ways(singer TEXT NOT NULL, path BLOB NOT NULL,
  key INTEGER NOT NULL, tempo INTEGER NOT NULL, offset INTEGER NOT NULL,
  PRIMARY KEY(singer, path));
INSERT INTO queue VALUES(0, CAST('/s/q.kar' AS BLOB), 'Queued', '', 'Cid');
INSERT INTO rotation VALUES(0, 'Cid', 1);
INSERT INTO history VALUES(1, CAST('/s/1.kar' AS BLOB), 'Rain', 'Clouds',
  'Ann', 100);
INSERT INTO history_text(rowid, title, author, singer)
  VALUES(1, 'Rain', 'Clouds', 'Ann');
INSERT INTO sung_ways VALUES('Ann', CAST('/s/1.kar' AS BLOB), -2, 90, 0);
PRAGMA user_version = 1;
)sql")
                    .Ok());
  }
  const sql::Opening opening = Reopen();
  ASSERT_TRUE(opening.status.Ok()) << opening.status.message;
  EXPECT_TRUE(opening.setAside.empty());
  EXPECT_FALSE(fs::exists(path + ".damaged-1"));

  SongQueue kept;
  ASSERT_TRUE(store.LoadQueue(kept).Ok());
  ASSERT_EQ(kept.Entries().size(), 1u);
  EXPECT_EQ(kept.Entries()[0].title, "Queued");
  std::vector<HistoryEntry> found;
  ASSERT_TRUE(store.SearchHistory("clouds", 10, found).Ok());
  EXPECT_EQ(found, (std::vector<HistoryEntry>{{"/s/1.kar", "Rain", "Clouds",
                                               "Ann", 100, std::nullopt}}));
  std::optional<SungWay> way;
  ASSERT_TRUE(store.Remembered("Ann", "/s/1.kar", way).Ok());
  EXPECT_EQ(way, (SungWay{-2, 90, 0}));
  // Scores are kept from now on, and the file stays the new version.
  ASSERT_TRUE(
      store.AddHistory({"/s/1.kar", "Rain", "Clouds", "Ann", 200, 7000}).Ok());
  ASSERT_TRUE(Reopen().status.Ok());
  std::optional<int> best;
  ASSERT_TRUE(store.BestScore("Ann", "/s/1.kar", best).Ok());
  // The migrated turn has no score, so the one added after the migration is the best.
  EXPECT_EQ(best, 7000);
  // So are melody picks.
  std::optional<int> melody;
  ASSERT_TRUE(store.PickedMelody("/s/1.kar", melody).Ok());
  EXPECT_EQ(melody, std::nullopt);
  ASSERT_TRUE(store.PickMelody("/s/1.kar", 4).Ok());
  ASSERT_TRUE(store.PickedMelody("/s/1.kar", melody).Ok());
  EXPECT_EQ(melody, 4);
  sql::Database db;
  ASSERT_TRUE(db.Open(path).Ok());
  sql::Statement version;
  ASSERT_TRUE(db.Prepare("PRAGMA user_version", version).Ok());
  sql::Status status;
  ASSERT_TRUE(version.Row(status));
  // The file went from version 1 to 3. This number has to rise with the store's schema version.
  EXPECT_EQ(version.Int(0), 3);
}

// The melody channel picked for a song is kept by its path, exactly (a
// path of quotes and odd bytes is a path like any other), the latest pick
// replacing the one before, across a reopening; a song never picked for
// has none.
TEST_F(KaraokeStoreTest, TheMelodyPickedIsKeptPerSongTheLatestWinning) {
  const std::string odd = "/s/it's \"odd\"; DROP TABLE melody_picks;\xff.kar";
  ASSERT_TRUE(store.PickMelody("/s/a.kar", 2).Ok());
  ASSERT_TRUE(store.PickMelody(odd, 9).Ok());
  ASSERT_TRUE(store.PickMelody("/s/a.kar", 5).Ok());
  ASSERT_TRUE(Reopen().status.Ok());
  struct Case {
    std::string path;
    std::optional<int> channel;
  };
  // Song a was picked as 2 and then 5, so 5 remains. "/s/A.kar" differs only in case and must find
  // nothing.
  for (const Case &each :
       {Case{"/s/a.kar", 5}, Case{odd, 9}, Case{"/s/A.kar", std::nullopt},
        Case{"/s/b.kar", std::nullopt}}) {
    std::optional<int> channel = 99;
    ASSERT_TRUE(store.PickedMelody(each.path, channel).Ok());
    EXPECT_EQ(channel, each.channel) << each.path;
  }
}

// Schema steps: an earlier file goes up step by step in one transaction; a
// step that fails leaves the file as it was and is no damage (nothing is set
// aside); an earlier version no step leads on from is damage.
TEST(SchemaMigration, StepsRunInOrderAndAFailedOneLeavesTheFileAsItWas) {
  TempDir dir;
  const std::string path = (dir.Path() / "steps.sqlite").string();
  // Reads the version through a connection of its own. It uses EXPECT because ASSERT returns
  // without a value, which a lambda returning a number does not allow.
  const auto versionOf = [&] {
    sql::Database db;
    EXPECT_TRUE(db.Open(path).Ok());
    sql::Statement reading;
    EXPECT_TRUE(db.Prepare("PRAGMA user_version", reading).Ok());
    sql::Status status;
    EXPECT_TRUE(reading.Row(status));
    return reading.Int(0);
  };
  {
    sql::Database db;
    ASSERT_TRUE(db.Open(path).Ok());
    ASSERT_TRUE(db.Execute("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(7);"
                           "PRAGMA user_version = 1")
                    .Ok());
  }
  const char *schema = "CREATE TABLE t(a INTEGER, b INTEGER, c INTEGER)";
  // Names all three columns, so SQLite can prepare it only once both steps have run.
  const char *check = "SELECT a, b, c FROM t";
  struct Case {
    std::vector<sql::Migration> steps;
    bool ok;
    bool damaged;
    std::int64_t version;
  };
  // The cases share one file and depend on their order: the first two must leave it at version 1
  // for the third to start from. Had column b survived the failed second case, adding it again
  // would fail. The third lists its steps backwards and still reaches 3, so a step is chosen by
  // the version it starts from, not by its place.
  const Case cases[] = {
      // The second step is missing: damage, the file untouched.
      {{{1, "ALTER TABLE t ADD COLUMN b INTEGER"}}, false, true, 1},
      // The second step fails: rolled back with the first.
      {{{1, "ALTER TABLE t ADD COLUMN b INTEGER"}, {2, "NOT SQL AT ALL"}},
       false,
       false,
       1},
      {{{2, "ALTER TABLE t ADD COLUMN c INTEGER"},
        {1, "ALTER TABLE t ADD COLUMN b INTEGER"}},
       true,
       false,
       3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.version);
    sql::Database db;
    ASSERT_TRUE(db.Open(path).Ok());
    const sql::Status status =
        sql::UseSchema(db, 3, schema, nullptr, check, c.steps);
    EXPECT_EQ(status.Ok(), c.ok) << status.message;
    EXPECT_EQ(status.damaged, c.damaged);
    // Closed first, so that versionOf sees what was committed to the file.
    db.Close();
    EXPECT_EQ(versionOf(), c.version);
  }
  sql::Database db;
  ASSERT_TRUE(db.Open(path).Ok());
  sql::Statement row;
  ASSERT_TRUE(db.Prepare("SELECT a FROM t", row).Ok());
  sql::Status status;
  ASSERT_TRUE(row.Row(status));
  EXPECT_EQ(row.Int(0), 7);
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
  // Bob has nothing remembered. The value left in way by the read before must be cleared, and
  // nobody else's way is offered instead.
  EXPECT_FALSE(way);
  ASSERT_TRUE(Reopen().status.Ok());
  ASSERT_TRUE(store.Remembered("Ann", "/s/1.kar", way).Ok());
  EXPECT_EQ(way, (SungWay{-3, 95, 40}));
}

} // namespace
} // namespace cantalo
