#pragma once
// Engine log over spdlog: levels, one shared logger, and a capturing sink so tests can assert messages.
#include <fmt/format.h>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

namespace Log {
void Write(LogLevel level, std::string_view message);
void SetMinimumLevel(LogLevel level);
/// Silences the console (tests that expect errors stay quiet); captures still receive everything.
void SetConsoleEnabled(bool enabled);

template <typename... Args> void Debug(fmt::format_string<Args...> f, Args&&... args) {
  Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args> void Info(fmt::format_string<Args...> f, Args&&... args) {
  Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args> void Warning(fmt::format_string<Args...> f, Args&&... args) {
  Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args> void Error(fmt::format_string<Args...> f, Args&&... args) {
  Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}
}  // namespace Log

/// Collects every message logged while it lives (nested captures each get a copy).
/// By default it also mutes the console so expected errors do not clutter a clean test run.
class LogCapture {
 public:
  struct Entry {
    LogLevel level;
    std::string message;
  };
  explicit LogCapture(bool muteConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Entry> Entries() const;
  /// Number of messages at this level whose text contains `fragment`.
  int Count(LogLevel level, std::string_view fragment = {}) const;
  bool Contains(LogLevel level, std::string_view fragment) const { return Count(level, fragment) > 0; }
  void Clear();

  void Receive(LogLevel level, std::string_view message);

 private:
  mutable std::mutex m_Mutex;
  std::vector<Entry> m_Entries;
  bool m_MutedConsole;
};

}  // namespace Engine
