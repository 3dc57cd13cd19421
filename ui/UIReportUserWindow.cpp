#include "ui/UIReportUserWindow.h"

#include "character/BaseCharacter.h"
#include "character/FrameworkCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "social/NicknameDatabase.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"
#include "toolkit/TransformExtensions.h"
#include "ui/NpcNickname.h"
#include "ui/UIChat.h"
#include "ui/UIManager.h"

namespace Framework::UI::Chatting {

using Toolkit::EventHandler;
using Toolkit::Events;

// ---- The window ----

void UIReportUserWindow::Awake() {
  Engine::RectTransform::Of(gameObject())->SetAnchoredPosition({0, 0});
  gameObject()->SetActive(false);
  if (auto* b = m_OpenButton.Get()) b->onClick.Add({this, &UIReportUserWindow::OnOpenClicked});
  if (auto* b = m_CloseButton.Get()) b->onClick.Add({this, &UIReportUserWindow::OnCloseClicked});
  EventHandler::Subscribe(Events::OnMatchStarted, this, &UIReportUserWindow::OnMatchStarted);
}

void UIReportUserWindow::OnDestroy() {
  if (auto* b = m_OpenButton.Get()) b->onClick.Remove({this, &UIReportUserWindow::OnOpenClicked});
  if (auto* b = m_CloseButton.Get()) b->onClick.Remove({this, &UIReportUserWindow::OnCloseClicked});
  EventHandler::Unsubscribe(Events::OnMatchStarted, this, &UIReportUserWindow::OnMatchStarted);
}

void UIReportUserWindow::ShorOrHide(bool show) { gameObject()->SetActive(show); }
void UIReportUserWindow::OnOpenClicked() { ShorOrHide(!gameObject()->activeInHierarchy()); }
void UIReportUserWindow::OnCloseClicked() { ShorOrHide(false); }

std::vector<UIReportUserWindowItem*> UIReportUserWindow::Rows() const {
  std::vector<UIReportUserWindowItem*> rows;
  if (const Engine::RectTransform* content = m_Content.Get())
    for (const Engine::Transform* child : content->transform()->children())
      if (auto* row = child->gameObject()->GetComponent<UIReportUserWindowItem>(); row && !row->IsDestroyRequested())
        rows.push_back(row);
  return rows;
}

void UIReportUserWindow::OnMatchStarted() {
  Engine::RectTransform* content = m_Content.Get();
  if (!content || !m_ItemPrefab) {
    Engine::Log::Error("UIReportUserWindow '{}': m_Content or m_ItemPrefab is not set; the list stays empty", name());
    return;
  }
  Toolkit::TransformExtensions::DestroyChildrenImmediate(content);
  auto* driver = Framework::FrameworkManager::Instance();
  const Framework::GameMatch* match = driver ? driver->CurrentMatch() : nullptr;
  if (!match) return;
  for (const auto& ref : match->Characters()) {
    Controller::Character::BaseCharacter* character = ref.Get();
    if (!character || dynamic_cast<Controller::Character::PlayerCharacter*>(character)) continue;
    auto* framework = character->GetComponent<Framework::Character::FrameworkCharacter>();
    if (!framework) continue;
    Engine::SceneObject* row = m_ItemPrefab->Instantiate(content->transform());
    auto* item = row ? row->GetComponent<UIReportUserWindowItem>() : nullptr;
    if (!item) {
      Engine::Log::Error("UIReportUserWindow '{}': the template '{}' has no UIReportUserWindowItem on its root", name(),
                         m_ItemPrefab->resourcePath());
      if (row) Engine::DestroyImmediate(row);
      return;
    }
    item->Initialize(framework);
  }
}

// ---- A row ----

void UIReportUserWindowItem::Awake() {
  if (auto* b = m_BlockButton.Get()) b->onClick.Add({this, &UIReportUserWindowItem::OnBlockClicked});
  if (auto* b = m_ReportButton.Get()) b->onClick.Add({this, &UIReportUserWindowItem::OnReportClicked});
}

void UIReportUserWindowItem::OnDestroy() {
  if (auto* b = m_BlockButton.Get()) b->onClick.Remove({this, &UIReportUserWindowItem::OnBlockClicked});
  if (auto* b = m_ReportButton.Get()) b->onClick.Remove({this, &UIReportUserWindowItem::OnReportClicked});
  if (m_Subscribed) EventHandler::Unsubscribe(Events::OnChatUserBlocked, this, &UIReportUserWindowItem::OnChatUserBlocked);
}

std::string UIReportUserWindowItem::Nickname() const {
  const auto* character = m_Character.Get();
  return character ? character->FakeNickname().Nickname() : std::string();
}

void UIReportUserWindowItem::Initialize(Framework::Character::FrameworkCharacter* character) {
  m_Character = character;
  Engine::Text* text = m_NickNameText.Get();
  if (text) text->m_RichText = false;  // a name shows as typed
  const std::string name = Nickname();
  if (Framework::NicknameDatabase::IsNicknameBanned(name)) {
    if (auto* b = m_BlockButton.Get()) b->SetInteractable(false);
    if (auto* b = m_ReportButton.Get()) b->SetInteractable(false);
    if (text) text->SetText(Framework::Character::NpcNickname::kBlockedText);
  } else if (text) {
    text->SetText(name);
  }
  if (!m_Subscribed) {
    EventHandler::Subscribe(Events::OnChatUserBlocked, this, &UIReportUserWindowItem::OnChatUserBlocked);
    m_Subscribed = true;
  }
}

void UIReportUserWindowItem::OnBlockClicked() {
  if (auto* b = m_BlockButton.Get()) b->SetInteractable(false);
  Block();
}

void UIReportUserWindowItem::OnReportClicked() {
  if (auto* b = m_ReportButton.Get()) b->SetInteractable(false);
  Block();
}

void UIReportUserWindowItem::Block() {
  const std::string name = Nickname();
  if (name.empty()) return;
  Framework::NicknameDatabase::Ban(name);
  if (auto* manager = Framework::UI::UIManager::Existing())
    if (UIChat* chat = manager->ChatUI()) chat->DeleteMessagesFrom(name);
}

void UIReportUserWindowItem::OnChatUserBlocked(std::string nickname) {
  if (nickname != Nickname()) return;
  if (Engine::Text* text = m_NickNameText.Get()) text->SetText(Framework::Character::NpcNickname::kBlockedText);
}

}  // namespace Framework::UI::Chatting
