#include "engine/platform/AnalyticsLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {

AnalyticsLog::AnalyticsLog(Options options) : m_Options(std::move(options)) {
  if (m_Options.maxBytes < 256) m_Options.maxBytes = 256;
}

AnalyticsLog::~AnalyticsLog() {
  if (m_Fd >= 0) ::close(m_Fd);
}

std::filesystem::path AnalyticsLog::rotatedFile() const {
  std::filesystem::path rotated = m_Options.file;
  rotated.replace_filename(m_Options.file.stem().string() + ".1" + m_Options.file.extension().string());
  return rotated;
}

size_t AnalyticsLog::DropTornTail(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st {};
  size_t dropped = 0;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    // Walk back from the end in blocks to the last newline; everything after it is a torn line.
    off_t end = st.st_size, keep = 0;
    char block[4096];
    while (end > 0) {
      const off_t start = end > static_cast<off_t>(sizeof block) ? end - static_cast<off_t>(sizeof block) : 0;
      const ssize_t n = ::pread(fd, block, static_cast<size_t>(end - start), start);
      if (n <= 0) break;
      const void* nl = nullptr;
      for (ssize_t i = n - 1; i >= 0; --i)
        if (block[i] == '\n') {
          nl = block + i;
          break;
        }
      if (nl) {
        keep = start + (static_cast<const char*>(nl) - block) + 1;
        break;
      }
      end = start;
    }
    if (keep < st.st_size && ::ftruncate(fd, keep) == 0) dropped = static_cast<size_t>(st.st_size - keep);
  }
  ::close(fd);
  return dropped;
}

std::string AnalyticsLog::UtcTimestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                     utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
}

bool AnalyticsLog::Open() {
  if (m_Fd >= 0) return true;
  std::error_code ec;
  std::filesystem::create_directories(m_Options.file.parent_path(), ec);
  if (const size_t dropped = DropTornTail(m_Options.file))
    Log::Warning("Analytics: dropped a torn last line ({} bytes) of {}", dropped, m_Options.file.string());
  m_Fd = ::open(m_Options.file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (m_Fd < 0) {
    Log::Error("Analytics: cannot open {}: {}", m_Options.file.string(), std::strerror(errno));
    return false;
  }
  struct stat st {};
  m_Size = ::fstat(m_Fd, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
  return true;
}

bool AnalyticsLog::Rotate() {
  ::close(m_Fd);
  m_Fd = -1;
  std::error_code ec;
  std::filesystem::rename(m_Options.file, rotatedFile(), ec);
  if (ec) {
    Log::Error("Analytics: cannot move the full log {} aside: {}", m_Options.file.string(), ec.message());
    return false;
  }
  return Open();
}

bool AnalyticsLog::Append(const std::string& event, const nlohmann::json& params) {
  if (m_Options.file.empty() || m_Failed) return false;
  // Written field by field so every line reads in the same order: time, identity, event, parameters.
  // Invalid UTF-8 in a parameter is replaced rather than thrown on: the log takes any text.
  constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
  auto quoted = [&](const std::string& v) { return nlohmann::json(v).dump(-1, ' ', false, kReplace); };
  std::string text = "{\"time\":" + quoted(UtcTimestamp());
  if (!m_InstallId.empty()) text += ",\"install_id\":" + quoted(m_InstallId);
  text += ",\"event\":" + quoted(event);
  text += ",\"params\":" + (params.is_object() ? params : nlohmann::json::object()).dump(-1, ' ', false, kReplace);
  text += '}';
  text += '\n';
  if (text.size() > m_Options.maxBytes) {
    Log::Error("Analytics: the event '{}' ({} bytes) is larger than the log's cap of {} bytes", event, text.size(),
               m_Options.maxBytes);
    return false;
  }
  if (!Open()) {
    m_Failed = true;
    return false;
  }
  if (m_Size + text.size() > m_Options.maxBytes && !Rotate()) {
    m_Failed = true;
    return false;
  }
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(m_Fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Log::Error("Analytics: cannot write to {}: {}", m_Options.file.string(), std::strerror(errno));
      m_Failed = true;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  m_Size += written;
  return true;
}

}  // namespace Engine
