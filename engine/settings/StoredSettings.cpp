#include "engine/settings/StoredSettings.h"

// Sections: schema and limits; Database (one SQLite connection and its statements); recovery of a
// damaged file; the store's state and frame commits; the public API.

#include "engine/core/Log.h"
#include "engine/settings/DataFolderLock.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <variant>

#if __has_include(<pwd.h>)
#include <pwd.h>
#include <unistd.h>
#define LIFT_HAS_PASSWD 1
#endif

namespace fs = std::filesystem;

namespace Engine {
namespace {

// ---- Schema and limits ----------------------------------------------------------------------------

constexpr const char* kFileName = "settings.db";

// STRICT with an ANY column keeps each value's storage class exactly as bound, so an int stays an
// INTEGER and a string stays TEXT (even "42"); the CHECK keeps every other type out.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value ANY NOT NULL CHECK (typeof(value) IN ('integer', 'text'))"
    ") STRICT, WITHOUT ROWID";

// Another instance of the game holding the write lock briefly should not turn into an error.
constexpr int kBusyTimeoutMs = 1000;

// Far above anything the game stores, far below SQLite's own limit (one billion bytes), so a commit
// never fails on size and blocks the other writes behind it.
constexpr std::size_t kMaxBytes = 16u * 1024u * 1024u;

using Value = std::variant<int, std::string>;

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
// Keyed by std::string, looked up by std::string_view without building a string.
template <typename T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

using ValueMap = StringMap<Value>;
// A pending change per key: the value to store, or nullopt to delete the key.
using PendingMap = StringMap<std::optional<Value>>;

std::string PathText(const fs::path& p) { return p.string(); }

// ---- Database ---------------------------------------------------------------------------------------

enum class OpenStatus {
  Ok,
  NotAStore,  // the file exists but is damaged, not a database, or holds a foreign table
  ReadOnly,   // the values were read but the file cannot be written (permissions, full disk, a newer format)
  Failed,     // the file cannot be used at all (permissions, I/O)
};

// How a file is opened: for writing, or for reading only in one of the ways that still work when
// the file or its folder cannot be written.
enum class Access {
  Write,
  Read,           // a read-only connection (a read-only file or folder)
  ReadPrivately,  // exclusive locking: the WAL index lives in memory, not in `-shm` (a full disk)
  ReadMainFile,   // the main file as it is, without locks or WAL (the last resort)
};

struct OpenOutcome {
  OpenStatus status = OpenStatus::Failed;
  std::string reason;
};

// Errors that say the file's contents are bad, as opposed to the file being unreachable.
OpenStatus Classify(int rc, bool schemaStep) {
  const int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return OpenStatus::NotAStore;
  // Our SQL is fixed, so a plain error while reading the schema (a header field SQLite does not
  // support: "unsupported file format") or preparing against the table means the file is not ours.
  if (schemaStep && primary == SQLITE_ERROR) return OpenStatus::NotAStore;
  return OpenStatus::Failed;
}

/// One connection to a settings file, with the statements a frame commit uses, prepared once.
class Database {
 public:
  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database() { Close(); }

  bool IsOpen() const { return m_Db != nullptr; }

  /// Opens `file` and loads its values into `values`. When the file is damaged, `values` holds the
  /// rows that could still be read and the connection is closed; when it is readable but cannot be
  /// written (ReadOnly, or an `access` for reading), `values` holds its rows, the connection is
  /// closed and the file is left exactly as it was.
  OpenOutcome Open(const fs::path& file, ValueMap& values, Access access = Access::Write);

  /// Applies one frame's changes in one transaction; on failure nothing is applied.
  bool Commit(bool deleteAll, const PendingMap& pending, std::string& error);

  void Close();

 private:
  int Exec(const char* sql) { return sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr); }
  int QueryText(const char* sql, std::string& firstColumn);
  int LoadValues(const fs::path& file, ValueMap& values);
  int Prepare(const char* sql, sqlite3_stmt** stmt) {
    return sqlite3_prepare_v3(m_Db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
  }
  int Run(sqlite3_stmt* stmt);
  OpenOutcome Fail(OpenStatus status);
  OpenOutcome Unwritable(std::string reason);

  sqlite3* m_Db = nullptr;
  sqlite3_stmt* m_Begin = nullptr;
  sqlite3_stmt* m_Commit = nullptr;
  sqlite3_stmt* m_Rollback = nullptr;
  sqlite3_stmt* m_Upsert = nullptr;
  sqlite3_stmt* m_Delete = nullptr;
  sqlite3_stmt* m_DeleteAll = nullptr;
};

OpenOutcome Database::Fail(OpenStatus status) {
  OpenOutcome outcome{status, sqlite3_errmsg(m_Db)};
  Close();
  return outcome;
}

OpenOutcome Database::Unwritable(std::string reason) {
  Close();
  return {OpenStatus::ReadOnly, std::move(reason)};
}

// A file name as an SQLite URI (UTF-8, with the characters URIs reserve escaped).
std::string FileUri(const fs::path& file, const char* query) {
  std::string uri = "file:";
  for (const char8_t c : fs::absolute(file).u8string()) {
    if (c == '%' || c == '?' || c == '#') {
      uri += fmt::format("%{:02X}", static_cast<unsigned>(c));
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + query;
}

OpenOutcome Database::Open(const fs::path& file, ValueMap& values, Access access) {
  Close();
  const bool readOnly = access != Access::Write;
  const char* query = access == Access::Write           ? "?mode=rwc"
                      : access == Access::Read          ? "?mode=ro"
                      : access == Access::ReadPrivately ? "?mode=rw"
                                                        : "?mode=ro&immutable=1";
  const int flags = SQLITE_OPEN_URI | (access == Access::Write           ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                       : access == Access::ReadPrivately ? SQLITE_OPEN_READWRITE
                                                                         : SQLITE_OPEN_READONLY);
  int rc = sqlite3_open_v2(FileUri(file, query).c_str(), &m_Db, flags, nullptr);
  if (rc != SQLITE_OK) {
    OpenOutcome outcome{OpenStatus::Failed, m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(rc)};
    Close();
    return outcome;
  }
  sqlite3_extended_result_codes(m_Db, 1);
  sqlite3_busy_timeout(m_Db, kBusyTimeoutMs);
  // Until the file is known to be a healthy, writable store, closing must not fold its WAL into it:
  // a damaged or unwritable file is left exactly as it was found.
  sqlite3_db_config(m_Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // In exclusive mode SQLite keeps a WAL store's index in memory instead of the `-shm` file next to
  // it, which a full disk cannot give it.
  if (access == Access::ReadPrivately) Exec("PRAGMA locking_mode = EXCLUSIVE");

  // Everything is read and checked before anything is written, so a file that turns out not to be
  // a store is moved aside exactly as it was found. The first read fails on a file that is not a
  // database at all.
  std::string damage;  // set when the file is readable only in part
  std::string check;
  rc = QueryText("PRAGMA quick_check", check);
  if (rc != SQLITE_OK) {
    if (Classify(rc, true) != OpenStatus::NotAStore) return Fail(OpenStatus::Failed);
    damage = sqlite3_errmsg(m_Db);
  } else if (check != "ok") {
    damage = check;
  }
  std::string tables = "0";
  if (damage.empty()) {
    rc = QueryText("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", tables);
    if (rc != SQLITE_OK) return Fail(Classify(rc, true));
  }
  if (!damage.empty() || tables != "0") {
    // Load whatever can be read even from a damaged file, so it can be carried into a fresh one.
    rc = LoadValues(file, values);
    if (rc != SQLITE_OK) {
      const OpenStatus status = Classify(rc, true);
      if (status == OpenStatus::Failed) return Fail(status);
      if (damage.empty()) damage = sqlite3_errmsg(m_Db);
    }
  }
  if (!damage.empty()) {
    Close();
    return {OpenStatus::NotAStore, damage};
  }

  // From here on the values are read: whatever stops the file from being written (a read-only file
  // or folder, a full disk, a header that marks the file read-only) keeps them for the run.
  if (readOnly) return Unwritable("opened for reading only");
  if (sqlite3_db_readonly(m_Db, "main") == 1) return Unwritable("the file is read-only");
  std::string mode;
  rc = QueryText("PRAGMA journal_mode = WAL", mode);
  if (rc != SQLITE_OK) return Unwritable(sqlite3_errmsg(m_Db));
  if (mode != "wal") {
    Log::Warning("StoredSettings: '{}' runs in journal mode '{}' instead of WAL", PathText(file), mode);
  }
  // In WAL mode, synchronous=NORMAL writes every commit to the WAL file before COMMIT returns, so a
  // killed process loses nothing committed and the file stays consistent; only the WAL's fsync is
  // deferred to checkpoints, so a power loss or OS crash may drop the last commits (never corrupts).
  rc = Exec("PRAGMA synchronous = NORMAL");
  if (rc != SQLITE_OK) return Unwritable(sqlite3_errmsg(m_Db));
  rc = Exec(kCreateTable);
  if (rc != SQLITE_OK) {
    if (Classify(rc, true) == OpenStatus::NotAStore) return Fail(OpenStatus::NotAStore);
    return Unwritable(sqlite3_errmsg(m_Db));
  }
  // Reading never tells whether the disk takes a write (a full disk, say). A transaction that makes
  // and drops a table commits a real page without changing what the store holds; when it fails it
  // rolls back and the file is as it was.
  rc = Exec("BEGIN IMMEDIATE; CREATE TABLE write_probe (x); DROP TABLE write_probe; COMMIT");
  if (rc != SQLITE_OK) {
    const std::string reason = sqlite3_errmsg(m_Db);
    if (!sqlite3_get_autocommit(m_Db)) Exec("ROLLBACK");
    return Unwritable(reason);
  }

  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {"BEGIN IMMEDIATE", &m_Begin},
      {"COMMIT", &m_Commit},
      {"ROLLBACK", &m_Rollback},
      {"INSERT INTO settings (key, value) VALUES (?1, ?2) "
       "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
       &m_Upsert},
      {"DELETE FROM settings WHERE key = ?1", &m_Delete},
      {"DELETE FROM settings", &m_DeleteAll},
  };
  for (const auto& [sql, stmt] : statements) {
    rc = Prepare(sql, stmt);
    if (rc != SQLITE_OK) return Fail(Classify(rc, true));
  }
  sqlite3_db_config(m_Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);  // a healthy store folds its WAL on close
  return {OpenStatus::Ok, {}};
}

int Database::QueryText(const char* sql, std::string& firstColumn) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(m_Db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      firstColumn = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

int Database::LoadValues(const fs::path& file, ValueMap& values) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(m_Db, "SELECT key, value FROM settings", -1, &stmt, nullptr);
  int ignored = 0;
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      if (!keyText) {
        ++ignored;
        continue;
      }
      std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
      switch (sqlite3_column_type(stmt, 1)) {
        case SQLITE_INTEGER: {
          const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
          if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            ++ignored;
          } else {
            values.insert_or_assign(std::move(key), static_cast<int>(v));
          }
          break;
        }
        case SQLITE_TEXT: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
          values.insert_or_assign(std::move(key),
                                  std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))));
          break;
        }
        default: ++ignored; break;
      }
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (ignored > 0) {
    Log::Warning("StoredSettings: '{}' holds {} values that are neither 32-bit ints nor strings; ignored",
                 PathText(file), ignored);
  }
  return rc;
}

int Database::Run(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool Database::Commit(bool deleteAll, const PendingMap& pending, std::string& error) {
  int rc = Run(m_Begin);
  if (rc == SQLITE_OK && deleteAll) rc = Run(m_DeleteAll);
  for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) {
    const auto& [key, change] = *it;
    sqlite3_stmt* stmt = change ? m_Upsert : m_Delete;
    // Keys and values are bound as parameters; SQLITE_STATIC is fine, they outlive the step.
    rc = sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK && change) {
      if (const int* i = std::get_if<int>(&*change)) {
        rc = sqlite3_bind_int(stmt, 2, *i);
      } else {
        const std::string& s = std::get<std::string>(*change);
        rc = sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    if (rc == SQLITE_OK) {
      rc = Run(stmt);
    } else {
      sqlite3_clear_bindings(stmt);
    }
  }
  if (rc == SQLITE_OK) rc = Run(m_Commit);
  if (rc == SQLITE_OK) return true;
  error = sqlite3_errmsg(m_Db);
  if (!sqlite3_get_autocommit(m_Db)) Run(m_Rollback);
  return false;
}

void Database::Close() {
  for (sqlite3_stmt** stmt : {&m_Begin, &m_Commit, &m_Rollback, &m_Upsert, &m_Delete, &m_DeleteAll}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (m_Db) sqlite3_close_v2(m_Db);
  m_Db = nullptr;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += std::string(suffix);
  return p;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Moves a damaged file (and its WAL, which must never be replayed onto a fresh file) out of the way
// as `<file>.corrupt-<n>`, n being the first number free for both. A WAL left without its file (a
// kill between the two renames) goes aside alone. Returns the new name, or nullopt.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  std::error_code ec;
  const fs::path wal = WithSuffix(file, "-wal");
  for (int n = 1; n < 100000; ++n) {
    const fs::path aside = WithSuffix(file, ".corrupt-" + std::to_string(n));
    const fs::path walAside = WithSuffix(aside, "-wal");
    if (Exists(aside) || Exists(walAside)) continue;
    if (Exists(file)) {
      fs::rename(file, aside, ec);
      if (ec) {
        error = ec.message();
        return std::nullopt;
      }
    }
    if (Exists(wal)) {
      fs::rename(wal, walAside, ec);
      if (ec) fs::remove(wal, ec);
    }
    fs::remove(WithSuffix(file, "-shm"), ec);  // only an index into the WAL; rebuilt on open
    return aside;
  }
  error = "no free name";
  return std::nullopt;
}

// ---- Recovery of a damaged file ---------------------------------------------------------------------
//
// A damaged store is replaced in steps after each of which a killed process loses nothing:
//   1. the rows still readable are written into `settings.db.recovering`, committed and synced;
//   2. that file is renamed `settings.db.recovered` (complete from now on) and the folder synced;
//   3. the damaged file and its WAL are moved aside as `settings.db.corrupt-<n>`;
//   4. `settings.db.recovered` becomes `settings.db`.
// Until step 2 the damaged file is still in place and the next start recovers it again; after it,
// the next start finishes steps 3 and 4 before it opens anything. The values are never only in the
// file moved aside.

constexpr const char* kRecoveringSuffix = ".recovering";
constexpr const char* kRecoveredSuffix = ".recovered";

bool SyncPath(const fs::path& p, bool directory) {
  const int fd = ::open(p.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

void RemoveFileAndJournals(const fs::path& file) {
  std::error_code ec;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(WithSuffix(file, suffix), ec);
}

// Step 1: a complete store holding `values`, in the rollback journal mode so that it is one file.
bool WriteRecoveredStore(const fs::path& target, const ValueMap& values, std::string& error) {
  RemoveFileAndJournals(target);
  sqlite3* db = nullptr;
  const std::u8string name = target.u8string();
  int rc = sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_stmt* insert = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v2(db, "INSERT INTO settings (key, value) VALUES (?1, ?2)", -1, &insert, nullptr);
  }
  for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
    const auto& [key, value] = *it;
    rc = sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) break;
    if (const int* i = std::get_if<int>(&value)) {
      rc = sqlite3_bind_int(insert, 2, *i);
    } else {
      const std::string& text = std::get<std::string>(value);
      rc = sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
    rc = SQLITE_ERROR;
    error = "could not close the recovered store";
  }
  if (rc == SQLITE_OK && !SyncPath(target, false)) {
    rc = SQLITE_IOERR;
    error = "could not sync the recovered store";
  }
  if (rc != SQLITE_OK) RemoveFileAndJournals(target);
  return rc == SQLITE_OK;
}

// Steps 3 and 4, also for a recovery a killed process left half done. Returns the name the damaged
// file went to (empty when there was none), or nullopt with `error`.
std::optional<fs::path> FinishRecovery(const fs::path& file, std::string& error) {
  fs::path aside;
  if (Exists(file) || Exists(WithSuffix(file, "-wal"))) {
    std::optional<fs::path> moved = MoveAside(file, error);
    if (!moved) return std::nullopt;
    aside = *moved;
  }
  std::error_code ec;
  fs::rename(WithSuffix(file, kRecoveredSuffix), file, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  SyncPath(file.parent_path(), true);
  return aside;
}

// Steps 1 to 4 for a damaged `file` whose readable rows are `values`.
std::optional<fs::path> Recover(const fs::path& file, const ValueMap& values, std::string& error) {
  const fs::path recovering = WithSuffix(file, kRecoveringSuffix);
  if (!WriteRecoveredStore(recovering, values, error)) return std::nullopt;
  std::error_code ec;
  fs::rename(recovering, WithSuffix(file, kRecoveredSuffix), ec);
  if (ec) {
    error = ec.message();
    RemoveFileAndJournals(recovering);
    return std::nullopt;
  }
  SyncPath(file.parent_path(), true);
  return FinishRecovery(file, error);
}

// Before a store is opened: finish a recovery that a killed process left after step 2, and drop the
// unfinished file of one it left before.
void ResumeRecovery(const fs::path& file) {
  RemoveFileAndJournals(WithSuffix(file, kRecoveringSuffix));
  if (!Exists(WithSuffix(file, kRecoveredSuffix))) return;
  std::string error;
  if (const std::optional<fs::path> aside = FinishRecovery(file, error)) {
    Log::Error("StoredSettings: finished the recovery of '{}' that was interrupted{}", PathText(file),
               aside->empty() ? std::string() : fmt::format("; the damaged file is '{}'", PathText(*aside)));
  } else {
    Log::Error("StoredSettings: could not finish the interrupted recovery of '{}': {}", PathText(file), error);
  }
}

// A file shorter than SQLite's 100-byte header holds no store; SQLite would take an empty one as a
// new database and say nothing of it.
std::optional<std::string> TooShortToBeAStore(const fs::path& file) {
  std::error_code ec;
  const auto status = fs::symlink_status(file, ec);
  if (ec || !fs::is_regular_file(status)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || size >= 100) return std::nullopt;
  // An empty file whose WAL holds the pages is a store that was never checkpointed.
  const fs::path wal = WithSuffix(file, "-wal");
  if (size == 0 && Exists(wal) && fs::file_size(wal, ec) > 0 && !ec) return std::nullopt;
  return size == 0 ? std::string("the file is empty") : fmt::format("the file is only {} bytes long", size);
}

// ---- The store --------------------------------------------------------------------------------------

struct Store {
  std::mutex mutex;
  ValueMap values;  // every value of the store: reads never touch the file
  PendingMap pending;
  bool pendingDeleteAll = false;
  Database db;
  DataFolderLock lock;
  fs::path file;
  bool commitFailing = false;
  // Why the last Open could not give the store a file to write (empty when it did, or before any
  // Open), and whether that was another process holding the data folder.
  std::string notSaving;
  bool inUseElsewhere = false;

  ~Store();
};

// Commits the pending changes; on failure they stay pending and are retried at the next frame.
void Flush(Store& s, bool log) {
  if (!s.pendingDeleteAll && s.pending.empty()) return;
  if (!s.db.IsOpen()) {
    s.pending.clear();
    s.pendingDeleteAll = false;
    return;
  }
  std::string error;
  if (s.db.Commit(s.pendingDeleteAll, s.pending, error)) {
    if (s.commitFailing && log) Log::Info("StoredSettings: '{}' is being written again", PathText(s.file));
    s.commitFailing = false;
    s.pending.clear();
    s.pendingDeleteAll = false;
    return;
  }
  if (!s.commitFailing && log) {
    Log::Error("StoredSettings: could not write '{}': {}; keeping the changes and retrying every frame",
               PathText(s.file), error);
  }
  s.commitFailing = true;
}

void CloseStore(Store& s, bool log) {
  Flush(s, log);
  if (log && (s.pendingDeleteAll || !s.pending.empty())) {
    Log::Error("StoredSettings: {} changes could not be written to '{}' and are lost", s.pending.size(),
               PathText(s.file));
  }
  s.db.Close();
  s.lock.Release();
  s.file.clear();
  s.values.clear();
  s.pending.clear();
  s.pendingDeleteAll = false;
  s.commitFailing = false;
  s.notSaving.clear();
  s.inUseElsewhere = false;
}

// A game that quits without Close still keeps its last frame. The log may already be gone during
// static destruction, so this close says nothing.
Store::~Store() { CloseStore(*this, false); }

Store& GetStore() {
  static Store store;
  return store;
}

void SetValue(std::string_view key, Value value) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it != s.values.end() && it->second == value) return;  // not a change: nothing to commit
  if (it == s.values.end()) {
    s.values.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  if (auto p = s.pending.find(key); p != s.pending.end()) {
    p->second = std::move(value);
  } else {
    s.pending.emplace(std::string(key), std::move(value));
  }
}

bool TooLarge(std::string_view what, std::string_view key, std::size_t bytes) {
  if (bytes <= kMaxBytes) return false;
  Log::Error("StoredSettings: {} of '{:.40}' is {} bytes, over the limit of {}; not stored", what, key, bytes,
             kMaxBytes);
  return true;
}

}  // namespace

// ---- Public API -------------------------------------------------------------------------------------

namespace {

// The store keeps working from memory; the player is told once, here, that nothing will be kept.
bool MemoryOnly(Store& s, std::string message) {
  Log::Error("StoredSettings: {}", message);
  s.notSaving = std::move(message);
  s.db.Close();
  s.lock.Release();
  return false;
}

}  // namespace

bool StoredSettings::Open(const fs::path& dataDir) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  if (s.db.IsOpen()) {
    CloseStore(s, true);
  } else if (!s.values.empty()) {
    // The file's values win: a value made up before the store was opened (a first-read default,
    // say) must not overwrite the player's stored one.
    Log::Warning("StoredSettings: {} values written before the store was opened are replaced by the stored ones",
                 s.values.size());
    CloseStore(s, true);
  } else {
    CloseStore(s, false);
  }

  if (dataDir.empty()) return MemoryOnly(s, "no data directory; keeping settings in memory only");
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    return MemoryOnly(s, fmt::format("cannot create the data directory '{}': {}; keeping settings in memory only",
                                     PathText(dataDir), ec.message()));
  }

  // One process holds a data folder: two games writing one store would undo each other's progress.
  std::string lockError;
  const DataFolderLock::Status lockStatus = s.lock.Acquire(dataDir, lockError);
  if (lockStatus == DataFolderLock::Status::InUse) {
    s.inUseElsewhere = true;
    return MemoryOnly(s, fmt::format("the data folder '{}' is in use by another instance of the game; "
                                     "keeping settings in memory only",
                                     PathText(dataDir)));
  }
  // Without the lock (an unwritable folder, say) the file is only read: its values serve the run.
  const bool readOnly = lockStatus != DataFolderLock::Status::Held;

  const fs::path file = dataDir / kFileName;
  if (!readOnly) ResumeRecovery(file);
  ValueMap loaded;
  OpenOutcome outcome;
  if (std::optional<std::string> shortFile = TooShortToBeAStore(file)) {
    outcome = {OpenStatus::NotAStore, *shortFile};
  } else {
    outcome = s.db.Open(file, loaded, readOnly ? Access::Read : Access::Write);
  }
  if (outcome.status == OpenStatus::Failed && Exists(file)) {
    // A store in WAL mode needs its index file next to it, even to be read by a second connection;
    // in a read-only folder or on a full disk that fails, yet the store can still be read. The last
    // way reads the main file alone: anything only in its WAL is not seen.
    for (const Access access : {Access::Read, Access::ReadPrivately, Access::ReadMainFile}) {
      ValueMap readable;
      if (s.db.Open(file, readable, access).status == OpenStatus::ReadOnly) {
        loaded = std::move(readable);
        outcome.status = OpenStatus::ReadOnly;
        break;
      }
    }
  }
  if (readOnly && outcome.status == OpenStatus::ReadOnly) {
    outcome.reason = fmt::format("the data folder cannot be locked: {}", lockError);
  }
  if (outcome.status == OpenStatus::Failed) {
    return MemoryOnly(s, fmt::format("cannot open '{}': {}; keeping settings in memory only", PathText(file),
                                     outcome.reason));
  }
  if (outcome.status == OpenStatus::ReadOnly || (readOnly && outcome.status == OpenStatus::NotAStore)) {
    s.values = std::move(loaded);
    return MemoryOnly(s, fmt::format("'{}' cannot be written ({}); its {} values are used for this run but "
                                     "progress cannot be saved",
                                     PathText(file), outcome.reason, s.values.size()));
  }
  if (outcome.status == OpenStatus::NotAStore) {
    // `loaded` holds the rows that were still readable; they serve this session either way.
    std::string error;
    const std::optional<fs::path> aside = Recover(file, loaded, error);
    if (!aside) {
      s.values = std::move(loaded);
      return MemoryOnly(s, fmt::format("'{}' is not a readable settings store ({}) and cannot be recovered ({}); "
                                       "keeping settings in memory only",
                                       PathText(file), outcome.reason, error));
    }
    Log::Error("StoredSettings: '{}' is not a readable settings store ({}); moved it to '{}' and started a "
               "fresh store{}",
               PathText(file), outcome.reason, PathText(*aside),
               loaded.empty() ? std::string() : fmt::format(" with the {} values still readable", loaded.size()));
    ValueMap carried;
    outcome = s.db.Open(file, carried);
    if (outcome.status != OpenStatus::Ok) {
      s.values = std::move(loaded);
      return MemoryOnly(s, fmt::format("cannot open the recovered '{}': {}; keeping settings in memory only",
                                       PathText(file), outcome.reason));
    }
    s.file = file;
    s.values = std::move(carried);
    return true;
  }
  s.file = file;
  s.values = std::move(loaded);
  return true;
}

void StoredSettings::Close() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  CloseStore(s, true);
}

std::string StoredSettings::NotSavingReason() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  return s.notSaving;
}

bool StoredSettings::InUseElsewhere() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  return s.inUseElsewhere;
}

bool StoredSettings::IsOpen() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  return s.db.IsOpen();
}

fs::path StoredSettings::FilePath() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  return s.file;
}

fs::path StoredSettings::DefaultDataDir() {
  // The XDG rules: an unset, empty or relative XDG_DATA_HOME is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / "lift";
  }
  std::string home;
  if (const char* env = std::getenv("HOME"); env && *env) home = env;
#ifdef LIFT_HAS_PASSWD
  if (home.empty()) {
    passwd entry{};
    passwd* found = nullptr;
    std::string buffer(16384, '\0');
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
      home = found->pw_dir;
    }
  }
#endif
  if (home.empty()) {
    Log::Warning("StoredSettings: neither XDG_DATA_HOME nor a home directory is known; no default data directory");
    return {};
  }
  return fs::path(home) / ".local" / "share" / "lift";
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

void StoredSettings::SetInt(std::string_view key, int value) {
  if (TooLarge("the key", key, key.size())) return;
  SetValue(key, value);
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
  if (TooLarge("the key", key, key.size()) || TooLarge("the value", key, value.size())) return;
  SetValue(key, std::string(value));
}

bool StoredSettings::HasKey(std::string_view key) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  return s.values.find(key) != s.values.end();
}

void StoredSettings::DeleteKey(std::string_view key) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  if (auto p = s.pending.find(key); p != s.pending.end()) {
    p->second.reset();
  } else {
    s.pending.emplace(std::string(key), std::nullopt);
  }
}

void StoredSettings::DeleteAll() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  if (s.values.empty() && s.pending.empty()) return;  // the file is empty already
  // Deleting every row covers the pending changes too; later writes this frame go after it.
  s.values.clear();
  s.pending.clear();
  s.pendingDeleteAll = true;
}

void StoredSettings::Save() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  Flush(s, true);
}

void StoredSettings::EndFrame() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  Flush(s, true);
}

}  // namespace Engine
