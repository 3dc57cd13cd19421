/*
 * Sends each message to the live captures and then, if the filters allow, to one spdlog console
 * logger. Captures add themselves to the shared list on construction and leave it on destruction.
 * Locks are taken in a fixed order, the shared mutex first and a capture's own second, so code
 * holding a capture's mutex must not log.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace Engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  // A count, not a flag: with two muting captures alive, the console returns only when both are
  // gone.
  int mutedConsole = 0;
  bool consoleEnabled = true;
  // Filters the console only; captures get messages below it too.
  LogLevel minimum = LogLevel::Info;
  std::shared_ptr<spdlog::logger> logger;

  LogState() {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    logger = std::make_shared<spdlog::logger>("lift", sink);
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // Lets everything through in spdlog, leaving Write as the one place that filters.
    logger->set_level(spdlog::level::trace);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  bool toConsole;
  {
    // Captures receive under the lock, so one being destroyed on another thread cannot be called.
    std::lock_guard lock(s.mutex);
    for (LogCapture* c : s.captures) c->Receive(level, message);
    toConsole = s.consoleEnabled && s.mutedConsole == 0 && level >= s.minimum;
  }
  // Runs outside the lock so slow console output does not block other callers; the _mt sink does
  // its own locking. The "{}" format keeps braces in the message from being parsed.
  if (toConsole) s.logger->log(ToSpd(level), "{}", message);
}
void SetMinimumLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minimum = level;
}
void SetConsoleEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().consoleEnabled = enabled;
}
}  // namespace Log

LogCapture::LogCapture(bool muteConsole) : m_MutedConsole(muteConsole) {
  std::lock_guard lock(State().mutex);
  State().captures.push_back(this);
  if (m_MutedConsole) ++State().mutedConsole;
}

LogCapture::~LogCapture() {
  // Waits for a Write in progress, which may be calling Receive on this capture.
  std::lock_guard lock(State().mutex);
  auto& list = State().captures;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (m_MutedConsole) --State().mutedConsole;
}

void LogCapture::Receive(LogLevel level, std::string_view message) {
  std::lock_guard lock(m_Mutex);
  m_Entries.push_back({level, std::string(message)});
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
  std::lock_guard lock(m_Mutex);
  return m_Entries;
}

// An empty fragment is found in every message, so the default counts the whole level.
int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(m_Mutex);
  return static_cast<int>(std::count_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) {
    return e.level == level && e.message.find(fragment) != std::string::npos;
  }));
}

void LogCapture::Clear() {
  std::lock_guard lock(m_Mutex);
  m_Entries.clear();
}

}  // namespace Engine
