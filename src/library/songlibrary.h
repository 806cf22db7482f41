#pragma once

#include "library/songrecord.h"
#include "library/sqlite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cantalo {

using LibraryOpening = sql::Opening;

// The message the program shows when the library was set aside.
std::string LibrarySetAsideMessage(const LibraryOpening &opening);

// One match of a search, best first. `score` is the rank (higher is better).
struct SearchHit {
  std::int64_t id = 0;
  std::string path;
  std::string title;
  std::string author;
  double seconds = 0;
  SongState state = SongState::Karaoke;
  double score = 0;
};

// A stored song's stamp and id, for a rescan's comparison.
struct StoredStamp {
  std::int64_t id = 0;
  FileStamp stamp;
  SongState state = SongState::Karaoke;
};

// The song library: an SQLite database of the song files in the folders the
// user added, with a full-text index of their titles, authors, file names
// and lyrics (case and accents folded). Every value reaches SQL as a bound
// parameter. One object is one connection: use it from one thread; a scan
// on another thread opens its own.
class SongLibrary {
public:
  // Opens the library file at `path`, making it when missing. A file that is
  // not a database, is damaged or has a schema this program cannot use is
  // renamed beside itself ("library.sqlite.damaged-1", "-2", ...) and a new
  // library made in its place; the opening says so.
  LibraryOpening Open(const std::string &path);
  // Opens the file only if it is a usable library; never sets anything
  // aside (the tool's reading of a library it was given).
  sql::Status OpenExisting(const std::string &path);
  void Close();

  // The folders the user added, in the order added.
  sql::Status AddFolder(const std::string &folder);
  sql::Status RemoveFolder(const std::string &folder);
  sql::Status Folders(std::vector<std::string> &folders);

  // The songs stored under `folder` (every depth), by path.
  sql::Status StampsUnder(const std::string &folder,
                          std::unordered_map<std::string, StoredStamp> &stamps);
  // Stores `record`, replacing what was stored for its path.
  sql::Status Put(const SongRecord &record);
  sql::Status Forget(std::int64_t id);
  // Makes every stored song look changed to the next scan.
  sql::Status MarkAllChanged();
  // Forgets every song under `folder`.
  sql::Status ForgetUnder(const std::string &folder);

  // One song by path; none when it is not in the library.
  sql::Status Find(const std::string &path, std::optional<SongRecord> &record);

  // The songs whose title, author, file name or lyrics hold every word of
  // `words` (each word also as the start of a longer one), at most `limit`,
  // best first: first the songs whose title and author hold the words, then
  // the others. Each part is ranked by FTS5's bm25 (the title weighing
  // most, then the author, the file name, the lyrics) when it has at most
  // kMostRanked matches; a part with more (the first letters of a word,
  // found in nearly every song) comes in the index's order, since ranking
  // tens of thousands of songs would take longer than a keystroke may.
  sql::Status Search(std::string_view words, int limit,
                     std::vector<SearchHit> &hits);

  static constexpr int kMostRanked = 2000;

  sql::Status SongCount(std::int64_t &count);

  // A text the library keeps about itself under `key` (empty when none).
  sql::Status Note(std::string_view key, std::string &value);
  sql::Status SetNote(std::string_view key, std::string_view value);

  // Groups the writes between them in one transaction.
  sql::Status Begin();
  sql::Status Commit();
  void Rollback();

  sql::Database &Db() { return db_; }

private:
  sql::Status SearchPart(const std::string &query, int limit,
                         std::vector<SearchHit> &hits);
  sql::Status MakeSchema();
  sql::Status PrepareAll();

  sql::Database db_;
  sql::Statement put_;
  sql::Statement putText_;
  sql::Statement forget_;
  sql::Statement forgetText_;
  sql::Statement find_;
  sql::Statement search_;
  sql::Statement searchUnranked_;
  sql::Statement probe_;
  sql::Statement stamps_;
  sql::Statement idOf_;
};

// The FTS5 query for the words a user typed: each word a quoted string (so
// nothing typed is read as query syntax) that also matches as a prefix,
// all of them required. Empty when there are no words.
std::string SearchQuery(std::string_view words);

// The first path after every path under `folder` in byte order: the bound
// of a range that holds exactly the paths under it.
std::string FolderUpperBound(const std::string &folder);

} // namespace cantalo
