#include "engine/settings/StoredSettings.h"

// Sections: schema and limits; Database (one SQLite connection and its statements); the store's
// state and frame commits; the public API.

#include "engine/core/Log.h"

#include <sqlite3.h>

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
  Failed,     // the file cannot be used at all (permissions, I/O, locked by another process)
};

struct OpenOutcome {
  OpenStatus status;
  std::string reason;
};

// Errors that say the file's contents are bad, as opposed to the file being unreachable.
OpenStatus Classify(int rc, bool schemaStep) {
  const int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return OpenStatus::NotAStore;
  // Our SQL is fixed, so a plain error while creating or preparing against the table means the
  // table that is there is not ours.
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
  /// rows that could still be read and the connection is closed.
  OpenOutcome Open(const fs::path& file, ValueMap& values);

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

OpenOutcome Database::Open(const fs::path& file, ValueMap& values) {
  Close();
  const std::u8string name = file.u8string();  // SQLite takes UTF-8 file names
  int rc = sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &m_Db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    OpenOutcome outcome{OpenStatus::Failed, m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(rc)};
    Close();
    return outcome;
  }
  sqlite3_extended_result_codes(m_Db, 1);
  sqlite3_busy_timeout(m_Db, kBusyTimeoutMs);

  // Everything is read and checked before anything is written, so a file that turns out not to be
  // a store is moved aside exactly as it was found. The first read fails on a file that is not a
  // database at all.
  std::string damage;  // set when the file is readable only in part
  std::string check;
  rc = QueryText("PRAGMA quick_check", check);
  if (rc != SQLITE_OK) {
    if (Classify(rc, false) != OpenStatus::NotAStore) return Fail(OpenStatus::Failed);
    damage = sqlite3_errmsg(m_Db);
  } else if (check != "ok") {
    damage = check;
  }
  std::string tables = "0";
  if (damage.empty()) {
    rc = QueryText("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", tables);
    if (rc != SQLITE_OK) return Fail(Classify(rc, false));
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

  std::string mode;
  rc = QueryText("PRAGMA journal_mode = WAL", mode);
  if (rc != SQLITE_OK) return Fail(Classify(rc, false));
  if (mode != "wal") {
    Log::Warning("StoredSettings: '{}' runs in journal mode '{}' instead of WAL", PathText(file), mode);
  }
  // In WAL mode, synchronous=NORMAL writes every commit to the WAL file before COMMIT returns, so a
  // killed process loses nothing committed and the file stays consistent; only the WAL's fsync is
  // deferred to checkpoints, so a power loss or OS crash may drop the last commits (never corrupts).
  rc = Exec("PRAGMA synchronous = NORMAL");
  if (rc != SQLITE_OK) return Fail(Classify(rc, false));
  rc = Exec(kCreateTable);
  if (rc != SQLITE_OK) return Fail(Classify(rc, true));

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

// Moves a damaged file (and its WAL, which must never be replayed onto a fresh file) out of the way
// as `<file>.corrupt-<n>`, n being the first free number. Returns the new name, or nullopt.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  std::error_code ec;
  for (int n = 1; n < 100000; ++n) {
    fs::path aside = file;
    aside += ".corrupt-" + std::to_string(n);
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    fs::rename(file, aside, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
    fs::path wal = file;
    wal += "-wal";
    if (fs::exists(fs::symlink_status(wal, ec))) {
      fs::path walAside = aside;
      walAside += "-wal";
      fs::rename(wal, walAside, ec);
      if (ec) fs::remove(wal, ec);
    }
    fs::path shm = file;
    shm += "-shm";
    fs::remove(shm, ec);  // only an index into the WAL; rebuilt on open
    return aside;
  }
  error = "no free name";
  return std::nullopt;
}

// ---- The store --------------------------------------------------------------------------------------

struct Store {
  std::mutex mutex;
  ValueMap values;  // every value of the store: reads never touch the file
  PendingMap pending;
  bool pendingDeleteAll = false;
  Database db;
  fs::path file;
  bool commitFailing = false;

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
  s.file.clear();
  s.values.clear();
  s.pending.clear();
  s.pendingDeleteAll = false;
  s.commitFailing = false;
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
  }

  if (dataDir.empty()) {
    Log::Error("StoredSettings: no data directory; keeping settings in memory only");
    return false;
  }
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    Log::Error("StoredSettings: cannot create the data directory '{}': {}; keeping settings in memory only",
               PathText(dataDir), ec.message());
    return false;
  }

  const fs::path file = dataDir / kFileName;
  ValueMap loaded;
  OpenOutcome outcome = s.db.Open(file, loaded);
  if (outcome.status == OpenStatus::Failed) {
    Log::Error("StoredSettings: cannot open '{}': {}; keeping settings in memory only", PathText(file),
               outcome.reason);
    return false;
  }
  if (outcome.status == OpenStatus::NotAStore) {
    // `loaded` holds the rows that were still readable; they serve this session either way.
    std::string error;
    const std::optional<fs::path> aside = MoveAside(file, error);
    if (!aside) {
      Log::Error("StoredSettings: '{}' is not a readable settings store ({}) and cannot be moved aside ({}); "
                 "keeping settings in memory only",
                 PathText(file), outcome.reason, error);
      s.values = std::move(loaded);
      return false;
    }
    Log::Error("StoredSettings: '{}' is not a readable settings store ({}); moved it to '{}' and started a "
               "fresh store{}",
               PathText(file), outcome.reason, PathText(*aside),
               loaded.empty() ? std::string() : fmt::format(" with the {} values still readable", loaded.size()));
    ValueMap none;
    outcome = s.db.Open(file, none);
    if (outcome.status != OpenStatus::Ok) {
      Log::Error("StoredSettings: cannot create a fresh '{}': {}; keeping settings in memory only",
                 PathText(file), outcome.reason);
      s.values = std::move(loaded);
      return false;
    }
    s.file = file;
    for (const auto& [key, value] : loaded) s.pending.emplace(key, value);
    s.values = std::move(loaded);
    Flush(s, true);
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
