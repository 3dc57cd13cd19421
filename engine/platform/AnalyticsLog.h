#pragma once
// The desktop's measurement log: one JSON object per line in a file of the data folder
// ("analytics.jsonl"):
//   {"time":"2027-01-02T11:04:17.123Z","install_id":"…","event":"Map 0","params":{}}
// Lines are only ever appended, each with one write() of its own (nothing is kept in a buffer), so a
// crash or a kill can cost at most the line being written; a torn last line (no newline at its end) is
// cut off when the log is next opened. The file never grows past its cap: the line that would cross it
// first moves the file to "analytics.1.jsonl" (replacing the one before) and starts a new one.
#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

class AnalyticsLog {
 public:
  struct Options {
    /// The log file; empty: nothing is written.
    std::filesystem::path file;
    /// Largest size of the file [Units: bytes] [Limit: >= 256].
    size_t maxBytes = 1024 * 1024;
  };
  explicit AnalyticsLog(Options options);
  ~AnalyticsLog();
  AnalyticsLog(const AnalyticsLog&) = delete;
  AnalyticsLog& operator=(const AnalyticsLog&) = delete;

  /// Appends one event line; false (logged once) when it cannot be written or the line alone is larger
  /// than the cap.
  bool Append(const std::string& event, const nlohmann::json& params = nlohmann::json::object());
  /// The identity stamped on every later line (empty: none).
  void SetInstallId(std::string id) { m_InstallId = std::move(id); }
  const std::string& installId() const { return m_InstallId; }

  const std::filesystem::path& file() const { return m_Options.file; }
  /// Where a full log goes: "analytics.1.jsonl" beside "analytics.jsonl".
  std::filesystem::path rotatedFile() const;
  size_t maxBytes() const { return m_Options.maxBytes; }

  /// Cuts a torn last line off `file` (everything after its last newline). Returns the bytes dropped.
  static size_t DropTornTail(const std::filesystem::path& file);
  /// The current UTC time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
  static std::string UtcTimestamp();

 private:
  bool Open();
  bool Rotate();
  Options m_Options;
  std::string m_InstallId;
  int m_Fd = -1;
  size_t m_Size = 0;
  bool m_Failed = false;
};

}  // namespace Engine
