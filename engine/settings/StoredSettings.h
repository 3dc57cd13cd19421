#pragma once
// The device's stored settings: a crash-safe key-value store of 32-bit ints and strings that
// survives restarts, kept in one SQLite file (WAL) and committed once per frame.
//
// Reads are served from an in-memory copy of the whole store; writes update that copy at once and
// are committed together at the end of the frame (EndFrame), or now (Save). Before Open is called
// (and after Close, or when no file could be opened) the store lives in memory only, so code run
// by tests without a data directory behaves the same, it just keeps nothing.
//
// All functions are safe to call from any thread; the game calls them from the main thread.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class StoredSettings {
 public:
  StoredSettings() = delete;

  /// Opens (or creates) `<dataDir>/settings.db`, creating the directory, and loads every value.
  /// The folder is locked (`settings.lock`) while the store is open: a second process gets false
  /// and InUseElsewhere().
  /// A file that is not a readable store is logged at error level, moved aside as
  /// `settings.db.corrupt-<n>` (any rows still readable are carried over) and a fresh store begins.
  /// A file that can be read but not written keeps its values for the run, untouched on disk.
  /// Values written while the store was memory-only are replaced by the file's (logged as a warning).
  /// Returns false when no file could be used for writing; the store then keeps working in memory
  /// and NotSavingReason() says why.
  static bool Open(const std::filesystem::path& dataDir);
  /// Why the last Open left the store unable to save (logged once at error level when it happened),
  /// for the window to tell the player; empty when it saves, and before any Open.
  static std::string NotSavingReason();
  /// True when the last Open found the data folder held by another running game.
  static bool InUseElsewhere();
  /// Commits pending writes and closes the file; the store is memory-only and empty afterwards.
  /// Safe to call twice or without Open.
  static void Close();
  /// True while a file backs the store.
  static bool IsOpen();
  /// Path of the open file (empty when memory-only).
  static std::filesystem::path FilePath();

  /// `$XDG_DATA_HOME/lift`, else `$HOME/.local/share/lift` (the home of the user's account when HOME is
  /// unset). Empty, with a warning, when neither can be found.
  static std::filesystem::path DefaultDataDir();

  /// The int stored under `key`; `defaultValue` when absent or stored as a string.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  /// The string stored under `key`; `defaultValue` when absent or stored as an int.
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  /// True when `key` holds a value of either type.
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  /// Commits every pending write now (durable against the process being killed).
  static void Save();
  /// Called by the main loop once at the end of every frame: commits the frame's writes as one
  /// transaction, so a frame's values are stored all together or not at all. Does nothing when
  /// nothing changed.
  static void EndFrame();
};

}  // namespace Engine
