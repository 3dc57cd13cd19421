#include "ui/UIChat.h"

#include "character/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/OutsideText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "social/Chat.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"
#include "ui/UIChatMessage.h"
#include "ui/UIChatStickerPanel.h"
#include "ui/UINicknameInput.h"

namespace Framework::UI::Chatting {

using Framework::Chatting::ChatMessage;
using Framework::Chatting::ChatMessagePtr;
using Toolkit::EventHandler;
using Toolkit::Events;

namespace {
void SetActive(Engine::SceneObject* o, bool active) {
  if (o) o->SetActive(active);
}
}  // namespace

void UIChat::Awake() {
  if (auto* chat = m_Chat.Get()) chat->OnMessageReceived().Add({this, &UIChat::OnMessageReceived});
  if (auto* field = m_InputField.Get()) field->onEndEdit.Add({this, &UIChat::OnEndEdit});
  if (auto* send = m_SendButton.Get()) send->onClick.Add({this, &UIChat::OnSendClicked});
  if (auto* button = m_OpenCloseButton.Get()) button->onClick.Add({this, &UIChat::OnOpenCloseClicked});
  EventHandler::Subscribe(Events::OnMatchStarted, this, &UIChat::OnMatchStarted);
}

void UIChat::OnDestroy() {
  if (auto* chat = m_Chat.Get()) chat->OnMessageReceived().Remove({this, &UIChat::OnMessageReceived});
  if (auto* field = m_InputField.Get()) field->onEndEdit.Remove({this, &UIChat::OnEndEdit});
  if (auto* send = m_SendButton.Get()) send->onClick.Remove({this, &UIChat::OnSendClicked});
  if (auto* button = m_OpenCloseButton.Get()) button->onClick.Remove({this, &UIChat::OnOpenCloseClicked});
  EventHandler::Unsubscribe(Events::OnMatchStarted, this, &UIChat::OnMatchStarted);
}

void UIChat::Start() {
  ShowOrHide(m_ShowOnStart);
  SetActive(m_NewMessageIcon.Get(), false);
}

std::vector<UIChatMessage*> UIChat::Lines() const {
  std::vector<UIChatMessage*> lines;
  const Engine::ScrollRect* scroll = m_ScrollRect.Get();
  const Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
  if (!content) return lines;
  for (const Engine::Transform* child : content->transform()->children())
    if (auto* line = child->gameObject()->GetComponent<UIChatMessage>(); line && !line->IsDestroyRequested())
      lines.push_back(line);
  return lines;
}

void UIChat::OnMatchStarted() {
  for (UIChatMessage* line : Lines()) Engine::Destroy(line->gameObject());
  // A chat left open at the end of the last match would hold the new one's keys.
  ShowOrHide(m_ShowOnStart);
  gameObject()->SetActive(Framework::Chatting::Chat::IsChatEnabled());
}

void UIChat::OnMessageReceived(ChatMessagePtr message) {
  if (!message) return;
  const Engine::ScrollRect* scroll = m_ScrollRect.Get();
  Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
  if (!content || !m_MessagePrefab) {
    Engine::Log::Error("UIChat '{}': m_ScrollRect's content or m_MessagePrefab is not set; the message is not shown",
                       name());
    return;
  }
  Engine::SceneObject* row = m_MessagePrefab->Instantiate(content->transform());
  UIChatMessage* line = row ? row->GetComponent<UIChatMessage>() : nullptr;
  if (!line) {
    Engine::Log::Error("UIChat '{}': the template '{}' has no UIChatMessage on its root", name(),
                       m_MessagePrefab->resourcePath());
    if (row) Engine::DestroyImmediate(row);
    return;
  }
  line->Initialize(this, message);
  if (m_IsShowed) ScrollToBottom();
  else SetActive(m_NewMessageIcon.Get(), true);
}

void UIChat::ShowOrHide(bool show) {
  m_IsShowed = show;
  SetActive(m_ChatTransform.Get(), show);
  SetActive(m_InactiveOnShow.Get(), !show);
  if (!show) {
    // A closed chat keeps no hold on the keyboard.
    if (auto* field = m_InputField.Get(); field && field->isFocused()) field->DeactivateInputField();
    return;
  }
  if (UIChatStickerPanel* panel = m_StickerPanel.Get()) SetActive(panel->m_Window.Get(), false);
  ScrollToBottom();
  SetActive(m_NewMessageIcon.Get(), false);
}

void UIChat::OpenForTyping() {
  if (!m_IsShowed) ShowOrHide(true);
  if (auto* field = m_InputField.Get(); field && !field->isFocused()) field->ActivateInputField();
}

bool UIChat::TakesInput() const { return m_IsShowed && gameObject()->activeInHierarchy(); }

void UIChat::ScrollToBottom() {
  if (gameObject()->activeInHierarchy()) StartCoroutine(ScrollToBottomRoutine());
  else if (Engine::ScrollRect* scroll = m_ScrollRect.Get()) scroll->SetVerticalNormalizedPosition(0);
}

Engine::Coroutine UIChat::ScrollToBottomRoutine() {
  Engine::ScrollRect* scroll = m_ScrollRect.Get();
  if (!scroll) co_return;
  if (Engine::RectTransform* content = scroll->content()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  co_await Engine::WaitForNextFrame();
  if (Engine::ScrollRect* s = m_ScrollRect.Get()) s->SetVerticalNormalizedPosition(0);
}

void UIChat::Post(const ChatMessagePtr& message) {
  if (auto* chat = m_Chat.Get()) chat->Send(message);
  // The player's bubble shows it.
  if (auto* player = Controller::Character::PlayerCharacter::Local())
    EventHandler::Execute(player->gameObject(), Events::OnFakeChatMessage, message);
}

void UIChat::Send(const std::string& text) {
  // Typed text is outside text: no controls, no direction overrides, a capped length.
  const std::string line = Engine::OutsideText::ChatLine(text);
  // Blank lines (white space only, or only characters the cleaning removes) are not sent.
  if (UINicknameInput::IsBlank(line)) return;
  Post(std::make_shared<const ChatMessage>(ChatMessage::kPlayerSender, line));
  if (auto* field = m_InputField.Get()) field->SetTextWithoutNotify("");
}

void UIChat::Send(const Framework::Chatting::ChatSticker& sticker) {
  Post(std::make_shared<const ChatMessage>(ChatMessage::kPlayerSender, sticker));
}

void UIChat::DeleteMessagesFrom(const std::string& sender) {
  for (UIChatMessage* line : Lines())
    if (line->Message() && line->Message()->Sender() == sender) Engine::Destroy(line->gameObject());
}

void UIChat::OnEndEdit(std::string text) {
  // Escape in the field closes the chat and sends nothing.
  if (const auto* field = m_InputField.Get(); field && field->editCancelled()) {
    ShowOrHide(false);
    return;
  }
  const bool sent = !UINicknameInput::IsBlank(Engine::OutsideText::ChatLine(text));
  Send(text);
  // Enter keeps the keyboard in the field for the next line.
  if (sent && m_IsShowed)
    if (auto* field = m_InputField.Get(); field && !field->isFocused()) field->ActivateInputField();
}

void UIChat::OnSendClicked() {
  if (auto* field = m_InputField.Get()) Send(field->text());
}

void UIChat::OnOpenCloseClicked() { ShowOrHide(!m_IsShowed); }

}  // namespace Framework::UI::Chatting
