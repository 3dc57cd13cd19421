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
  /// Opens an https URL (IsOpenableUrl); false (logged) when it is refused or cannot be opened.
  virtual bool OpenURL(const std::string& url) = 0;
};

/// Longest URL the game hands to the system [Units: bytes].
inline constexpr size_t kMaxOpenableUrlBytes = 2000;
/// True for URLs the game may hand to the system: https only, at most 2000 bytes of printable ASCII with
/// none of the characters shells and launchers treat specially ("'`$;|<>\{}^()*!), well-formed percent
/// escapes that encode no control character, no user part, and a host that is a plain DNS name (letters,
/// digits, hyphens; no punycode "xn--" labels, which could imitate the store's host in another script).
bool IsOpenableUrl(std::string_view url);

/// `url` cut to 200 bytes with every byte that is not printable ASCII written as \xNN: safe to put in a
/// log line whatever it holds.
std::string PrintableUrl(std::string_view url);

/// Whether the text of /proc/net/route (IPv4) or /proc/net/ipv6_route (IPv6) has a default route.
bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes);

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
