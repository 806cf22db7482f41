/*
 * Wraps SQLite's C interface in move-only owners of a connection and of a statement, and turns its
 * result codes into Status values. The `damaged` flag steers recovery: IsDamage, Database::Open
 * and UseSchema set it, and OpenSettingAside acts on it by moving the file away and opening once
 * more. A Statement is filled by Database::Prepare, then bound, stepped with Row or Run, and reset
 * before it is used again.
 */
#include "library/sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace cantalo::sql {

namespace {

bool IsDamage(int code) {
  // Extended codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) gives 11,
  // SQLITE_CORRUPT.
  const int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
         primary == SQLITE_CANTOPEN;
}

Status FailureOf(sqlite3 *db, int code) {
  Status status;
  status.ok = false;
  status.damaged = IsDamage(code);
  // The connection's message describes its latest call, so this must run before anything else uses
  // `db`. Without a connection only the general text for the code is left.
  status.message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return status;
}

} // namespace

std::string SetAside(const std::string &path) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = path + ".damaged-" + std::to_string(n);
    if (fs::exists(aside, error)) {
      continue;
    }
    // The database goes first: if it cannot move, its journals have not been touched.
    fs::rename(path, aside, error);
    if (error) {
      return {};
    }
    // SQLite finds these by the database's name, so they must take the new name too; commits still
    // only in the -wal file would otherwise be missing from the database set aside.
    for (const char *journal : {"-wal", "-shm", "-journal"}) {
      if (fs::exists(path + journal, error)) {
        fs::rename(path + journal, aside + journal, error);
      }
    }
    return aside;
  }
  return {};
}

Opening OpenSettingAside(const std::string &path,
                         const std::function<Status()> &open,
                         const std::function<void()> &beforeAside,
                         const std::function<void()> &close) {
  Opening opening;
  opening.status = open();
  // Failures such as a busy or full disk end here, with the file left in place.
  if (opening.status.Ok() || !opening.status.damaged) {
    return opening;
  }
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    // Nothing to set aside: the folder is missing or cannot be written.
    close();
    return opening;
  }
  if (beforeAside) {
    beforeAside();
  }
  // Closed before the rename, since an open connection would follow the file to its new name; but
  // after `beforeAside`, which may still need it.
  close();
  // Kept now, because the second `open` overwrites the status.
  opening.reason = opening.status.message;
  opening.setAside = SetAside(path);
  if (opening.setAside.empty()) {
    opening.status.message =
        "the file " + path + " is damaged and cannot be moved aside";
    return opening;
  }
  // Tried only once more. If this fails too, `setAside` still tells where the old file went.
  opening.status = open();
  return opening;
}

namespace {

// The migrations from `found` up to `version`, in order; empty when some
// step is missing.
std::vector<const Migration *> MigrationsFrom(std::int64_t found, int version,
                                              std::span<const Migration> all) {
  std::vector<const Migration *> steps;
  for (std::int64_t from = found; from < version; ++from) {
    const auto step =
        std::find_if(all.begin(), all.end(), [from](const Migration &each) {
          return each.from == from;
        });
    // One gap voids the whole path: from 1 to 3 with only the step from 2 present, nothing is
    // returned, not a partial upgrade.
    if (step == all.end()) {
      return {};
    }
    // Points into the caller's span, which must outlive the result.
    steps.push_back(&*step);
  }
  return steps;
}

} // namespace

Status UseSchema(Database &db, int version, const char *schema,
                 const char *extra, const char *check,
                 std::span<const Migration> migrations) {
  // Reading the version reads the file's header: a file that is not a
  // database fails here.
  Statement reading;
  Status status = db.Prepare("PRAGMA user_version", reading);
  // SQLite gives a new database user_version 0, so 0 stands for a file without a schema yet.
  std::int64_t found = 0;
  if (status.Ok() && reading.Row(status)) {
    found = reading.Int(0);
  }
  // Finalizes the statement. Left standing on its row, it would hold a read transaction open and
  // block the change of journal mode below.
  reading = {};
  if (!status.Ok()) {
    return status;
  }
  const std::vector<const Migration *> steps =
      found > 0 && found < version ? MigrationsFrom(found, version, migrations)
                                   : std::vector<const Migration *>{};
  // Decided before the first write, so a file with an unusable schema version is set aside as it
  // was found.
  if (found != 0 && found != version && steps.empty()) {
    status.ok = false;
    status.damaged = true;
    status.message = "it was written by another version (schema " +
                     std::to_string(found) + ")";
    return status;
  }
  // Runs outside the transactions below, as the journal mode cannot change inside one.
  // `synchronous` belongs to the connection and is not stored, so it is set at each opening.
  status = db.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
  if (!status.Ok()) {
    return status;
  }
  const std::string setVersion =
      "PRAGMA user_version = " + std::to_string(version);
  if (!steps.empty()) {
    // The version is written in the same transaction as the steps: a failure midway rolls both
    // back, and the next opening starts again from the old version.
    status = InTransaction(db, [&] {
      Status moved = Status::Done();
      for (const Migration *step : steps) {
        if (moved.Ok()) {
          moved = db.Execute(step->sql);
        }
      }
      return moved.Ok() ? db.Execute(setVersion.c_str()) : moved;
    });
    if (!status.Ok()) {
      return status;
    }
  }
  if (found == 0) {
    status = InTransaction(db, [&] {
      Status made = db.Execute(schema);
      if (made.Ok() && extra != nullptr) {
        made = db.Execute(extra);
      }
      return made.Ok() ? db.Execute(setVersion.c_str()) : made;
    });
    if (!status.Ok()) {
      return status;
    }
  }
  status = db.Execute(check);
  if (!status.Ok()) {
    // A table that is missing or cannot be read.
    status.damaged = true;
  }
  return status;
}

Database::~Database() { Close(); }

// The source is left with null, so just one object closes the connection.
Database::Database(Database &&other) noexcept
    : db_(std::exchange(other.db_, nullptr)) {}

Database &Database::operator=(Database &&other) noexcept {
  if (this != &other) {
    Close();
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

Status Database::Open(const std::string &path, int busyMilliseconds) {
  Close();
  // NOMUTEX leaves out the connection's own locking, which is why it may serve only one thread at
  // a time.
  const int code = sqlite3_open_v2(path.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                       SQLITE_OPEN_NOMUTEX,
                                   nullptr);
  if (code != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails. It holds the message and has
    // to be closed, in that order.
    Status status = FailureOf(db_, code);
    // A file that cannot be opened at all is not a usable database.
    status.damaged = true;
    Close();
    return status;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyMilliseconds);
  return Status::Done();
}

void Database::Close() {
  if (db_ != nullptr) {
    // With statements still alive, close_v2 puts off the real closing until the last is finalized,
    // so a Statement may outlive its Database but keeps the file open.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

Status Database::Execute(const char *sql) {
  char *error = nullptr;
  // Stops at the first statement that fails; those before it stay done unless a surrounding
  // transaction is rolled back.
  const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
  if (code == SQLITE_OK) {
    return Status::Done();
  }
  Status status;
  status.ok = false;
  status.damaged = IsDamage(code);
  status.message = error != nullptr ? error : sqlite3_errstr(code);
  // SQLite allocated the message, so it is freed here, after the copy; freeing null does nothing.
  sqlite3_free(error);
  return status;
}

Status Database::Prepare(const char *sql, Statement &statement) {
  // Finalizes whatever the caller's statement held, which would leak once its pointer is
  // overwritten.
  statement = Statement();
  const int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT,
                                      &statement.statement_, nullptr);
  if (code != SQLITE_OK) {
    return FailureOf(db_, code);
  }
  statement.db_ = db_;
  return Status::Done();
}

std::int64_t Database::LastInsertId() const {
  return sqlite3_last_insert_rowid(db_);
}

int Database::Changes() const { return sqlite3_changes(db_); }

Status Database::Failure(int code) const { return FailureOf(db_, code); }

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement::Statement(Statement &&other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)),
      db_(std::exchange(other.db_, nullptr)) {}

Statement &Statement::operator=(Statement &&other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

Statement &Statement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}

Statement &Statement::Bind(int index, double value) {
  sqlite3_bind_double(statement_, index, value);
  return *this;
}

Statement &Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive the call. A view
  // whose data() is null binds NULL, not an empty string.
  sqlite3_bind_text64(statement_, index, text.data(), text.size(),
                      SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

Statement &Statement::BindBytes(int index, std::string_view bytes) {
  sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(),
                      SQLITE_TRANSIENT);
  return *this;
}

Statement &Statement::BindNull(int index) {
  sqlite3_bind_null(statement_, index);
  return *this;
}

bool Statement::Row(Status &status) {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) {
    status = Status::Done();
    return true;
  }
  // False means either the end of the rows or a failure; only `status` tells them apart.
  status = code == SQLITE_DONE ? Status::Done() : FailureOf(db_, code);
  return false;
}

Status Statement::Run() {
  Status status;
  while (Row(status)) {
  }
  // This drops the bindings as well, so parameters must be bound anew before each Run.
  Reset();
  return status;
}

void Statement::Reset() {
  sqlite3_reset(statement_);
  // sqlite3_reset alone keeps the old values; after this, a parameter left unbound is NULL.
  sqlite3_clear_bindings(statement_);
}

// Columns count from 0, unlike the parameters of Bind. NULL reads as 0, so IsNull is needed to
// tell the two apart.
std::int64_t Statement::Int(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double Statement::Real(int column) const {
  return sqlite3_column_double(statement_, column);
}

std::string Statement::Text(int column) const {
  // Read as bytes, so TEXT and BLOB both work and embedded zero bytes survive. The size is asked
  // for after the data, so that it matches the form just fetched. NULL and empty values both give
  // an empty string.
  const void *data = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  if (data == nullptr || size <= 0) {
    return {};
  }
  return std::string(static_cast<const char *>(data),
                     static_cast<std::size_t>(size));
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

} // namespace cantalo::sql
