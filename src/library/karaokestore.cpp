/*
 * Keeps a karaoke night's data in one SQLite database, reached through `db_`, which Open has to
 * set up before the other calls. Opening also carries a queue that can still be read over from a
 * damaged file. Writes that touch two tables run in a transaction; the others are one statement.
 * The single-value lookups clear their result first, so an Ok status with an empty result means
 * nothing was kept.
 */
#include "library/karaokestore.h"

#include "library/songlibrary.h"

namespace cantalo {

namespace {

// 2: the history keeps each song's score. 3: the melody channel picked for
// a song.
constexpr int kSchemaVersion = 3;

// IF NOT EXISTS leaves a table that is already there as it is, so a new column reaches an older
// file only through kMigrations. Paths are BLOBs, which SQLite never finds equal to TEXT, so they
// are bound with BindBytes in writes and lookups alike. history_text is tied to history only by
// rowid = history.id.
constexpr const char *kSchema = R"sql(
CREATE TABLE IF NOT EXISTS queue(
  place INTEGER PRIMARY KEY,
  path BLOB NOT NULL,
  title TEXT NOT NULL,
  author TEXT NOT NULL,
  singer TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS rotation(
  place INTEGER PRIMARY KEY,
  singer TEXT NOT NULL,
  next INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS history(
  id INTEGER PRIMARY KEY,
  path BLOB NOT NULL,
  title TEXT NOT NULL,
  author TEXT NOT NULL,
  singer TEXT NOT NULL,
  sung_at INTEGER NOT NULL,
  score INTEGER);
CREATE VIRTUAL TABLE IF NOT EXISTS history_text USING fts5(
  title, author, singer,
  tokenize = 'unicode61 remove_diacritics 2');
CREATE TABLE IF NOT EXISTS sung_ways(
  singer TEXT NOT NULL,
  path BLOB NOT NULL,
  key INTEGER NOT NULL,
  tempo INTEGER NOT NULL,
  offset INTEGER NOT NULL,
  PRIMARY KEY(singer, path));
CREATE TABLE IF NOT EXISTS melody_picks(
  path BLOB PRIMARY KEY,
  channel INTEGER NOT NULL);
)sql";

// A file of the first version: its history had no scores (none kept, so
// none for the songs sung then). One of the second: no melody picked yet.
constexpr sql::Migration kMigrations[] = {
    {1, "ALTER TABLE history ADD COLUMN score INTEGER"},
    {2, "CREATE TABLE melody_picks(path BLOB PRIMARY KEY, "
        "channel INTEGER NOT NULL)"},
};

} // namespace

// The salvage reads through `db_`, so it has to come before Close. It counts only when both tables
// were read to the end and the queue is not empty.
sql::Opening KaraokeStore::Open(const std::string &path) {
  SongQueue salvaged;
  bool salvagedAny = false;
  sql::Opening opening = sql::OpenSettingAside(
      path, [&] { return OpenFile(path); },
      [&] {
        // What of the queue can still be read goes into the new file.
        salvagedAny =
            db_.IsOpen() && ReadQueue(salvaged).Ok() && !salvaged.Empty();
      },
      [&] { Close(); });
  // The save's status replaces the opening's, so Open reports a failure when the salvaged queue
  // could not be written, even though the file itself opened.
  if (opening.status.Ok() && salvagedAny) {
    opening.status = SaveQueue(salvaged);
  }
  return opening;
}

void KaraokeStore::Close() { db_.Close(); }

sql::Status KaraokeStore::OpenFile(const std::string &path) {
  sql::Status status = db_.Open(path);
  if (!status.Ok()) {
    return status;
  }
  // count(score) names the column, so it fails on a history table without one, where count(*)
  // would pass.
  return sql::UseSchema(db_, kSchemaVersion, kSchema, nullptr,
                        "SELECT count(*) FROM queue; "
                        "SELECT count(*) FROM rotation; "
                        "SELECT count(score) FROM history; "
                        "SELECT count(*) FROM history_text; "
                        "SELECT count(*) FROM sung_ways; "
                        "SELECT count(*) FROM melody_picks",
                        kMigrations);
}

sql::Status KaraokeStore::SaveQueue(const SongQueue &queue) {
  // The old rows go and the new ones come in one transaction, so the queue is replaced as a whole.
  // After a failure `status` skips the later steps and loops, so a statement that was not prepared
  // is never run.
  return sql::InTransaction(db_, [&] {
    sql::Status status = db_.Execute("DELETE FROM queue; DELETE FROM rotation");
    sql::Statement entry;
    sql::Statement singer;
    if (status.Ok()) {
      status = db_.Prepare("INSERT INTO queue(place, path, title, author, "
                           "singer) VALUES(?1, ?2, ?3, ?4, ?5)",
                           entry);
    }
    if (status.Ok()) {
      status = db_.Prepare(
          "INSERT INTO rotation(place, singer, next) VALUES(?1, ?2, ?3)",
          singer);
    }
    const std::vector<QueueEntry> &entries = queue.Entries();
    for (std::size_t i = 0; status.Ok() && i < entries.size(); ++i) {
      status = entry.Bind(1, static_cast<std::int64_t>(i))
                   .BindBytes(2, entries[i].path)
                   .Bind(3, entries[i].title)
                   .Bind(4, entries[i].author)
                   .Bind(5, entries[i].singer)
                   .Run();
    }
    const std::vector<std::string> &singers = queue.Singers();
    for (std::size_t i = 0; status.Ok() && i < singers.size(); ++i) {
      // The singer whose turn is next gets 1, the others 0: three singers with NextTurn() 1 are
      // stored as 0, 1, 0.
      status = singer.Bind(1, static_cast<std::int64_t>(i))
                   .Bind(2, singers[i])
                   .Bind(3, std::int64_t{i == queue.NextTurn()})
                   .Run();
    }
    return status;
  });
}

// Songs are appended as they are read, so a failure part way can leave some of them in `queue`;
// the rotation is set only after both tables were read to the end.
sql::Status KaraokeStore::ReadQueue(SongQueue &queue) {
  sql::Statement entries;
  sql::Status status = db_.Prepare(
      "SELECT path, title, author, singer FROM queue ORDER BY place", entries);
  while (status.Ok() && entries.Row(status)) {
    queue.Append(
        {entries.Text(0), entries.Text(1), entries.Text(2), entries.Text(3)});
  }
  if (!status.Ok()) {
    return status;
  }
  sql::Statement rotation;
  status =
      db_.Prepare("SELECT singer, next FROM rotation ORDER BY place", rotation);
  std::vector<std::string> singers;
  std::size_t next = 0;
  while (status.Ok() && rotation.Row(status)) {
    // Taken before the push, the size is this singer's own index: flags 0, 1, 0 give `next` 1.
    // With no flag set it stays 0.
    if (rotation.Int(1) != 0) {
      next = singers.size();
    }
    singers.push_back(rotation.Text(0));
  }
  if (status.Ok()) {
    queue.SetRotation(std::move(singers), next);
  }
  return status;
}

sql::Status KaraokeStore::LoadQueue(SongQueue &queue) {
  return ReadQueue(queue);
}

sql::Status KaraokeStore::AddHistory(const HistoryEntry &entry) {
  // Both rows belong together: a history row without its text row would be listed when there are
  // no words, but no search would find it.
  return sql::InTransaction(db_, [&] {
    sql::Statement add;
    sql::Status status = db_.Prepare(
        "INSERT INTO history(path, title, author, singer, sung_at, score) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
        add);
    if (status.Ok()) {
      add.BindBytes(1, entry.path)
          .Bind(2, entry.title)
          .Bind(3, entry.author)
          .Bind(4, entry.singer)
          .Bind(5, entry.sungAt);
      // NULL keeps an unscored song apart from a score of 0, and max() in BestScore passes over
      // it.
      if (entry.score) {
        add.Bind(6, std::int64_t{*entry.score});
      } else {
        add.BindNull(6);
      }
      status = add.Run();
    }
    sql::Statement text;
    if (status.Ok()) {
      status = db_.Prepare("INSERT INTO history_text(rowid, title, author, "
                           "singer) VALUES(?1, ?2, ?3, ?4)",
                           text);
    }
    if (status.Ok()) {
      // The text row takes the history row's id, which SearchHistory joins on. It is read before
      // this insert sets a last id of its own.
      status = text.Bind(1, db_.LastInsertId())
                   .Bind(2, entry.title)
                   .Bind(3, entry.author)
                   .Bind(4, entry.singer)
                   .Run();
    }
    return status;
  });
}

sql::Status KaraokeStore::SearchHistory(std::string_view words, int limit,
                                        std::vector<HistoryEntry> &entries) {
  entries.clear();
  const std::string query = SearchQuery(words);
  sql::Statement search;
  // Both queries number the limit ?2, so the same binds serve either: SQLite counts parameters by
  // the highest number, and ?1 can be bound even where it is not used. Songs sung in the same
  // second come latest added first, by id.
  sql::Status status = db_.Prepare(
      query.empty()
          ? "SELECT path, title, author, singer, sung_at, score FROM history "
            "ORDER BY sung_at DESC, id DESC LIMIT ?2"
          : "SELECT h.path, h.title, h.author, h.singer, h.sung_at, h.score "
            "FROM history_text t JOIN history h ON h.id = t.rowid "
            "WHERE history_text MATCH ?1 "
            "ORDER BY h.sung_at DESC, h.id DESC LIMIT ?2",
      search);
  if (!status.Ok()) {
    return status;
  }
  search.Bind(1, std::string_view(query)).Bind(2, std::int64_t{limit});
  while (search.Row(status)) {
    entries.push_back({search.Text(0), search.Text(1), search.Text(2),
                       search.Text(3), search.Int(4),
                       search.IsNull(5) ? std::nullopt
                                        : std::optional<int>(static_cast<int>(
                                              search.Int(5)))});
  }
  return status;
}

sql::Status KaraokeStore::BestScore(const std::string &singer,
                                    const std::string &path,
                                    std::optional<int> &score) {
  score.reset();
  sql::Statement best;
  sql::Status status = db_.Prepare("SELECT max(score) FROM history "
                                   "WHERE singer = ?1 AND path = ?2",
                                   best);
  if (!status.Ok()) {
    return status;
  }
  // max() without GROUP BY gives one row even when nothing matches, holding NULL, so the null test
  // is what finds "never scored". Scores of NULL, 7200 and 6800 give 7200; NULL alone gives none.
  if (best.Bind(1, singer).BindBytes(2, path).Row(status) && !best.IsNull(0)) {
    score = static_cast<int>(best.Int(0));
  }
  return status;
}

sql::Status KaraokeStore::Remember(const std::string &singer,
                                   const std::string &path,
                                   const SungWay &way) {
  sql::Statement remember;
  // The primary key (singer, path) allows one row for each pair, so a later way replaces the
  // earlier one whole.
  sql::Status status = db_.Prepare(
      "INSERT OR REPLACE INTO sung_ways(singer, path, key, tempo, offset) "
      "VALUES(?1, ?2, ?3, ?4, ?5)",
      remember);
  if (!status.Ok()) {
    return status;
  }
  return remember.Bind(1, singer)
      .BindBytes(2, path)
      .Bind(3, std::int64_t{way.key})
      .Bind(4, std::int64_t{way.tempoPercent})
      .Bind(5, std::int64_t{way.offsetMs})
      .Run();
}

sql::Status KaraokeStore::Remembered(const std::string &singer,
                                     const std::string &path,
                                     std::optional<SungWay> &way) {
  way.reset();
  sql::Statement remembered;
  sql::Status status = db_.Prepare("SELECT key, tempo, offset FROM sung_ways "
                                   "WHERE singer = ?1 AND path = ?2",
                                   remembered);
  if (!status.Ok()) {
    return status;
  }
  // The match is exact: a named singer with no row does not fall back to the empty one, so a
  // caller wanting the song's own memory asks for it separately.
  if (remembered.Bind(1, singer).BindBytes(2, path).Row(status)) {
    way = SungWay{static_cast<int>(remembered.Int(0)),
                  static_cast<int>(remembered.Int(1)),
                  static_cast<int>(remembered.Int(2))};
  }
  return status;
}

// The channel is stored as given, so its range is the caller's to keep. A second pick for the same
// path replaces the first.
sql::Status KaraokeStore::PickMelody(const std::string &path, int channel) {
  sql::Statement pick;
  sql::Status status = db_.Prepare(
      "INSERT OR REPLACE INTO melody_picks(path, channel) VALUES(?1, ?2)",
      pick);
  if (!status.Ok()) {
    return status;
  }
  return pick.BindBytes(1, path).Bind(2, std::int64_t{channel}).Run();
}

sql::Status KaraokeStore::PickedMelody(const std::string &path,
                                       std::optional<int> &channel) {
  channel.reset();
  sql::Statement picked;
  sql::Status status =
      db_.Prepare("SELECT channel FROM melody_picks WHERE path = ?1", picked);
  if (!status.Ok()) {
    return status;
  }
  // With no row `channel` stays empty under an Ok status, which is not the same as channel 0.
  if (picked.BindBytes(1, path).Row(status)) {
    channel = static_cast<int>(picked.Int(0));
  }
  return status;
}

} // namespace cantalo
