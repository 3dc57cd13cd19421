#pragma once
// An advisory lock on `<data dir>/settings.lock`, held while a store is open on that folder, so two
// game processes never write one store over each other. The lock belongs to the open file and goes
// with the process, so a killed game never leaves a stale lock behind.
#include <filesystem>
#include <string>

namespace Engine {

class DataFolderLock {
 public:
  enum class Status { Held, InUse, Failed };

  DataFolderLock() = default;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock() { Release(); }

  /// Takes the lock without waiting. InUse: another process holds it. Failed: the lock file cannot be
  /// made (an unwritable folder, say); `error` says why.
  Status Acquire(const std::filesystem::path& dataDir, std::string& error);
  void Release();
  bool IsHeld() const { return m_Fd >= 0; }

  static constexpr const char* kFileName = "settings.lock";

 private:
  int m_Fd = -1;
};

}  // namespace Engine
