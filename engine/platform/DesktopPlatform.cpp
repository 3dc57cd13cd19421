#include "engine/platform/DesktopPlatform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <signal.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformNotice.h"
#include "engine/platform/SharedTextFile.h"

extern char** environ;

namespace Engine {
namespace {

const char* Env(const char* name) {
  // An empty variable counts as unset, so LC_ALL="" lets LC_MESSAGES or LANG decide the language.
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

}  // namespace

// ---- SystemInfo ----

int DesktopSystemInfo::systemMemorySize() const {
  std::ifstream in("/proc/meminfo");
  std::stringstream text;
  text << in.rdbuf();
  if (int mb = MemTotalMegabytes(text.str()); mb > 0) return mb;
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  // Fallback when meminfo gives no total: 4194304 pages of 4096 bytes give 16384. The product is
  // taken in long long, and zero means the size is unknown.
  return pages > 0 && pageSize > 0 ? static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024)) : 0;
}

std::string DesktopSystemInfo::operatingSystem() const {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

std::string DesktopSystemInfo::deviceLanguage() const {
  if (!m_Options.language.empty()) return m_Options.language;
  // POSIX precedence for the language of messages.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = Env(var)) return LanguageFromLocale(v);
  return "Unknown";
}

// ---- Reachability ----

namespace {

std::string ReadSmallFile(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

NetworkReachability DesktopReachability::internetReachability() const {
  if (m_Options.forceOffline) return NetworkReachability::NotReachable;
  const auto now = std::chrono::steady_clock::now();
  if (m_Checked && now - m_CheckedAt < std::chrono::seconds(2)) return m_Cached;
  m_Checked = true;
  m_CheckedAt = now;
  if (HasDefaultRoute(ReadSmallFile("/proc/net/route"), ReadSmallFile("/proc/net/ipv6_route"))) {
    m_Cached = NetworkReachability::ReachableViaLocalAreaNetwork;
    return m_Cached;
  }
  m_Cached = NetworkReachability::NotReachable;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return m_Cached;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
      continue;
    if (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6) {
      m_Cached = NetworkReachability::ReachableViaLocalAreaNetwork;
      break;
    }
  }
  freeifaddrs(list);
  return m_Cached;
}

// ---- UrlOpener ----

DesktopUrlOpener::~DesktopUrlOpener() { Reap(); }

void DesktopUrlOpener::Reap() {
  // With WNOHANG, waitpid returns 0 for a program still running, which stays in the list. ECHILD
  // means there is no such child left to collect, so its pid is dropped too.
  std::erase_if(m_Children, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

int DesktopUrlOpener::WaitForChildren() {
  int n = 0;
  for (pid_t pid : m_Children) {
    int status = 0;
    // A signal can interrupt the wait before the child exits, so EINTR tries again; any other
    // error ends the wait and the child is still counted.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ++n;
  }
  m_Children.clear();
  return n;
}

bool DesktopUrlOpener::OpenURL(const std::string& url) {
  Reap();
  if (!IsOpenableUrl(url)) {
    Log::Error("OpenURL: refused '{}': only https addresses of plain printable text are opened", PrintableUrl(url));
    return false;
  }
  if (m_Options.requireDisplay && !Env("DISPLAY") && !Env("WAYLAND_DISPLAY")) {
    Log::Info("OpenURL: no display to open {} on", url);
    return false;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The child starts with no blocked signals and default SIGPIPE, whatever the game set for itself.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string program = m_Options.program, arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::Error("OpenURL: cannot start {}: {}", program, std::strerror(rc));
    return false;
  }
  m_Children.push_back(pid);
  return true;
}

// ---- ShareSheet ----

bool DesktopShareSheet::Share(const ShareContent& content, std::function<void(bool)> onDone) {
  bool shared = false;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentWindow() != nullptr) {
    const std::string text = StripControlCharacters(ClipboardText(content));  // outside text, as in the file
    if (SDL_SetClipboardText(text.c_str()) == 0) {
      m_LastClipboard = text;
      m_LastFile.clear();
      Log::Info("Shared text copied to the clipboard");
      PlatformNotice::Show("Copied to the clipboard: " + text);
      shared = true;
    } else {
      Log::Warning("Share: the clipboard refused the text ({}); writing it to a file", SDL_GetError());
    }
  }
  if (!shared && !ShareToFile(content)) return false;
  if (onDone) onDone(true);
  return true;
}

bool DesktopShareSheet::ShareToFile(const ShareContent& content) {
  const std::filesystem::path dir = m_Directory.empty() ? Platform::dataDirectory() : m_Directory;
  if (dir.empty()) {
    Log::Warning("Share: no data directory to write the shared text to");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = dir / "Share.txt";
  // The fields come from outside (nicknames, phrases, links): one clean line each.
  std::string text;
  if (!content.subject.empty()) text += StripControlCharacters(content.subject) + "\n";
  text += StripControlCharacters(content.text) + "\n";
  if (!content.url.empty()) text += StripControlCharacters(content.url) + "\n";
  if (std::string error; !ReplaceFileWith(file, text, error)) {
    Log::Error("Share: cannot write {}: {}", file.string(), error);
    return false;
  }
  m_LastFile = file;
  Log::Info("Shared text saved to {}", file.string());
  return true;
}

}  // namespace Engine
