#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace cantalo::sql {

// What a database call did: done, or the reason it failed in SQLite's words.
// `damaged` marks the failures that mean the file is not a usable database
// (corrupt, not a database, cannot be opened), as opposed to a busy or full
// disk, so that the caller can set the file aside.
struct [[nodiscard]] Status {
  bool ok = true;
  bool damaged = false;
  std::string message;

  bool Ok() const { return ok; }
  static Status Done() { return {}; }
};

class Statement;

// One connection to a database file, used by one thread at a time.
class Database {
public:
  Database() = default;
  ~Database();
  Database(const Database &) = delete;
  Database &operator=(const Database &) = delete;
  Database(Database &&other) noexcept;
  Database &operator=(Database &&other) noexcept;

  // Opens (creating when missing) the database file at `path`; ":memory:"
  // gives a database in memory. Waits up to `busyMilliseconds` for another
  // connection's write to end.
  Status Open(const std::string &path, int busyMilliseconds = 5000);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  // Runs statements without parameters (the schema, pragmas, transactions).
  Status Execute(const char *sql);
  // Prepares one statement; its parameters are bound, never written into the
  // text.
  Status Prepare(const char *sql, Statement &statement);

  std::int64_t LastInsertId() const;
  int Changes() const;
  // The failure of the last call as a Status.
  Status Failure(int code) const;

private:
  sqlite3 *db_ = nullptr;
};

// A prepared statement. Bind numbers its parameters from 1.
class Statement {
public:
  Statement() = default;
  ~Statement();
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;
  Statement(Statement &&other) noexcept;
  Statement &operator=(Statement &&other) noexcept;

  Statement &Bind(int index, std::int64_t value);
  Statement &Bind(int index, double value);
  Statement &Bind(int index, std::string_view text);
  // The bytes as a BLOB (file paths keep the file system's bytes).
  Statement &BindBytes(int index, std::string_view bytes);
  Statement &BindNull(int index);

  // Steps once: true while a row is there; `status` says why it stopped when
  // it is not the end of the rows.
  bool Row(Status &status);
  // Steps to the end, for statements that give no rows.
  Status Run();
  // Resets the statement and clears its bindings for the next use.
  void Reset();

  std::int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

private:
  friend class Database;
  sqlite3_stmt *statement_ = nullptr;
  sqlite3 *db_ = nullptr;
};

// What opening a database file did. `setAside` names where a damaged or
// unreadable file was moved before a new one was made in its place (empty
// when the file opened as it was); `status` fails only when no database
// could be made at all. `reason` says why the old file was set aside.
struct Opening {
  Status status;
  std::string setAside;
  std::string reason;
};

// Opens the file at `path` by `open` (which opens it and reads or makes its
// schema). When that fails because the file is damaged, not a database or
// of a schema the program cannot use, `beforeAside` may still read from it,
// `close` closes it, the file (with its journals) is renamed beside itself
// as "PATH.damaged-N" (the first N free) and `open` makes a new one.
Opening OpenSettingAside(const std::string &path,
                         const std::function<Status()> &open,
                         const std::function<void()> &beforeAside,
                         const std::function<void()> &close);

// Moves the file at `path` (and its journal files) aside to the first free
// "PATH.damaged-N"; the name it went to, or empty when it could not move.
std::string SetAside(const std::string &path);

// The statements that bring a file of schema version `from` to `from + 1`
// without losing what it holds.
struct Migration {
  int from = 0;
  const char *sql = nullptr;
};

// Readies an open database for a program's schema `version`: a new file
// gets `schema` (and any `extra` statements) and the version; an existing
// one of an earlier version is brought up to it by `migrations`, one step
// after another in one transaction; an existing one must then read `check`
// (statements touching every table) without error. A later version, an
// earlier one no migration leads on from, or a check that fails, is damage.
// The file is put in write-ahead mode, so a reader on another connection
// never waits for a scan's writes.
Status UseSchema(Database &db, int version, const char *schema,
                 const char *extra, const char *check,
                 std::span<const Migration> migrations = {});

// Runs `body` in one transaction on `db`: BEGIN IMMEDIATE, then COMMIT, or
// ROLLBACK when `body` fails.
template <typename Body> Status InTransaction(Database &db, Body &&body) {
  Status status = db.Execute("BEGIN IMMEDIATE");
  if (!status.Ok()) {
    return status;
  }
  status = body();
  if (!status.Ok()) {
    (void)db.Execute("ROLLBACK");
    return status;
  }
  return db.Execute("COMMIT");
}

} // namespace cantalo::sql
