/*
 * Keeps the songs in SQLite as two rows that share a number: one in `songs` with the facts and one
 * in the full-text table `song_text` with the searchable words. Opening makes the schema and then
 * prepares the statements used again and again, which live as long as the connection; rarer ones
 * are prepared on the spot. Writes to the two tables are separate statements, so a caller that
 * wants them to succeed or fail together puts them between Begin and Commit. The shared statements
 * are reset after their rows are read, ready for the next call.
 */
#include "library/songlibrary.h"

#include <unordered_set>


namespace cantalo {

namespace {

// The schema this program writes; a file with another is set aside.
constexpr int kSchemaVersion = 1;

// Paths are BLOBs because a file name is bytes that need not be valid text, and because BLOBs
// compare byte by byte, which the range search by folder rests on. The prefix setting adds indexes
// for beginnings of one, two and three characters, which serve a search while it is being typed.
// The weights in kRank follow the column order of `song_text`, so the two must be changed
// together.
constexpr const char *kSchema = R"sql(
CREATE TABLE IF NOT EXISTS notes(
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS folders(
  id INTEGER PRIMARY KEY,
  path BLOB UNIQUE NOT NULL);
CREATE TABLE IF NOT EXISTS songs(
  id INTEGER PRIMARY KEY,
  path BLOB UNIQUE NOT NULL,
  size INTEGER NOT NULL,
  modified INTEGER NOT NULL,
  title TEXT NOT NULL,
  author TEXT NOT NULL,
  song_info TEXT NOT NULL,
  file_info TEXT NOT NULL,
  seconds REAL NOT NULL,
  state INTEGER NOT NULL,
  problem TEXT NOT NULL);
CREATE VIRTUAL TABLE IF NOT EXISTS song_text USING fts5(
  title, author, file_name, lyrics,
  tokenize = 'unicode61 remove_diacritics 2',
  prefix = '1 2 3');
)sql";

// The title weighs most, then the author, the file name and the lyrics.
constexpr const char *kRank =
    "INSERT INTO song_text(song_text, rank) "
    "VALUES('rank', 'bm25(10.0, 4.0, 2.0, 1.0)')";

// "/music" becomes "/music/", while "/music/" and "/" stay as they are. The slash keeps
// "/music2/a.kar" from counting as being under "/music".
std::string WithSlash(const std::string &folder) {
  if (!folder.empty() && folder.back() == '/') {
    return folder;
  }
  return folder + "/";
}

} // namespace

std::string LibrarySetAsideMessage(const LibraryOpening &opening) {
  if (opening.setAside.empty()) {
    return {};
  }
  return "The song library could not be read (" + opening.reason +
         "). It was set aside as " + opening.setAside +
         " and is being built again from the song folders.";
}

// Splits at blanks and joins the quoted words with a space, which FTS5 reads as AND. Typing la
// bo"m gives "la"* "bo""m"*. The star stands outside the quotes, since inside them it would be
// part of the text.
std::string SearchQuery(std::string_view words) {
  std::string query;
  std::size_t at = 0;
  while (at < words.size()) {
    const std::size_t start = words.find_first_not_of(" \t\r\n", at);
    if (start == std::string_view::npos) {
      break;
    }
    std::size_t end = words.find_first_of(" \t\r\n", start);
    if (end == std::string_view::npos) {
      end = words.size();
    }
    const std::string_view word = words.substr(start, end - start);
    at = end;
    if (!query.empty()) {
      query += ' ';
    }
    query += '"';
    for (const char c : word) {
      // A quote inside a string is written twice.
      if (c == '"') {
        query += '"';
      }
      query += c;
    }
    query += "\"*";
  }
  return query;
}

// "/music" gives "/music0": "/music/a.kar" sorts before it, "/music2/a.kar" after it. "/music-old"
// sorts before "/music/" and so falls out at the lower end of the range.
std::string FolderUpperBound(const std::string &folder) {
  std::string bound = WithSlash(folder);
  // '0' follows '/' in byte order.
  bound.back() = '0';
  return bound;
}

LibraryOpening SongLibrary::Open(const std::string &path) {
  return sql::OpenSettingAside(
      path, [&] { return OpenExisting(path); }, {}, [&] { Close(); });
}

// The statements go before the connection, since SQLite does not fully close a connection that
// still has prepared statements. A statement added as a member must be added to this list too.
void SongLibrary::Close() {
  for (sql::Statement *statement : {&put_, &putText_, &forget_, &forgetText_,
                                    &find_, &search_, &searchUnranked_, &probe_,
                                    &stamps_, &idOf_}) {
    *statement = {};
  }
  db_.Close();
}

// Closing first lets the same object be opened again. The schema has to come before PrepareAll,
// because SQLite checks table and column names when it prepares a statement. After a failure
// nothing is left half open.
sql::Status SongLibrary::OpenExisting(const std::string &path) {
  Close();
  sql::Status status = db_.Open(path);
  if (!status.Ok()) {
    return status;
  }
  status = MakeSchema();
  if (status.Ok()) {
    status = PrepareAll();
  }
  if (!status.Ok()) {
    Close();
  }
  return status;
}

// The last argument reads from each of the four tables; LIMIT 1 keeps this cheap for the two that
// grow with the number of songs.
sql::Status SongLibrary::MakeSchema() {
  return sql::UseSchema(db_, kSchemaVersion, kSchema, kRank,
                        "SELECT count(*) FROM notes; "
                        "SELECT count(*) FROM folders; "
                        "SELECT id FROM songs LIMIT 1; "
                        "SELECT rowid FROM song_text LIMIT 1");
}

sql::Status SongLibrary::PrepareAll() {
  struct Item {
    sql::Statement *statement;
    const char *sql;
  };
  // `put_` updates in place on a known path instead of replacing the row, so the song keeps its id
  // and with it the link to its `song_text` row. bm25 gives better matches smaller numbers, hence
  // the ascending order and the minus sign that turns the rank into a score where higher is
  // better. In `probe_` the LIMIT stands inside the subquery, so that it ends the search itself
  // and not just the one-row result.
  const Item items[] = {
      {&put_, "INSERT INTO songs(path, size, modified, title, author, "
              "song_info, file_info, seconds, state, problem) "
              "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) "
              "ON CONFLICT(path) DO UPDATE SET size = ?2, modified = ?3, "
              "title = ?4, author = ?5, song_info = ?6, file_info = ?7, "
              "seconds = ?8, state = ?9, problem = ?10"},
      {&idOf_, "SELECT id FROM songs WHERE path = ?1"},
      {&putText_, "INSERT OR REPLACE INTO song_text(rowid, title, author, "
                  "file_name, lyrics) VALUES(?1, ?2, ?3, ?4, ?5)"},
      {&forget_, "DELETE FROM songs WHERE id = ?1"},
      {&forgetText_, "DELETE FROM song_text WHERE rowid = ?1"},
      {&find_, "SELECT path, size, modified, title, author, song_info, "
               "file_info, seconds, state, problem FROM songs WHERE path = ?1"},
      {&search_, "SELECT s.id, s.path, s.title, s.author, s.seconds, s.state, "
                 "-t.rank FROM song_text t JOIN songs s ON s.id = t.rowid "
                 "WHERE song_text MATCH ?1 ORDER BY t.rank LIMIT ?2"},
      {&searchUnranked_,
       "SELECT s.id, s.path, s.title, s.author, s.seconds, s.state, 0 "
       "FROM song_text t JOIN songs s ON s.id = t.rowid "
       "WHERE song_text MATCH ?1 LIMIT ?2"},
      {&probe_, "SELECT count(*) FROM (SELECT rowid FROM song_text "
                "WHERE song_text MATCH ?1 LIMIT ?2)"},
      {&stamps_, "SELECT id, path, size, modified, state FROM songs "
                 "WHERE path >= ?1 AND path < ?2"},
  };
  for (const Item &item : items) {
    sql::Status status = db_.Prepare(item.sql, *item.statement);
    if (!status.Ok()) {
      // A table that is there but not as this program makes it.
      status.damaged = true;
      return status;
    }
  }
  return sql::Status::Done();
}

// Adding a folder a second time changes nothing: it keeps its id and so its place in the order of
// Folders.
sql::Status SongLibrary::AddFolder(const std::string &folder) {
  sql::Statement add;
  sql::Status status =
      db_.Prepare("INSERT OR IGNORE INTO folders(path) VALUES(?1)", add);
  if (!status.Ok()) {
    return status;
  }
  return add.BindBytes(1, folder).Run();
}

// The row is matched by its exact bytes, so the path must be written as it was for AddFolder.
// ForgetUnder adds a missing slash itself and takes "/music" and "/music/" alike.
sql::Status SongLibrary::RemoveFolder(const std::string &folder) {
  sql::Statement remove;
  sql::Status status =
      db_.Prepare("DELETE FROM folders WHERE path = ?1", remove);
  if (!status.Ok()) {
    return status;
  }
  status = remove.BindBytes(1, folder).Run();
  if (!status.Ok()) {
    return status;
  }
  return ForgetUnder(folder);
}

sql::Status SongLibrary::Folders(std::vector<std::string> &folders) {
  folders.clear();
  sql::Statement list;
  sql::Status status =
      db_.Prepare("SELECT path FROM folders ORDER BY id", list);
  if (!status.Ok()) {
    return status;
  }
  // Row returns false both at the end and on an error; only `status` tells the two apart. The list
  // may then hold just the first part.
  while (list.Row(status)) {
    folders.push_back(list.Text(0));
  }
  return status;
}

sql::Status
SongLibrary::StampsUnder(const std::string &folder,
                         std::unordered_map<std::string, StoredStamp> &stamps) {
  stamps.clear();
  // Both bounds are bound as bytes: SQLite sorts every BLOB after every text value, so text bounds
  // would not compare with the stored paths as meant. The range can use the index that UNIQUE puts
  // on `path`, and unlike a LIKE pattern it gives "%" and "_" in a folder name no special meaning.
  stamps_.BindBytes(1, WithSlash(folder)).BindBytes(2, FolderUpperBound(folder));
  sql::Status status;
  while (stamps_.Row(status)) {
    stamps.emplace(stamps_.Text(1),
                   StoredStamp{stamps_.Int(0),
                               {stamps_.Int(2), stamps_.Int(3)},
                               static_cast<SongState>(stamps_.Int(4))});
  }
  stamps_.Reset();
  return status;
}

// Three steps: write the song row, look up its id, write the words under that id. The lyrics go
// only into `song_text`.
sql::Status SongLibrary::Put(const SongRecord &record) {
  sql::Status status = put_.BindBytes(1, record.path)
                           .Bind(2, record.stamp.size)
                           .Bind(3, record.stamp.modified)
                           .Bind(4, record.title)
                           .Bind(5, record.author)
                           .Bind(6, record.songInfo)
                           .Bind(7, record.fileInfo)
                           .Bind(8, record.seconds)
                           .Bind(9, static_cast<std::int64_t>(record.state))
                           .Bind(10, record.problem)
                           .Run();
  if (!status.Ok()) {
    return status;
  }
  // The id is asked for by path because SQLite's last insert rowid is not set by an update, which
  // is what happens when the path was known already.
  idOf_.BindBytes(1, record.path);
  const bool found = idOf_.Row(status);
  const std::int64_t id = found ? idOf_.Int(0) : 0;
  idOf_.Reset();
  if (!found) {
    return status;
  }
  return putText_.Bind(1, id)
      .Bind(2, record.title)
      .Bind(3, record.author)
      .Bind(4, FileNameText(record.path))
      .Bind(5, record.lyrics)
      .Run();
}

// `id` is also the rowid in `song_text`; leaving that row behind would keep the old words in the
// index.
sql::Status SongLibrary::Forget(std::int64_t id) {
  sql::Status status = forget_.Bind(1, id).Run();
  if (!status.Ok()) {
    return status;
  }
  return forgetText_.Bind(1, id).Run();
}

// A file's size is never -1, so no stamp from the disk can equal this one. The rows themselves
// stay, so the songs can still be searched until they are read again.
sql::Status SongLibrary::MarkAllChanged() {
  return db_.Execute("UPDATE songs SET size = -1, modified = -1");
}

// The ids are collected in full first, so no row is deleted while the query that lists them is
// still running.
sql::Status SongLibrary::ForgetUnder(const std::string &folder) {
  std::unordered_map<std::string, StoredStamp> stamps;
  sql::Status status = StampsUnder(folder, stamps);
  for (auto it = stamps.begin(); status.Ok() && it != stamps.end(); ++it) {
    status = Forget(it->second.id);
  }
  return status;
}

// `record` stays empty with an Ok status when the path is unknown. The `songs` table holds no
// lyrics, so the record comes back without them.
sql::Status SongLibrary::Find(const std::string &path,
                              std::optional<SongRecord> &record) {
  record.reset();
  find_.BindBytes(1, path);
  sql::Status status;
  if (find_.Row(status)) {
    SongRecord found;
    found.path = find_.Text(0);
    found.stamp = {find_.Int(1), find_.Int(2)};
    found.title = find_.Text(3);
    found.author = find_.Text(4);
    found.songInfo = find_.Text(5);
    found.fileInfo = find_.Text(6);
    found.seconds = find_.Real(7);
    found.state = static_cast<SongState>(find_.Int(8));
    found.problem = find_.Text(9);
    record = std::move(found);
  }
  find_.Reset();
  return status;
}

// The first part limits the query to the title and author columns taken together, so one word may
// be in the title and another in the author. Only when that leaves room does the second part
// search all four columns.
sql::Status SongLibrary::Search(std::string_view words, int limit,
                                std::vector<SearchHit> &hits) {
  hits.clear();
  const std::string query = SearchQuery(words);
  if (query.empty()) {
    return sql::Status::Done();
  }
  // The songs whose title and author hold the words come first.
  sql::Status status = SearchPart("{title author} : (" + query + ")", limit, hits);
  if (status.Ok() && static_cast<int>(hits.size()) < limit) {
    std::vector<SearchHit> more;
    // It gives the first part's songs again; as many more are asked for.
    status = SearchPart(query, limit + static_cast<int>(hits.size()), more);
    std::unordered_set<std::int64_t> shown;
    for (const SearchHit &hit : hits) {
      shown.insert(hit.id);
    }
    // Going through `more` in order keeps its ranking behind the first part's hits; the ids in
    // `shown` keep a song from appearing twice.
    for (SearchHit &hit : more) {
      if (static_cast<int>(hits.size()) < limit && !shown.contains(hit.id)) {
        hits.push_back(std::move(hit));
      }
    }
  }
  return status;
}

// Appends to `hits` without clearing it. The count runs to 2001 at most, which is enough to tell
// whether there are more than 2000 matches.
sql::Status SongLibrary::SearchPart(const std::string &query, int limit,
                                    std::vector<SearchHit> &hits) {
  // Counting stops past kMostRanked matches, so a broad part costs no more
  // than a narrow one.
  probe_.Bind(1, std::string_view(query))
      .Bind(2, std::int64_t{kMostRanked + 1});
  sql::Status status;
  const std::int64_t matches = probe_.Row(status) ? probe_.Int(0) : 0;
  probe_.Reset();
  if (!status.Ok() || matches == 0) {
    return status;
  }
  // Sorting by rank means scoring every match before LIMIT can cut the list; without it SQLite can
  // stop after `limit` rows. Both statements return the same columns, the unranked one with a
  // score of 0, so one loop reads either.
  sql::Statement &search = matches <= kMostRanked ? search_ : searchUnranked_;
  search.Bind(1, std::string_view(query)).Bind(2, std::int64_t{limit});
  while (search.Row(status)) {
    SearchHit hit;
    hit.id = search.Int(0);
    hit.path = search.Text(1);
    hit.title = search.Text(2);
    hit.author = search.Text(3);
    hit.seconds = search.Real(4);
    hit.state = static_cast<SongState>(search.Int(5));
    hit.score = search.Real(6);
    hits.push_back(std::move(hit));
  }
  search.Reset();
  return status;
}

sql::Status SongLibrary::SongCount(std::int64_t &count) {
  sql::Statement counting;
  sql::Status status = db_.Prepare("SELECT count(*) FROM songs", counting);
  if (!status.Ok()) {
    return status;
  }
  count = counting.Row(status) ? counting.Int(0) : 0;
  return status;
}

// A missing key is not an error: the value is empty and the status Ok, as on the first scan of a
// new library.
sql::Status SongLibrary::Note(std::string_view key, std::string &value) {
  value.clear();
  sql::Statement note;
  sql::Status status =
      db_.Prepare("SELECT value FROM notes WHERE key = ?1", note);
  if (!status.Ok()) {
    return status;
  }
  if (note.Bind(1, key).Row(status)) {
    value = note.Text(0);
  }
  return status;
}

// `key` is the primary key, so REPLACE overwrites the old value instead of adding a second row.
sql::Status SongLibrary::SetNote(std::string_view key, std::string_view value) {
  sql::Statement note;
  sql::Status status = db_.Prepare(
      "INSERT OR REPLACE INTO notes(key, value) VALUES(?1, ?2)", note);
  if (!status.Ok()) {
    return status;
  }
  return note.Bind(1, key).Bind(2, value).Run();
}

// IMMEDIATE takes the write lock here, so a conflict with another writing connection shows up
// before any work is done and not at the first write. SQLite does not nest transactions: a second
// Begin before Commit or Rollback fails.
sql::Status SongLibrary::Begin() { return db_.Execute("BEGIN IMMEDIATE"); }
sql::Status SongLibrary::Commit() { return db_.Execute("COMMIT"); }
// The result is dropped on purpose: callers roll back after an error and report that first error.
void SongLibrary::Rollback() { (void)db_.Execute("ROLLBACK"); }

} // namespace cantalo
