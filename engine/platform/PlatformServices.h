#pragma once
// The outside services the game asks the device for, each behind a small interface so the desktop build,
// the Android build and the tests can each bring their own (Platform.h holds the ones in use):
//   SystemInfo           memory size, operating system, device language
//   ReachabilityProvider whether the internet can be reached (NetworkReachability)
//   UrlOpener            opens a web page in the system browser (store pages, privacy policy)
//   ShareSheet           hands a text to the system's share feature
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;
  /// Physical memory [Units: MB].
  virtual int systemMemorySize() const = 0;
  /// A readable description: "Linux 6.1.0-18-amd64 x86_64".
  virtual std::string operatingSystem() const = 0;
  /// The device's language by English name: "English", "Russian", "ChineseSimplified", ... or "Unknown".
  virtual std::string deviceLanguage() const = 0;
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
const char* NetworkReachabilityName(NetworkReachability r);

class ReachabilityProvider {
 public:
  virtual ~ReachabilityProvider() = default;
  virtual NetworkReachability internetReachability() const = 0;
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  /// Opens an http(s) URL; false (logged) when it is refused or cannot be opened.
  virtual bool OpenURL(const std::string& url) = 0;
};

/// True for URLs the game may hand to the system: http or https, a host, at most 2048 characters, no
/// spaces or control characters.
bool IsOpenableUrl(std::string_view url);

struct ShareContent {
  std::string text;
  std::string subject;
  std::string url;
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  /// Shares `content`; `onDone(shared)` runs when the system reports back (at once on desktop).
  /// Returns false when sharing could not start.
  virtual bool Share(const ShareContent& content, std::function<void(bool shared)> onDone = {}) = 0;
};

/// Language name for a POSIX locale ("ru_RU.UTF-8" → "Russian", "zh_TW" → "ChineseTraditional");
/// "Unknown" for "C", "POSIX", empty or unknown codes.
std::string LanguageFromLocale(std::string_view locale);
/// Total memory from the text of /proc/meminfo [Units: MB]; 0 when it has no MemTotal line.
int MemTotalMegabytes(std::string_view meminfo);

}  // namespace Engine
