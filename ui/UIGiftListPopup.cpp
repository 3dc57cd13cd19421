#include "ui/UIGiftListPopup.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/TransformExtensions.h"
#include "ui/GiftData.h"
#include "ui/UIGiftListItem.h"

namespace Framework::UI {

void UIGiftListPopup::Awake() {
  UIBaseWindow::Awake();
  if (Engine::Button* b = m_CloseButton.Get()) b->onClick.Add({this, &UIGiftListPopup::OnClose});
  if (Engine::Button* b = m_Backdrop.Get()) b->onClick.Add({this, &UIGiftListPopup::OnClose});
  Hide();
  BuildList();
}

void UIGiftListPopup::OnDestroy() {
  if (Engine::Button* b = m_CloseButton.Get()) b->onClick.Remove({this, &UIGiftListPopup::OnClose});
  if (Engine::Button* b = m_Backdrop.Get()) b->onClick.Remove({this, &UIGiftListPopup::OnClose});
}

void UIGiftListPopup::BuildList() {
  Engine::RectTransform* content = m_Content.Get();
  if (!content) {
    Engine::Log::Error("UIGiftListPopup '{}': m_Content is not set; the gift list stays empty", name());
    return;
  }
  // Immediate removal clears the old children before the first row is added.
  Toolkit::TransformExtensions::DestroyChildrenImmediate(content);
  if (!m_ItemPrefab) {
    Engine::Log::Error("UIGiftListPopup '{}': m_ItemPrefab is not set; the gift list stays empty", name());
    return;
  }
  for (size_t i = 0; i < m_Gifts.size(); ++i) {
    GiftData* gift = m_Gifts[i].get();
    if (!gift) continue;  // a gift of an unknown type was left out when the list was read
    Engine::SceneObject* row = m_ItemPrefab->Instantiate(content->transform());
    UIGiftListItem* item = row ? row->GetComponent<UIGiftListItem>() : nullptr;
    if (!item) {
      Engine::Log::Error("UIGiftListPopup '{}': the template '{}' has no UIGiftListItem on its root", name(),
                         m_ItemPrefab->resourcePath());
      // The first bad row ends the build, since every later one would come from the same template.
      if (row) Engine::DestroyImmediate(row);
      return;
    }
    item->Initialize(gift);
  }
}

}  // namespace Framework::UI
