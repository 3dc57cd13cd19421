#pragma once
// The desktop (Linux) implementations of the platform services.
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "engine/platform/PlatformServices.h"

namespace Engine {

/// /proc/meminfo, uname, and the locale environment (LC_ALL, then LC_MESSAGES, then LANG), unless
/// `language` names the language to report instead (the game's --language).
class DesktopSystemInfo final : public SystemInfo {
 public:
  struct Options {
    std::string language;  ///< empty: the locale's
  };
  DesktopSystemInfo() = default;
  explicit DesktopSystemInfo(Options options) : m_Options(std::move(options)) {}
  int systemMemorySize() const override;
  std::string operatingSystem() const override;
  std::string deviceLanguage() const override;

 private:
  Options m_Options;
};

/// Reachable over the local network when the system has a default route (/proc/net/route,
/// /proc/net/ipv6_route) or a network interface other than loopback is up and running with an address
/// (the desktop cannot tell a carrier network apart). Read again at most every two seconds of real time,
/// so a cable plugged back in is seen within that. `forceOffline` (the game's --offline) always answers
/// NotReachable, to try the offline path.
class DesktopReachability final : public ReachabilityProvider {
 public:
  struct Options {
    bool forceOffline = false;
  };
  DesktopReachability() : DesktopReachability(Options{}) {}
  explicit DesktopReachability(Options options) : m_Options(options) {}
  NetworkReachability internetReachability() const override;
  bool forcedOffline() const { return m_Options.forceOffline; }

 private:
  Options m_Options;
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

/// Desktop sharing. With a window open the text and the URL go to the system clipboard (SDL) and a
/// notice on screen says so ("Copied to the clipboard"); without a display (headless runs) they are
/// written to `Share.txt` in the data directory (subject, text and URL on their own lines, replacing the
/// previous share) and the path is logged. Reports shared = true once the text is placed.
class DesktopShareSheet final : public ShareSheet {
 public:
  /// `directory` empty: the Platform's data directory at the time of sharing.
  explicit DesktopShareSheet(std::filesystem::path directory = {}) : m_Directory(std::move(directory)) {}
  bool Share(const ShareContent& content, std::function<void(bool shared)> onDone = {}) override;
  /// Where the last share went (empty when it went to the clipboard).
  const std::filesystem::path& lastFile() const { return m_LastFile; }
  /// The last text put on the clipboard.
  const std::string& lastClipboardText() const { return m_LastClipboard; }
  /// The text the clipboard gets: the text followed directly by the URL.
  static std::string ClipboardText(const ShareContent& content) { return content.text + content.url; }

 private:
  bool ShareToFile(const ShareContent& content);
  std::filesystem::path m_Directory, m_LastFile;
  std::string m_LastClipboard;
};

}  // namespace Engine
