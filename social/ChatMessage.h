#pragma once
// One chat message: who sent it (a nickname, or "You" for the player) and its text. Made once per
// message and shared by every view that shows it (ChatMessagePtr). A sticker message's text is
// ":" + sticker name + ":". The text is plain text from outside the game's control (bots' phrases,
// the player's typing): nothing in it is markup.
#include <memory>
#include <optional>
#include <string>

#include "social/ChatSticker.h"

namespace Framework::Chatting {

class ChatMessage {
 public:
  /// The sender shown for the player's own messages.
  static constexpr const char* kPlayerSender = "You";

  ChatMessage(std::string sender, std::string text) : m_Sender(std::move(sender)), m_Text(std::move(text)) {}
  ChatMessage(std::string sender, const ChatSticker& sticker)
      : m_Sender(std::move(sender)), m_Text(":" + sticker.Name + ":") {}

  const std::string& Sender() const { return m_Sender; }
  const std::string& Text() const { return m_Text; }

  /// The sticker this message shows: a text of at least two characters that starts and ends with ':'
  /// and names a sticker of the game's set (ChatStickerSet::Default()). A text like ":" or "::" is plain
  /// text. Typed text of that shape counts too, as it would for any player.
  bool TryGetSticker(ChatSticker& sticker) const;
  std::optional<ChatSticker> Sticker() const;

 private:
  std::string m_Sender;
  std::string m_Text;
};

/// A message as the channel and the "OnFakeChatMessage" event pass it.
using ChatMessagePtr = std::shared_ptr<const ChatMessage>;

}  // namespace Framework::Chatting
