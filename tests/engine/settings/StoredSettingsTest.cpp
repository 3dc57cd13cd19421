#include "engine/settings/StoredSettings.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/settings/StoredSettingsSystem.h"
#include "tests/engine/settings/SettingsTestDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::StoredSettings;
using SettingsTest::TempDir;
namespace fs = std::filesystem;

// Reads in binary so that no byte is altered. A file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes on return, so the bytes are in place before the store
// opens the file.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same seed gives the same bytes on each run, so a failure can be repeated.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
  return bytes;
}

/// A second, independent connection to the store's file: sees only what the store has committed.
class FileReader {
 public:
  // Opening read-only does not create a missing file, so the store must have been opened on the
  // directory first.
  explicit FileReader(const fs::path& file) {
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &m_Db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  }
  ~FileReader() { sqlite3_close_v2(m_Db); }

  /// "<typeof>:<value>" of the stored row, or nullopt when the key has no row.
  std::optional<std::string> Row(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    // The type is selected along with the value because the text 42 and the integer 42 would
    // otherwise look alike.
    sqlite3_prepare_v2(m_Db, "SELECT typeof(value), value FROM settings WHERE key = ?1", -1, &stmt, nullptr);
    // The length is passed explicitly, so a key may be empty or contain a nul byte.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> row;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      // SQLite owns these texts and releases them with the statement, so they are copied into the
      // row before it is finalized. An integer is converted to text here: 2500 reads as
      // "integer:2500".
      row = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + ":" +
            reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    }
    sqlite3_finalize(stmt);
    return row;
  }
  /// Changes whenever another connection commits.
  int DataVersion() { return IntPragma("PRAGMA data_version"); }
  std::string JournalMode() {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(m_Db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    std::string mode;
    if (sqlite3_step(stmt) == SQLITE_ROW) mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return mode;
  }

 private:
  int IntPragma(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(m_Db, sql, -1, &stmt, nullptr);
    int v = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return v;
  }
  sqlite3* m_Db = nullptr;
};

class StoredSettingsTest : public ::testing::Test {
 protected:
  // Values left in memory by an earlier test would otherwise be visible in this one.
  void SetUp() override { StoredSettings::Close(); }
  // Runs before m_Dir is destroyed, so the store has let go of its file when the directory is
  // removed.
  void TearDown() override { StoredSettings::Close(); }

  // Closing drops the values held in memory, so what a test reads after this came from the file.
  // The open must also log nothing, which shows that the file was accepted as it is.
  void Reopen() {
    StoredSettings::Close();
    LogCapture log;
    ASSERT_TRUE(StoredSettings::Open(m_Dir.Path()));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
  }

  TempDir m_Dir;
};

// ---- Values ---------------------------------------------------------------------------------------

struct ValueCase {
  std::string key;
  // The type held here decides which setter writes the value and which getter must return it.
  std::variant<int, std::string> value;
};

// Covers both ends of the int range and awkward texts and keys. The text with an embedded nul is
// given its length, 6 + 1 + 5 = 12, because it would otherwise end at the nul.
std::vector<ValueCase> ValueCases() {
  return {
      {"zero", 0},
      {"negative", -1},
      {"min", INT_MIN},
      {"max", INT_MAX},
      {"Coins", 2500},
      {"empty", std::string()},
      {"plain", std::string("Character_2")},
      {"unicode", std::string("Jugador \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80")},
      {"embedded nul", std::string("before\0after", 12)},
      {"quotes", std::string("'; DROP TABLE settings; --")},
      {"numeric text stays text", std::string("42")},
      {"large", std::string(200000, 'x')},
      {"", std::string("the empty key is a key")},
      {"key with 'quotes' and \"doubles\"", 7},
  };
}

// Reads each key with both getters. The defaults 12345 and "default" are not among the case
// values, so getting one back means the stored value was not returned.
void ExpectStored(const ValueCase& c) {
  SCOPED_TRACE(c.key);
  EXPECT_TRUE(StoredSettings::HasKey(c.key));
  if (const int* i = std::get_if<int>(&c.value)) {
    EXPECT_EQ(StoredSettings::GetInt(c.key, 12345), *i);
    EXPECT_EQ(StoredSettings::GetString(c.key, "default"), "default");  // another type reads as the default
  } else {
    EXPECT_EQ(StoredSettings::GetString(c.key, "default"), std::get<std::string>(c.value));
    EXPECT_EQ(StoredSettings::GetInt(c.key, 12345), 12345);
  }
}

TEST_F(StoredSettingsTest, ValuesRoundTripInMemoryAndAcrossReopen) {
  ASSERT_TRUE(StoredSettings::Open(m_Dir.Path()));
  LogCapture log;
  for (const ValueCase& c : ValueCases()) {
    if (const int* i = std::get_if<int>(&c.value)) {
      StoredSettings::SetInt(c.key, *i);
    } else {
      StoredSettings::SetString(c.key, std::get<std::string>(c.value));
    }
  }
  // This pass runs before the frame ends, so it reads values not yet committed. The pass after
  // Reopen reads the same cases from the file.
  for (const ValueCase& c : ValueCases()) ExpectStored(c);
  EXPECT_TRUE(log.Entries().empty()) << "type mismatches are normal and log nothing";

  Reopen();
  for (const ValueCase& c : ValueCases()) ExpectStored(c);
}

TEST_F(StoredSettingsTest, AbsentKeysReadAsTheDefault) {
  ASSERT_TRUE(StoredSettings::Open(m_Dir.Path()));
  EXPECT_FALSE(StoredSettings::HasKey("SavedFloor"));
  EXPECT_EQ(StoredSettings::GetInt("SavedFloor"), 0);
  EXPECT_EQ(StoredSettings::GetInt("SavedFloor", 1), 1);
  EXPECT_EQ(StoredSettings::GetString("SavedPlayerSkin"), "");
  EXPECT_EQ(StoredSettings::GetString("SavedPlayerSkin", "Character_2"), "Character_2");
  EXPECT_FALSE(StoredSettings::HasKey("SavedFloor")) << "reading a default does not store it";
}

TEST_F(StoredSettingsTest, WritingTheOtherTypeReplacesTheValueAndItsType) {
  ASSERT_TRUE(StoredSettings::Open(m_Dir.Path()));
  StoredSettings::SetInt("v", 5);
  // Commits the integer first, so the text has to replace a row already in the file and not just a
  // pending value.
  StoredSettings::EndFrame();
  StoredSettings::SetString("v", "five");
  EXPECT_EQ(StoredSettings::GetInt("v", -1), -1);
  EXPECT_EQ(StoredSettings::GetString("v"), "five");
  Reopen();
  EXPECT_EQ(StoredSettings::GetInt("v", -1), -1);
  EXPECT_EQ(StoredSettings::GetString("v"), "five");
  // The getters show the type the store reports; the row shows the type that is really in the
  // file.
  FileReader file(m_Dir.File());
  EXPECT_EQ(file.Row("v"), "text:five");
}

TEST_F(StoredSettingsTest, DeletesAreStored) {
  ASSERT_TRUE(StoredSettings::Open(m_Dir.Path()));
  StoredSettings::SetInt("a", 1);
  StoredSettings::SetString("b", "two");
  StoredSettings::SetInt("c", 3);
  // Puts the three rows in the file, so the delete of b below has to remove a stored row.
  StoredSettings::Save();

  StoredSettings::DeleteKey("b");
  // Deleting a key that does not exist is allowed and must not disturb the other changes in the
  // frame.
  StoredSettings::DeleteKey("never stored");
  StoredSettings::SetInt("d", 4);
  StoredSettings::DeleteKey("d");  // set and deleted within one frame
  EXPECT_FALSE(StoredSettings::HasKey("b"));
  EXPECT_EQ(StoredSettings::GetString("b", "gone"), "gone");
  StoredSettings::EndFrame();
  Reopen();
  EXPECT_EQ(StoredSettings::GetInt("a"), 1);
  EXPECT_FALSE(StoredSettings::HasKey("b"));
  EXPECT_EQ(StoredSettings::GetInt("c"), 3);
  EXPECT_FALSE(StoredSettings::HasKey("d"));

  // DeleteAll followed by writes in the same frame keeps only the later writes.
  StoredSettings::SetInt("c", 30);
  // Has to drop the committed rows as well as the 30 just written to c and not yet committed.
  StoredSettings::DeleteAll();
  EXPECT_FALSE(StoredSettings::HasKey("a"));
  StoredSettings::SetInt("after", 1);
  StoredSettings::EndFrame();
  Reopen();
  EXPECT_FALSE(StoredSettings::HasKey("a"));
  EXPECT_FALSE(StoredSettings::HasKey("c"));
  EXPECT_EQ(StoredSettings::GetInt("after"), 1);
}

// ---- Commits --------------------------------------------------------------------------------------

TEST_F(StoredSettingsTest, WritesReachTheFileAtTheEndOfTheFrameOrOnSave) {
  ASSERT_TRUE(StoredSettings::Open(m_Dir.Path()));
  FileReader file(m_Dir.File());
  EXPECT_EQ(file.JournalMode(), "wal");

  StoredSettings::SetInt("Coins", 2500);
  StoredSettings::SetString("Nickname", "Player123456");
  EXPECT_EQ(file.Row("Coins"), std::nullopt) << "nothing is written before the frame ends";
  StoredSettings::EndFrame();
  EXPECT_EQ(file.Row("Coins"), "integer:2500");
  EXPECT_EQ(file.Row("Nickname"), "text:Player123456");

  // The number stays the same until another connection commits, so equal values before and after
  // EndFrame mean that the store wrote nothing.
  int version = file.DataVersion();
  StoredSettings::EndFrame();
  EXPECT_EQ(file.DataVersion(), version) << "a frame without changes commits nothing";
  StoredSettings::SetInt("Coins", 2500);  // the same value again is not a change
  StoredSettings::DeleteKey("absent");
  StoredSettings::EndFrame();
  EXPECT_EQ(file.DataVersion(), version);

  StoredSettings::SetString("BannedNicknames", "Rude|Ruder");
  StoredSettings::Save();
  EXPECT_EQ(file.Row("BannedNicknames"), "text:Rude|Ruder");
  // Shows that the counter does move on a real commit, which gives the two equality checks above
  // their meaning.
  EXPECT_NE(file.DataVersion(), version);
}

TEST_F(StoredSettingsTest, TheMainLoopCommitsAtTheEndOfEachFrameAndClosesAtShutdown) {
  using Engine::Application;
  Application::Initialize({});
  // The system links the store to the main loop: the test never calls EndFrame or Close itself
  // between here and Shutdown.
  Application::AddSystem(std::make_shared<Engine::StoredSettingsSystem>());
  ASSERT_TRUE(StoredSettings::Open(m_Dir.Path()));
  FileReader file(m_Dir.File());

  StoredSettings::SetInt("SavedFloor", 2);
  EXPECT_EQ(file.Row("SavedFloor"), std::nullopt);
  Application::Tick();
  EXPECT_EQ(file.Row("SavedFloor"), "integer:2");

  StoredSettings::SetInt("SavedFloor", 3);
  // No Tick follows the last write, so shutting down must commit it before it closes the store.
  Application::Shutdown();
  EXPECT_FALSE(StoredSettings::IsOpen());
  // The reader has its own connection and can still query the file after the store has closed.
  EXPECT_EQ(file.Row("SavedFloor"), "integer:3");
}

TEST_F(StoredSettingsTest, CloseCommitsAndCanBeRepeated) {
  StoredSettings::Close();  // never opened
  ASSERT_TRUE(StoredSettings::Open(m_Dir.Path()));
  EXPECT_EQ(StoredSettings::FilePath(), m_Dir.File());
  StoredSettings::SetInt("SavedFloor", 7);  // no EndFrame: Close commits it
  StoredSettings::Close();
  StoredSettings::Close();
  EXPECT_FALSE(StoredSettings::IsOpen());
  EXPECT_FALSE(StoredSettings::HasKey("SavedFloor")) << "a closed store is an empty memory store";
  Reopen();
  EXPECT_EQ(StoredSettings::GetInt("SavedFloor"), 7);

  // Opening another directory while open commits the first and shows only the second.
  TempDir other;
  StoredSettings::SetInt("only in first", 1);
  ASSERT_TRUE(StoredSettings::Open(other.Path()));
  EXPECT_FALSE(StoredSettings::HasKey("SavedFloor"));
  // This also moves the store off the second directory before that directory is removed at the end
  // of the test.
  Reopen();
  EXPECT_EQ(StoredSettings::GetInt("only in first"), 1);
}

// ---- Memory-only store ----------------------------------------------------------------------------

TEST_F(StoredSettingsTest, WorksInMemoryBeforeOpenAndTheFileWinsOnOpen) {
  EXPECT_FALSE(StoredSettings::IsOpen());
  StoredSettings::SetInt("Coins", 10);
  StoredSettings::SetString("Nickname", "Made up before open");
  StoredSettings::EndFrame();
  EXPECT_EQ(StoredSettings::GetInt("Coins"), 10);
  EXPECT_EQ(StoredSettings::GetString("Nickname"), "Made up before open");
  // Drops the values held in memory, so the next open starts with nothing written beforehand.
  StoredSettings::Close();

  ASSERT_TRUE(StoredSettings::Open(m_Dir.Path()));
  StoredSettings::SetString("Nickname", "Stored");
  StoredSettings::Close();

  // Sets up the conflict: the file says "Stored" while memory holds another value for the same
  // key. The open must warn and keep the file's value.
  StoredSettings::SetString("Nickname", "Made up before open");
  LogCapture log;
  ASSERT_TRUE(StoredSettings::Open(m_Dir.Path()));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "written before the store was opened"));
  EXPECT_EQ(StoredSettings::GetString("Nickname"), "Stored");
}

struct UnusableDirCase {
  const char* name;
  // Prepares the case in `root` and returns the data directory to open.
  fs::path (*prepare)(const fs::path& root);
};

// Each case makes the file impossible to open for a different reason: its parent path runs through
// a regular file, its name is taken by a directory, or no path is given. The store must report
// this once and go on working in memory.
TEST_F(StoredSettingsTest, UnusableDataDirectoryKeepsTheStoreInMemory) {
  const UnusableDirCase cases[] = {
      {"directory below a regular file",
       [](const fs::path& root) {
         WriteBytes(root / "file", "not a directory");
         return root / "file" / "lift";
       }},
      {"a directory where the file should be",
       [](const fs::path& root) {
         fs::create_directories(root / "lift" / "settings.db");
         return root / "lift";
       }},
      {"no directory at all", [](const fs::path&) { return fs::path(); }},
  };
  for (const UnusableDirCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new root for each case keeps the files of one from affecting the next.
    TempDir root;
    const fs::path dir = c.prepare(root.Path());
    LogCapture log;
    EXPECT_FALSE(StoredSettings::Open(dir));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "memory only"));
    // An empty path leaves nothing to look for in the message.
    if (!dir.empty()) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, dir.string()));
    }
    EXPECT_FALSE(StoredSettings::IsOpen());
    StoredSettings::SetInt("Coins", 99);
    StoredSettings::EndFrame();
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 99);
    // With the empty path this looks in the current working directory.
    EXPECT_FALSE(fs::exists(dir / "settings.db.corrupt-1")) << "an unreachable file is not moved aside";
    StoredSettings::Close();
  }
}

// ---- Damaged files --------------------------------------------------------------------------------

struct DamagedFileCase {
  const char* name;
  // Produces the bytes to place where the settings file belongs.
  std::string (*contents)();
};

// Makes a valid database whose settings table has other columns, so the store must notice the
// wrong layout, not broken bytes. The database is closed before its file is read so that the
// contents are complete.
std::string ForeignDatabase() {
  TempDir dir;
  sqlite3* db = nullptr;
  sqlite3_open(dir.File().c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE settings (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO settings VALUES (1, 'x')",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ReadBytes(dir.File());
}

// A healthy store of ours, closed cleanly (no WAL beside it).
std::string StoreBytes(int coins, int floor) {
  TempDir dir;
  StoredSettings::Close();
  EXPECT_TRUE(StoredSettings::Open(dir.Path()));
  StoredSettings::SetInt("Coins", coins);
  StoredSettings::SetInt("SavedFloor", floor);
  StoredSettings::Close();
  return ReadBytes(dir.File());
}

// Byte 47 ends the header's schema format number; 0xd7 is a format SQLite does not know.
std::string StoreWithADamagedSchemaFormat() {
  std::string bytes = StoreBytes(12345, 9);
  bytes[47] = '\xd7';
  return bytes;
}

TEST_F(StoredSettingsTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  const DamagedFileCase cases[] = {
      {"garbage", [] { return RandomBytes(4096, 1); }},
      {"database header over garbage", [] { return std::string("SQLite format 3\0", 16) + RandomBytes(8192, 2); }},
      {"a database of another program", &ForeignDatabase},
      {"a damaged schema format byte", &StoreWithADamagedSchemaFormat},
      {"an empty file", [] { return std::string(); }},
      {"a one-byte file", [] { return std::string("S"); }},
  };
  for (const DamagedFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string bad = c.contents();
    WriteBytes(dir.File(), bad);
    {
      LogCapture log;
      ASSERT_TRUE(StoredSettings::Open(dir.Path()));
      EXPECT_EQ(log.Count(LogLevel::Error), 1);
      EXPECT_TRUE(log.Contains(LogLevel::Error, dir.File().string()));
      EXPECT_TRUE(log.Contains(LogLevel::Error, "settings.db.corrupt-1"));
    }
    EXPECT_TRUE(ReadBytes(dir.Path() / "settings.db.corrupt-1") == bad) << "the bad file is kept as it was";
    EXPECT_FALSE(StoredSettings::HasKey("x"));
    StoredSettings::SetInt("Coins", 300);
    StoredSettings::Close();

    LogCapture log;
    ASSERT_TRUE(StoredSettings::Open(dir.Path()));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(StoredSettings::GetInt("Coins"), 300);
    StoredSettings::Close();
  }
}

TEST_F(StoredSettingsTest, EachDamagedFileGetsItsOwnNameAside) {
  for (int n = 1; n <= 3; ++n) {
    // From the second round on, this overwrites the fresh file that the previous round created and
    // closed. Earlier names aside are taken by then, so round 2 must use corrupt-2.
    WriteBytes(m_Dir.File(), "junk " + std::to_string(n));
    LogCapture log;
    ASSERT_TRUE(StoredSettings::Open(m_Dir.Path()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings.db.corrupt-" + std::to_string(n)));
    StoredSettings::Close();
  }
  // Checked after all rounds, so a later file that replaced an earlier one would be noticed.
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(ReadBytes(m_Dir.Path() / ("settings.db.corrupt-" + std::to_string(n))), "junk " + std::to_string(n));
  }
}

TEST_F(StoredSettingsTest, ReadableRowsOfADamagedStoreAreCarriedOver) {
  constexpr int kKeys = 3000;
  ASSERT_TRUE(StoredSettings::Open(m_Dir.Path()));
  for (int i = 0; i < kKeys; ++i) StoredSettings::SetInt("key" + std::to_string(i), i);
  StoredSettings::Close();  // the last close folds the WAL into the file

  // Overwrite the file's last page: the rows on the earlier pages are still readable.
  std::string bytes = ReadBytes(m_Dir.File());
  // SQLite's default page size. The damage must cover one whole page and leave the others alone.
  const std::size_t pageSize = 4096;
  // More than eight pages make sure that the one destroyed holds only a small share of the rows.
  ASSERT_GT(bytes.size(), 8 * pageSize);
  const std::string junk = RandomBytes(pageSize, 3);
  // In a file of 40960 bytes this replaces bytes 36864 to 40959; the length stays the same.
  bytes.replace(bytes.size() - pageSize, pageSize, junk);
  WriteBytes(m_Dir.File(), bytes);

  {
    LogCapture log;
    ASSERT_TRUE(StoredSettings::Open(m_Dir.Path()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings.db.corrupt-1"));
  }
  int carried = 0;
  for (int i = 0; i < kKeys; ++i) {
    const std::string key = "key" + std::to_string(i);
    if (!StoredSettings::HasKey(key)) continue;
    ++carried;
    // A carried row must keep its own value; rows that could not be read may be missing but not
    // wrong.
    EXPECT_EQ(StoredSettings::GetInt(key, -1), i);
  }
  // More than 1500 of the 3000 keys must survive. The upper limit shows that the damage really
  // cost some rows, so the recovery was put to use.
  EXPECT_GT(carried, kKeys / 2);
  EXPECT_LT(carried, kKeys);

  Reopen();  // the carried rows are in the fresh file
  int reopened = 0;
  for (int i = 0; i < kKeys; ++i) reopened += StoredSettings::HasKey("key" + std::to_string(i)) ? 1 : 0;
  EXPECT_EQ(reopened, carried);
}

// ---- Readable but not writable --------------------------------------------------------------------

struct UnwritableCase {
  const char* name;
  // Makes the store in `dir` unwritable; false when this process can write it anyway (root ignores
  // file modes), and the case is passed over.
  bool (*prepare)(const fs::path& dir);
  rlim_t fileSizeLimit = RLIM_INFINITY;  // a full disk: no file may grow past this
};

bool WritableAnyway(const fs::path& p) { return access(p.c_str(), W_OK) == 0; }

TEST_F(StoredSettingsTest, AReadableStoreThatCannotBeWrittenKeepsItsValuesForTheRunAndIsLeftAlone) {
  const UnwritableCase cases[] = {
      {"the header marks the file read-only",
       [](const fs::path& dir) {
         std::string bytes = ReadBytes(dir / "settings.db");
         bytes[18] = 3;  // a write version newer than this SQLite knows
         WriteBytes(dir / "settings.db", bytes);
         return true;
       }},
      {"a read-only file",
       [](const fs::path& dir) {
         fs::permissions(dir / "settings.db", fs::perms::owner_read | fs::perms::group_read);
         return !WritableAnyway(dir / "settings.db");
       }},
      {"a read-only folder",
       [](const fs::path& dir) {
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
         return !WritableAnyway(dir);
       }},
      {"a full disk", [](const fs::path&) { return true; }, 1},
  };
  const std::string stored = StoreBytes(12345, 9);
  for (const UnwritableCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteBytes(dir.File(), stored);
    if (!c.prepare(dir.Path())) {
      fs::permissions(dir.Path(), fs::perms::owner_all);
      std::cout << "[          ] passed over '" << c.name << "': this process writes read-only files\n";
      continue;
    }
    const std::string before = ReadBytes(dir.File());
    // In a process of its own, so the file size limit of the full disk ends with it. The exit code
    // has a bit per failed check (stderr is a file, and may be full too).
    const auto checkInAProcessOfItsOwn = [&] {
      if (c.fileSizeLimit != RLIM_INFINITY) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      LogCapture log;
      int failed = 0;
      if (StoredSettings::Open(dir.Path())) failed |= 1;
      if (StoredSettings::GetInt("Coins") != 12345 || StoredSettings::GetInt("SavedFloor", 1) != 9) failed |= 2;
      if (!log.Contains(LogLevel::Error, "progress cannot be saved")) failed |= 4;
      if (StoredSettings::NotSavingReason().empty()) failed |= 8;
      StoredSettings::SetInt("Coins", 12400);  // the run goes on from memory
      StoredSettings::EndFrame();
      if (StoredSettings::GetInt("Coins") != 12400) failed |= 16;
      if (log.Count(LogLevel::Error) != 1) failed |= 32;  // told once
      StoredSettings::Close();
      std::_Exit(failed);
    };
    EXPECT_EXIT(checkInAProcessOfItsOwn(), ::testing::ExitedWithCode(0), "");
    fs::permissions(dir.Path(), fs::perms::owner_all);
    EXPECT_TRUE(ReadBytes(dir.File()) == before) << "the file is left as it was";
    EXPECT_FALSE(fs::exists(dir.Path() / "settings.db.corrupt-1"));
  }
}

// ---- Data directory -------------------------------------------------------------------------------

class EnvGuard {
 public:
  // The old value is copied because the pointer from getenv may stop being valid once the variable
  // is changed. An unset variable leaves m_Old empty, and the destructor then unsets it again.
  explicit EnvGuard(const char* name) : m_Name(name) {
    if (const char* v = std::getenv(name)) m_Old = v;
  }
  ~EnvGuard() { Set(m_Old); }
  // No value removes the variable, while an empty string sets it to empty; the cases below need
  // both.
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(m_Name, value->c_str(), 1);
    } else {
      unsetenv(m_Name);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard. String literals do.
  const char* m_Name;
  std::optional<std::string> m_Old;
};

TEST(StoredSettingsDataDir, FollowsTheXdgRules) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    fs::path expected;
  };
  // Only an absolute XDG_DATA_HOME is followed. Unset, empty and relative values all lead to
  // .local/share under HOME.
  const Case cases[] = {
      {"/data/xdg", "/home/ana", "/data/xdg/lift"},
      {std::nullopt, "/home/ana", "/home/ana/.local/share/lift"},
      {"", "/home/ana", "/home/ana/.local/share/lift"},
      {"relative/data", "/home/ana", "/home/ana/.local/share/lift"},
  };
  // The guards are created before the first change, so the real values come back even if a check
  // fails.
  EnvGuard xdg("XDG_DATA_HOME");
  EnvGuard home("HOME");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    xdg.Set(c.xdg);
    home.Set(c.home);
    EXPECT_EQ(StoredSettings::DefaultDataDir(), c.expected);
  }
  // Without HOME the account's home directory is used.
  xdg.Set(std::nullopt);
  home.Set(std::nullopt);
  const fs::path fallback = StoredSettings::DefaultDataDir();
  // The result depends on the account running the test, so the check accepts an empty path or one
  // ending in lift.
  EXPECT_TRUE(fallback.empty() || fallback.filename() == "lift");
}

}  // namespace
