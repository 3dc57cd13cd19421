#pragma once
// A fresh, empty data directory per test, removed afterwards.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace SettingsTest {

class TempDir {
 public:
  /// Under `root`, or the system's temporary folder.
  explicit TempDir(const std::filesystem::path& root = {}) {
    static std::atomic<int> counter{0};
    m_Path = (root.empty() ? std::filesystem::temp_directory_path() : root) /
             ("lift-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_Path);
    std::filesystem::create_directories(m_Path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return m_Path; }
  std::filesystem::path File() const { return m_Path / "settings.db"; }

 private:
  std::filesystem::path m_Path;
};

}  // namespace SettingsTest
