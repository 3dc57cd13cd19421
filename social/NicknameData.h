#pragma once
// The authored tables behind the nickname database (assets/Resources/Social/):
//   Social/Languages/<Language>.json   a LanguageChatData: one language's nicknames and chat phrases
//   Social/NicknameDatabase.json       a NicknameDatabaseData: which language files there are, which
//                                      languages' nicknames serve a device set to that language, and the
//                                      weighted table drawn from for every other device language
// docs/social.md describes the files.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/platform/SystemLanguage.h"

namespace Framework {

/// One language's nicknames and chat phrases.
class LanguageChatData : public Engine::DataAsset {
  ENGINE_TYPE(LanguageChatData)
 public:
  Engine::SystemLanguage m_Language = Engine::SystemLanguage::Unknown;
  std::vector<std::string> m_Nicknames;
  std::vector<std::string> m_Phrases;
};

/// One row of the weighted table: the language (its file's nicknames) and its weight.
struct WeightedLanguageData {
  Engine::SystemLanguage m_Language = Engine::SystemLanguage::Unknown;
  /// [Limit: >= 0]
  float m_Weight = 0;
};

class NicknameDatabaseData : public Engine::DataAsset {
  ENGINE_TYPE(NicknameDatabaseData)
 public:
  /// Every language's file; each language's phrases are the chat lines of its nicknames.
  std::vector<std::shared_ptr<LanguageChatData>> m_Languages;
  /// Languages whose own nickname list is drawn on a device set to that language.
  std::vector<Engine::SystemLanguage> m_DeviceLanguages;
  /// Drawn from when the device's language is not one of m_DeviceLanguages, in this order.
  std::vector<WeightedLanguageData> m_WeightedNicknames;
};

}  // namespace Framework
