#include "social/NicknameDatabase.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/settings/StoredSettings.h"
#include "framework/StoredKeys.h"
#include "social/NicknameData.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"

namespace Framework {
namespace {

struct Tables {
  std::map<Engine::SystemLanguage, NicknameDatabase::NameList> nicknames;
  std::vector<FakeNicknameLanguage> weighted;
  std::vector<const FakeNicknameLanguage*> weightedRows;  // the rows of `weighted`, for the weighted draw
  std::map<Engine::SystemLanguage, NicknameDatabase::NameList> phrases;
};

// A list that lives as long as the asset holding it (the asset stays loaded through the list).
template <typename Asset>
NicknameDatabase::NameList ListOf(const std::shared_ptr<Asset>& owner, const std::vector<std::string>& list) {
  return NicknameDatabase::NameList(owner, &list);
}

Tables Build() {
  Tables t;
  const auto data = Engine::Resources::Load<NicknameDatabaseData>(NicknameDatabase::kDatabasePath);
  if (!data) {
    Engine::Log::Error("NicknameDatabase: '{}' could not be loaded; characters get no nicknames and bots no phrases",
                       NicknameDatabase::kDatabasePath);
    return t;
  }
  const std::string file = "Resources/" + std::string(NicknameDatabase::kDatabasePath) + ".json";
  std::map<Engine::SystemLanguage, std::shared_ptr<LanguageChatData>> byLanguage;
  for (size_t i = 0; i < data->m_Languages.size(); ++i) {
    const auto& language = data->m_Languages[i];
    if (!language) continue;  // the reader has logged the missing file
    if (!byLanguage.emplace(language->m_Language, language).second) {
      Engine::Log::Error("{}: /m_Languages/{}: a second file for {} ('{}') is left out", file, i,
                         Engine::SystemLanguageName(language->m_Language), language->resourcePath());
      continue;
    }
    t.phrases.emplace(language->m_Language, ListOf(language, language->m_Phrases));
  }
  auto find = [&](Engine::SystemLanguage language, const std::string& where) -> std::shared_ptr<LanguageChatData> {
    auto it = byLanguage.find(language);
    if (it != byLanguage.end() && !it->second->m_Nicknames.empty()) return it->second;
    Engine::Log::Error("{}: {}: {} has no nicknames in m_Languages; the entry is left out", file, where,
                       Engine::SystemLanguageName(language));
    return nullptr;
  };
  for (size_t i = 0; i < data->m_DeviceLanguages.size(); ++i) {
    const Engine::SystemLanguage language = data->m_DeviceLanguages[i];
    if (auto found = find(language, "/m_DeviceLanguages/" + std::to_string(i)))
      t.nicknames.emplace(language, ListOf(found, found->m_Nicknames));
  }
  for (size_t i = 0; i < data->m_WeightedNicknames.size(); ++i) {
    const WeightedLanguageData& row = data->m_WeightedNicknames[i];
    const std::string where = "/m_WeightedNicknames/" + std::to_string(i);
    if (!(row.m_Weight >= 0)) {
      Engine::Log::Error("{}: {}: a weight below 0 ({}) is left out", file, where, row.m_Weight);
      continue;
    }
    auto found = find(row.m_Language, where);
    if (!found) continue;
    // The row shares the list object of the per-language table when that table has the language.
    auto own = t.nicknames.find(row.m_Language);
    t.weighted.emplace_back(row.m_Weight, row.m_Language,
                            own != t.nicknames.end() ? own->second : ListOf(found, found->m_Nicknames));
  }
  for (const auto& row : t.weighted) t.weightedRows.push_back(&row);
  if (t.weighted.empty())
    Engine::Log::Error("{}: /m_WeightedNicknames: no usable row; characters on devices in other languages get no nickname",
                       file);
  return t;
}

std::unique_ptr<Tables>& Cached() {
  static std::unique_ptr<Tables> tables;
  return tables;
}

const Tables& Get() {
  std::unique_ptr<Tables>& tables = Cached();
  if (!tables) tables = std::make_unique<Tables>(Build());
  return *tables;
}

std::string_view Trim(std::string_view s) {
  constexpr std::string_view blanks = " \t\r\n\v\f";
  const size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// One code point from `s` at `i` (advanced past it); a byte that does not start valid UTF-8 comes back
// as itself with the high bit marker 0x80000000, so it only ever equals the same byte.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  size_t length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > s.size()) {
    ++i;
    return 0x80000000u | b0;
  }
  char32_t cp = length == 1 ? b0 : b0 & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0x80000000u | b0;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return cp;
}

// The upper-case form of a code point by the C library's Unicode tables, through a locale object of its
// own (the process's locale is never changed); ASCII only when no UTF-8 locale is available.
char32_t Upper(char32_t cp) {
  static const locale_t utf8 = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return l ? l : newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(nullptr));
  }();
  if (cp & 0x80000000u) return cp;
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
  if (!utf8) return cp;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), utf8));
}

}  // namespace

const std::map<Engine::SystemLanguage, NicknameDatabase::NameList>& NicknameDatabase::Nicknames() {
  return Get().nicknames;
}
const std::vector<FakeNicknameLanguage>& NicknameDatabase::WeightedNicknames() { return Get().weighted; }
const std::map<Engine::SystemLanguage, NicknameDatabase::NameList>& NicknameDatabase::Phrases() {
  return Get().phrases;
}

void NicknameDatabase::ResetStatics() { Cached().reset(); }

FakeNickname NicknameDatabase::GetRandomNickname() {
  const Engine::SystemLanguage language = Engine::DeviceSystemLanguage();
  const Tables& t = Get();
  if (auto own = t.nicknames.find(language); own != t.nicknames.end()) {
    const auto& names = *own->second;
    return FakeNickname(language, names[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(names.size())))]);
  }
  if (t.weighted.empty()) return FakeNickname(language, "");  // Build has logged the broken data
  const FakeNicknameLanguage* row = Probability::GetWeighted(t.weightedRows);
  const auto& names = row->Nicknames();
  return FakeNickname(row->Language(),
                      names[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(names.size())))]);
}

std::string NicknameDatabase::GetFakePhrase(const FakeNickname& nickname) {
  const Tables& t = Get();
  auto it = t.phrases.find(nickname.Language());
  if (it == t.phrases.end() || it->second->empty()) return {};
  const auto& phrases = *it->second;
  return phrases[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(phrases.size())))];
}

std::vector<std::string> NicknameDatabase::BannedNicknames() {
  const std::string stored =
      Engine::StoredSettings::GetString(StoredKeys::BannedNicknames, StoredKeys::BannedNicknamesDefault);
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= stored.size()) {
    size_t end = stored.find('|', start);
    if (end == std::string::npos) end = stored.size();
    const std::string_view piece = Trim(std::string_view(stored).substr(start, end - start));
    if (!piece.empty()) names.emplace_back(piece);
    start = end + 1;
  }
  return names;
}

void NicknameDatabase::SetBannedNicknames(const std::vector<std::string>& names) {
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) joined += '|';
    joined += Trim(names[i]);
  }
  Engine::StoredSettings::SetString(StoredKeys::BannedNicknames, joined);
  // A block must survive the game being killed straight after it.
  Engine::StoredSettings::Save();
}

bool NicknameDatabase::IsNicknameBanned(std::string_view nickname) {
  for (const std::string& banned : BannedNicknames())
    if (EqualsIgnoringCase(banned, nickname)) return true;
  return false;
}

void NicknameDatabase::Ban(const std::string& nickname) {
  std::vector<std::string> names = BannedNicknames();
  for (const std::string& banned : names)
    if (EqualsIgnoringCase(banned, nickname)) return;
  names.push_back(nickname);
  SetBannedNicknames(names);
  Toolkit::EventHandler::Execute<std::string>(Toolkit::Events::OnChatUserBlocked, nickname);
}

bool NicknameDatabase::EqualsIgnoringCase(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (Upper(NextCodePoint(a, i)) != Upper(NextCodePoint(b, j))) return false;
  return i == a.size() && j == b.size();
}

}  // namespace Framework
