#pragma once
// The desktop (Linux) implementations of the platform services.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/platform/PlatformServices.h"

namespace Engine {

/// /proc/meminfo, uname, and the locale environment (LC_ALL, then LC_MESSAGES, then LANG).
class DesktopSystemInfo final : public SystemInfo {
 public:
  int systemMemorySize() const override;
  std::string operatingSystem() const override;
  std::string deviceLanguage() const override;
};

/// Reachable over the local network when a network interface other than loopback is up and running
/// with an address (the desktop cannot tell a carrier network apart). Checked at most every two seconds.
class DesktopReachability final : public ReachabilityProvider {
 public:
  NetworkReachability internetReachability() const override;

 private:
  mutable NetworkReachability m_Cached = NetworkReachability::NotReachable;
  mutable std::chrono::steady_clock::time_point m_CheckedAt{};
  mutable bool m_Checked = false;
};

/// Starts `xdg-open <url>` with posix_spawn, the URL as its own argument (never through a shell).
/// Without a display (no DISPLAY or WAYLAND_DISPLAY, as in headless runs) nothing is started: the
/// request is logged and refused. Children are reaped on later calls and by WaitForChildren.
class DesktopUrlOpener final : public UrlOpener {
 public:
  struct Options {
    /// The program run with the URL as its only argument (looked up on PATH).
    std::string program = "xdg-open";
    bool requireDisplay = true;
  };
  DesktopUrlOpener() : DesktopUrlOpener(Options{}) {}
  explicit DesktopUrlOpener(Options options) : m_Options(std::move(options)) {}
  ~DesktopUrlOpener() override;

  bool OpenURL(const std::string& url) override;
  /// Blocks until every started program has exited; returns how many there were.
  int WaitForChildren();

 private:
  void Reap();
  Options m_Options;
  std::vector<pid_t> m_Children;
};

/// Desktop sharing: the text is written to `Share.txt` in the data directory (subject, text and URL on
/// their own lines, replacing the previous share) and the path is logged, so the player can copy it
/// from there. Reports shared = true once the file is written.
class DesktopShareSheet final : public ShareSheet {
 public:
  /// `directory` empty: the Platform's data directory at the time of sharing.
  explicit DesktopShareSheet(std::filesystem::path directory = {}) : m_Directory(std::move(directory)) {}
  bool Share(const ShareContent& content, std::function<void(bool shared)> onDone = {}) override;
  /// Where the last share went.
  const std::filesystem::path& lastFile() const { return m_LastFile; }

 private:
  std::filesystem::path m_Directory, m_LastFile;
};

}  // namespace Engine
