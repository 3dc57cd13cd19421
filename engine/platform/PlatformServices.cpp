#include "engine/platform/PlatformServices.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>
#include <vector>

namespace Engine {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // above 0x7F become where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// ISO 639-1 codes of the languages a device may report, by the English names the game uses.
constexpr std::pair<const char*, const char*> kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},   {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"no", "Norwegian"},
    {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"}, {"es", "Spanish"},
    {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
    {"hi", "Hindi"},     {"ms", "Malay"},      {"fa", "Persian"},    {"fil", "Filipino"},  {"tl", "Filipino"},
};

}  // namespace

const char* NetworkReachabilityName(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from an integer.
  return "NotReachable";
}

bool IsOpenableUrl(std::string_view url) {
  if (url.empty() || url.size() > kMaxOpenableUrlBytes) return false;
  // Printable ASCII only: no spaces or control characters, and no bytes above 0x7f, so a host that
  // looks like the store's in another script cannot pass. Characters a shell or a desktop launcher
  // treats specially are refused too, although no shell ever sees the URL.
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return false;
    if (std::string_view("\"'`$;|<>\\{}^()*!").find(c) != std::string_view::npos) return false;
  }
  // Percent escapes must be well formed and must not smuggle in control characters (encoded UTF-8 in a
  // path is fine: the host, where a look-alike would matter, admits no escapes at all).
  for (size_t i = 0; i < url.size(); ++i) {
    if (url[i] != '%') continue;
    if (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(url[i + 2])))
      return false;
    const int value = std::stoi(std::string(url.substr(i + 1, 2)), nullptr, 16);
    if (value < 0x20 || value == 0x7f) return false;
  }
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size() || Lower(url.substr(0, kScheme.size())) != kScheme) return false;
  const std::string_view rest = url.substr(kScheme.size());
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // No user part: "https://store.example@elsewhere.example" would open elsewhere.
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority.substr(0, authority.find(':'));
  if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      return false;
  }
  // A DNS name of letters, digits and hyphens; no punycode labels ("xn--"), which spell other scripts.
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.back() == '.') return false;
  size_t labelStart = 0;
  for (size_t i = 0; i <= host.size(); ++i) {
    if (i < host.size() && host[i] != '.') {
      const char c = host[i];
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
      continue;
    }
    const std::string_view label = host.substr(labelStart, i - labelStart);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    if (Lower(label).starts_with("xn--")) return false;
    labelStart = i + 1;
  }
  return true;
}

std::string PrintableUrl(std::string_view url) {
  std::string out;
  for (size_t i = 0; i < url.size() && i < 200; ++i) {
    const auto u = static_cast<unsigned char>(url[i]);
    if (u < 0x20 || u >= 0x7f || u == '\\') {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += url[i];
    }
  }
  if (url.size() > 200) out += "...";
  return out;
}

bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes) {
  auto lines = [](std::string_view text, auto&& f) {
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      if (f(text.substr(pos, end - pos))) return true;
      pos = end + 1;
    }
    return false;
  };
  auto fields = [](std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
      if (j > i) out.push_back(line.substr(i, j - i));
      i = j;
    }
    return out;
  };
  // IPv4: "Iface Destination Gateway Flags ..." with destination and mask 00000000 and the route up (flag 1).
  const bool v4 = lines(ipv4Routes, [&](std::string_view line) {
    const auto f = fields(line);
    if (f.size() < 8 || f[1] != "00000000" || f[7] != "00000000") return false;
    unsigned flags = 0;
    std::from_chars(f[3].data(), f[3].data() + f[3].size(), flags, 16);
    return (flags & 1u) != 0;
  });
  if (v4) return true;
  // IPv6: destination ::/0 on an interface other than loopback.
  return lines(ipv6Routes, [&](std::string_view line) {
    const auto f = fields(line);
    return f.size() >= 10 && f[0] == std::string(32, '0') && f[1] == "00" && f[9] != "lo";
  });
}

std::string LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const std::string_view lang = locale.substr(0, locale.find_first_of("_.@-"));
  if (lang.empty() || lang == "C" || lang == "POSIX") return "Unknown";
  const std::string code = Lower(lang);
  if (code == "zh") {
    std::string_view territory;
    // "zh_HK.UTF-8" gives the territory "HK" and "zh-Hant" gives "Hant", both traditional. A bare
    // "zh" leaves it empty and falls to simplified.
    if (size_t u = locale.find_first_of("_-"); u != std::string_view::npos) {
      territory = locale.substr(u + 1);
      territory = territory.substr(0, territory.find_first_of(".@"));
    }
    const std::string t = Lower(territory);
    return (t == "tw" || t == "hk" || t == "mo" || t == "hant") ? "ChineseTraditional" : "ChineseSimplified";
  }
  for (const auto& [iso, name] : kLanguages)
    if (code == iso) return name;
  return "Unknown";
}

int MemTotalMegabytes(std::string_view meminfo) {
  size_t pos = 0;
  while (pos < meminfo.size()) {
    size_t end = meminfo.find('\n', pos);
    if (end == std::string_view::npos) end = meminfo.size();
    std::string_view line = meminfo.substr(pos, end - pos);
    // Set before the `continue` below, so skipped lines still move the loop on; after a last line
    // without '\n' it passes the end and stops the loop.
    pos = end + 1;
    if (!line.starts_with("MemTotal:")) continue;
    line.remove_prefix(9);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    long long kb = 0;
    auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), kb);
    if (ec != std::errc() || kb <= 0) return 0;
    // from_chars stopped at the first non-digit, so the unit after the number is ignored. 16384256
    // kB gives 16000 MB, rounded down; the limit is applied before narrowing to int.
    return static_cast<int>(std::min<long long>(kb / 1024, INT32_MAX));
  }
  return 0;
}

}  // namespace Engine
