#pragma once
// The in-match chat window: every message of its channel as a line (UIChatMessage), the player's line
// and the sticker picker (UIChatStickerPanel). From a line the player can block or report its sender.
//
//   creation          listens to the channel, to the input field's end of edit and the send button
//                     (send the field's text), to the open/close button; subscribes "OnMatchStarted"
//   before 1st frame  ShowOrHide(m_ShowOnStart), the new-message icon hidden
//   match start       every line destroyed; the window shown only while Chat::IsChatEnabled()
//   a message         a line at the bottom; scrolled to it while open, else the new-message icon lit
//   ShowOrHide(show)  the chat area while open, m_InactiveOnShow while closed; opening closes the sticker
//                     picker, scrolls to the bottom and clears the icon
//   Send(text)        blank lines are not sent; otherwise ChatMessage("You", text) on the channel, the field
//                     cleared, and "OnFakeChatMessage" on the local player (its bubble shows it)
//
// On the desktop the chat also opens with the "Chat" keys (T, Enter) and takes the keyboard: the field
// is focused, the cursor is free and the player's character takes no input while it is open (the UI
// manager holds it, as for a window); Escape in the field or the "Cancel" key closes it.
// The typed line is outside text: it is cleaned (controls and bidirectional overrides removed, length
// capped) before it is sent, and shown as typed, never as markup.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "social/ChatMessage.h"

namespace Engine {
class Button;
class InputField;
class RectTransform;
class ScrollRect;
class SceneObject;
class Template;
}  // namespace Engine
namespace Framework::Chatting {
class Chat;
}

namespace Framework::UI::Chatting {

class UIChatMessage;
class UIChatStickerPanel;

class UIChat : public Engine::Component {
  ENGINE_TYPE(UIChat)
 public:
  static constexpr const char* kFullTypeName = "Framework.UI.Chatting.UIChat";

  /// The player's two ways to post.
  void Send(const std::string& text);
  void Send(const Framework::Chatting::ChatSticker& sticker);
  void ShowOrHide(bool show);
  /// Destroys every line whose sender is exactly `sender` (letter case too).
  void DeleteMessagesFrom(const std::string& sender);

  /// Opens the chat and puts the keyboard in its field (the "Chat" keys).
  void OpenForTyping();
  bool IsShowed() const { return m_IsShowed; }
  /// The chat is open on a shown window: it has the keyboard and the mouse.
  bool TakesInput() const;
  /// The lines, oldest first.
  std::vector<UIChatMessage*> Lines() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ---- Set in the editor ----
  bool m_ShowOnStart = false;
  /// One message line; its root carries a UIChatMessage.
  std::shared_ptr<Engine::Template> m_MessagePrefab;
  Engine::Ref<Framework::Chatting::Chat> m_Chat;
  Engine::Ref<UIChatStickerPanel> m_StickerPanel;
  /// The open chat area (list and input).
  Engine::Ref<Engine::SceneObject> m_ChatTransform;
  Engine::Ref<Engine::ScrollRect> m_ScrollRect;
  Engine::Ref<Engine::InputField> m_InputField;
  /// Shown only while the chat is closed.
  Engine::Ref<Engine::SceneObject> m_InactiveOnShow;
  /// Marks unread messages while the chat is closed.
  Engine::Ref<Engine::SceneObject> m_NewMessageIcon;
  Engine::Ref<Engine::Button> m_SendButton;
  Engine::Ref<Engine::Button> m_OpenCloseButton;
  bool m_IsShowed = false;

 private:
  void OnMessageReceived(Framework::Chatting::ChatMessagePtr message);
  void OnMatchStarted();
  void OnEndEdit(std::string text);
  void OnSendClicked();
  void OnOpenCloseClicked();
  void Post(const Framework::Chatting::ChatMessagePtr& message);
  void ScrollToBottom();
  Engine::Coroutine ScrollToBottomRoutine();
};

}  // namespace Framework::UI::Chatting
