/*
 * Turns what a device reports into the forms the game uses: a locale into an English language
 * name, the text of /proc/meminfo into megabytes, a reachability value into its name, and a URL
 * into a yes or no. The functions work from their arguments and a constant table and keep nothing
 * between calls, so they can be called in any order. Input they cannot use gives a fixed fallback
 * ("Unknown", 0, "NotReachable" or false) rather than an error.
 */
#include "engine/platform/PlatformServices.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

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
  if (url.empty() || url.size() > 2048) return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;  // spaces and control characters
  }
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  const std::string scheme = Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return false;
  std::string_view rest = url.substr(colon + 3);
  const size_t hostEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, hostEnd);
  // Drops any user name and password: "user@host:80" leaves "host:80". The last '@' counts, so
  // "a@b@host" leaves "host".
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  // A port alone, such as ":80", names no host and is refused.
  return !authority.empty() && authority.front() != ':';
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
