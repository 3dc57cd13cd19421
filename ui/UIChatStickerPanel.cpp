#include "ui/UIChatStickerPanel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "social/Chat.h"
#include "social/ChatStickerSet.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"
#include "toolkit/TransformExtensions.h"
#include "ui/UIChat.h"

namespace Framework::UI::Chatting {

using Toolkit::EventHandler;
using Toolkit::Events;

void UIChatStickerPanel::Awake() {
  Engine::RectTransform* content = m_Content.Get();
  if (content) Toolkit::TransformExtensions::DestroyChildrenImmediate(content);
  if (!content || !m_ItemPrefab) {
    Engine::Log::Error("UIChatStickerPanel '{}': m_Content or m_ItemPrefab is not set; the picker stays empty", name());
  } else {
    for (const Framework::Chatting::ChatSticker& sticker : Framework::Chatting::ChatStickerSet::Default().Stickers()) {
      Engine::SceneObject* row = m_ItemPrefab->Instantiate(content->transform());
      auto* item = row ? row->GetComponent<UIChatStickerPanelItem>() : nullptr;
      if (!item) {
        Engine::Log::Error("UIChatStickerPanel '{}': the template '{}' has no UIChatStickerPanelItem on its root", name(),
                           m_ItemPrefab->resourcePath());
        if (row) Engine::DestroyImmediate(row);
        break;
      }
      item->Initialize(this, sticker);
    }
  }
  if (Engine::SceneObject* window = m_Window.Get()) window->SetActive(false);
  if (auto* b = m_OpenCloseButton.Get()) b->onClick.Add({this, &UIChatStickerPanel::OnOpenCloseClicked});
  EventHandler::Subscribe(Events::OnMatchStarted, this, &UIChatStickerPanel::OnMatchStarted);
}

void UIChatStickerPanel::OnDestroy() {
  if (auto* b = m_OpenCloseButton.Get()) b->onClick.Remove({this, &UIChatStickerPanel::OnOpenCloseClicked});
  EventHandler::Unsubscribe(Events::OnMatchStarted, this, &UIChatStickerPanel::OnMatchStarted);
}

std::vector<UIChatStickerPanelItem*> UIChatStickerPanel::Items() const {
  std::vector<UIChatStickerPanelItem*> items;
  if (const Engine::RectTransform* content = m_Content.Get())
    for (const Engine::Transform* child : content->transform()->children())
      if (auto* item = child->gameObject()->GetComponent<UIChatStickerPanelItem>()) items.push_back(item);
  return items;
}

void UIChatStickerPanel::OnMatchStarted() { gameObject()->SetActive(Framework::Chatting::Chat::IsChatEnabled()); }

void UIChatStickerPanel::OnOpenCloseClicked() {
  const Engine::SceneObject* window = m_Window.Get();
  ShowOrHide(!(window && window->activeSelf()));
}

void UIChatStickerPanel::ShowOrHide(bool show) {
  if (Engine::SceneObject* window = m_Window.Get()) window->SetActive(show);
  if (show)
    if (UIChat* chat = m_ChatUI.Get()) chat->ShowOrHide(false);
}

void UIChatStickerPanel::SendSticker(const Framework::Chatting::ChatSticker& sticker) {
  if (UIChat* chat = m_ChatUI.Get()) chat->Send(sticker);
}

void UIChatStickerPanelItem::Awake() {
  if (auto* b = m_Button.Get()) b->onClick.Add({this, &UIChatStickerPanelItem::OnClick});
}

void UIChatStickerPanelItem::OnDestroy() {
  if (auto* b = m_Button.Get()) b->onClick.Remove({this, &UIChatStickerPanelItem::OnClick});
}

void UIChatStickerPanelItem::Initialize(UIChatStickerPanel* panel, const Framework::Chatting::ChatSticker& sticker) {
  m_Panel = panel;
  m_Sticker = sticker;
  if (auto* image = m_StickerImage.Get()) image->SetSprite(sticker.PicturePath());
}

void UIChatStickerPanelItem::OnClick() {
  if (UIChatStickerPanel* panel = m_Panel.Get()) panel->SendSticker(m_Sticker);
}

}  // namespace Framework::UI::Chatting
