#pragma once
// One line of the chat window: the sender in bold blue, then the text or the sticker's picture. Lines of
// other senders carry a Block and a Report button in front (both block the sender: it joins the stored
// blocked list and its lines leave the window); the player's own lines ("You") have neither, so they
// start at the left edge.
//
// Sender and text are outside text and never pass through markup: the sender is its own plain text in
// bold blue, the message another plain text beside it (wrapping under itself), so tags in either show
// as typed and neither can colour or restyle the other.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "social/ChatMessage.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Framework::UI::Chatting {

class UIChat;

class UIChatMessage : public Engine::Component {
  ENGINE_TYPE(UIChatMessage)
 public:
  static constexpr const char* kFullTypeName = "Framework.UI.Chatting.UIChatMessage";
  /// The colour of a sender's name (#2C79F1).
  static constexpr Engine::Color kSenderColor{0x2C / 255.0f, 0x79 / 255.0f, 0xF1 / 255.0f, 1};

  void Initialize(UIChat* chat, Framework::Chatting::ChatMessagePtr message);
  const Framework::Chatting::ChatMessagePtr& Message() const { return m_Message; }
  /// Blocks the sender and removes its lines (both buttons).
  void Block();

  void Awake() override;
  void OnDestroy() override;

  // ---- Set in the editor ----
  /// The sender's name and ": ", in bold blue.
  Engine::Ref<Engine::Text> m_SenderText;
  /// The message's text (empty for a sticker).
  Engine::Ref<Engine::Text> m_MessageText;
  /// Shows a sticker.
  Engine::Ref<Engine::Image> m_MessageImage;
  Engine::Ref<Engine::Button> m_BlockButton;
  Engine::Ref<Engine::Button> m_ReportButton;

 private:
  Framework::Chatting::ChatMessagePtr m_Message;
  Engine::Ref<UIChat> m_Chat;
};

}  // namespace Framework::UI::Chatting
