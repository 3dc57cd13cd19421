#include "social/SocialTypes.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/data/TypeRegistry.h"
#include "engine/platform/SystemLanguage.h"
#include "social/Chat.h"
#include "social/ChatStickerSet.h"
#include "social/NicknameData.h"

void RegisterSocialTypes() {
  using namespace Framework;
  using namespace Framework::Chatting;
  using Engine::TypeRegistry;

  std::vector<std::pair<std::string, int>> languages;
  for (int i = 0; i <= static_cast<int>(Engine::SystemLanguage::Unknown); ++i)
    languages.emplace_back(Engine::SystemLanguageName(static_cast<Engine::SystemLanguage>(i)), i);
  TypeRegistry::RegisterEnum<Engine::SystemLanguage>(std::move(languages));

  TypeRegistry::Register<LanguageChatData>("Framework.LanguageChatData")
      .Field("m_Language", &LanguageChatData::m_Language)
      .Field("m_Nicknames", &LanguageChatData::m_Nicknames)
      .Field("m_Phrases", &LanguageChatData::m_Phrases);
  TypeRegistry::RegisterStruct<WeightedLanguageData>("Framework.WeightedLanguageData")
      .Field("m_Language", &WeightedLanguageData::m_Language)
      .Field("m_Weight", &WeightedLanguageData::m_Weight);
  TypeRegistry::Register<NicknameDatabaseData>("Framework.NicknameDatabaseData")
      .Field("m_Languages", &NicknameDatabaseData::m_Languages)
      .Field("m_DeviceLanguages", &NicknameDatabaseData::m_DeviceLanguages)
      .Field("m_WeightedNicknames", &NicknameDatabaseData::m_WeightedNicknames);

  TypeRegistry::Register<ChatStickerSet>("Framework.Chatting.ChatStickerSet").Field("m_Stickers", &ChatStickerSet::m_Stickers);
  TypeRegistry::Register<Chat>("Framework.Chatting.Chat");
  TypeRegistry::Register<GlobalChat>("Framework.Chatting.GlobalChat").Base<Chat>();
}
