#include "social/ChatStickerSet.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace Framework::Chatting {

const ChatStickerSet& ChatStickerSet::Default() {
  if (!s_Default) {
    s_Default = Engine::Resources::Load<ChatStickerSet>(kResourcePath);
    if (!s_Default) {
      Engine::Log::Error("ChatStickerSet: '{}' could not be loaded; there are no stickers", kResourcePath);
      s_Default = std::make_shared<ChatStickerSet>();
    }
  }
  return *s_Default;
}

void ChatStickerSet::ResetStatics() { s_Default.reset(); }

const ChatSticker* ChatStickerSet::Find(std::string_view name) const {
  for (const ChatSticker& sticker : m_Resolved)
    if (sticker.Name == name) return &sticker;
  return nullptr;
}

void ChatStickerSet::OnLoaded() {
  m_Resolved.clear();
  for (size_t i = 0; i < m_Stickers.size(); ++i) {
    const std::string& name = m_Stickers[i];
    // The name becomes a resource path and the text between two colons: keep it to a plain word.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!plain) {
      Engine::Log::Error("Resources/{}.json: /m_Stickers/{}: '{}' is not a sticker name (letters, digits, '_'); left out",
                         resourcePath(), i, name);
      continue;
    }
    if (Find(name)) {
      Engine::Log::Error("Resources/{}.json: /m_Stickers/{}: '{}' is listed twice; the second is left out", resourcePath(),
                         i, name);
      continue;
    }
    m_Resolved.push_back(ChatSticker{name});
  }
}

}  // namespace Framework::Chatting
