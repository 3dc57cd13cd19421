#include "social/ChatMessage.h"

#include "social/ChatStickerSet.h"

namespace Framework::Chatting {

bool ChatMessage::TryGetSticker(ChatSticker& sticker) const {
  if (m_Text.size() < 2 || m_Text.front() != ':' || m_Text.back() != ':') return false;
  const ChatSticker* found = ChatStickerSet::Default().Find(std::string_view(m_Text).substr(1, m_Text.size() - 2));
  if (!found) return false;
  sticker = *found;
  return true;
}

std::optional<ChatSticker> ChatMessage::Sticker() const {
  ChatSticker sticker;
  if (!TryGetSticker(sticker)) return std::nullopt;
  return sticker;
}

}  // namespace Framework::Chatting
