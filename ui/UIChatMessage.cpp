#include "ui/UIChatMessage.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "social/NicknameDatabase.h"
#include "ui/UIChat.h"

namespace Framework::UI::Chatting {

using Framework::Chatting::ChatMessage;

void UIChatMessage::Awake() {
  if (auto* b = m_BlockButton.Get()) b->onClick.Add({this, &UIChatMessage::Block});
  if (auto* b = m_ReportButton.Get()) b->onClick.Add({this, &UIChatMessage::Block});
}

void UIChatMessage::OnDestroy() {
  if (auto* b = m_BlockButton.Get()) b->onClick.Remove({this, &UIChatMessage::Block});
  if (auto* b = m_ReportButton.Get()) b->onClick.Remove({this, &UIChatMessage::Block});
}

void UIChatMessage::Block() {
  if (!m_Message) return;
  const std::string sender = m_Message->Sender();  // the line itself goes with the lines deleted below
  Framework::NicknameDatabase::Ban(sender);
  if (UIChat* chat = m_Chat.Get()) chat->DeleteMessagesFrom(sender);
}

void UIChatMessage::Initialize(UIChat* chat, Framework::Chatting::ChatMessagePtr message) {
  m_Chat = chat;
  m_Message = std::move(message);
  if (!m_Message) return;
  if (auto* sender = m_SenderText.Get()) {
    sender->m_RichText = false;
    sender->m_FontStyle = Engine::FontStyle::Bold;
    sender->SetColor(kSenderColor);
    sender->SetText(m_Message->Sender() + ": ");
  }
  if (m_Message->Sender() == ChatMessage::kPlayerSender) {
    // The player's own lines: nothing to block, and no room kept for the buttons.
    if (auto* b = m_ReportButton.Get()) b->gameObject()->SetActive(false);
    if (auto* b = m_BlockButton.Get()) b->gameObject()->SetActive(false);
  }
  Framework::Chatting::ChatSticker sticker;
  Engine::Image* image = m_MessageImage.Get();
  Engine::Text* text = m_MessageText.Get();
  if (text) text->m_RichText = false;
  if (m_Message->TryGetSticker(sticker)) {
    if (image) {
      image->SetSprite(sticker.PicturePath());
      image->gameObject()->SetActive(true);
    }
    if (text) text->gameObject()->SetActive(false);
  } else {
    if (image) image->gameObject()->SetActive(false);
    if (text) text->SetText(m_Message->Text());
  }
}

}  // namespace Framework::UI::Chatting
