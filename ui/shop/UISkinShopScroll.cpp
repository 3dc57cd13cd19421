#include "ui/shop/UISkinShopScroll.h"

#include <algorithm>

#include "character/SkinData.h"
#include "character/SkinManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Transform.h"
#include "ui/shop/SkinIconRenderer.h"
#include "ui/shop/UISkinShopScrollItem.h"

namespace Framework::UI::Shop {

void UISkinShopScroll::Refresh() {
  Engine::RectTransform* content = m_Content.Get();
  if (!content) {
    Engine::Log::Error("UISkinShopScroll '{}': m_Content is not set; the list stays empty", name());
    return;
  }
  // The old items leave the list at once; they are deleted at the end of the frame, since the click
  // that asked for this rebuild is still running on one of them.
  while (content->transform()->childCount() > 0) {
    Engine::SceneObject* old = content->transform()->GetChild(0)->gameObject();
    old->SetActive(false);
    old->transform()->SetParent(nullptr, false);
    Engine::Destroy(old);
  }
  if (!m_ItemPrefab) {
    Engine::Log::Error("UISkinShopScroll '{}': m_ItemPrefab is not set; the list stays empty", name());
    return;
  }
  auto skins = Framework::Skins::SkinManager::Instance()->Skins();
  SkinIconRenderer::EnsureIcons(skins);  // the first listing renders (or loads) the icons
  std::stable_sort(skins.begin(), skins.end(),
                   [](const auto& a, const auto& b) { return a->SortIndex() < b->SortIndex(); });
  const int columns = std::max(1, m_Columns);
  int index = 0;
  Engine::Vector2 cell(0);
  for (const auto& skin : skins) {
    Engine::SceneObject* row = m_ItemPrefab->Instantiate(content->transform());
    auto* item = row ? row->GetComponent<UISkinShopScrollItem>() : nullptr;
    if (!item) {
      Engine::Log::Error("UISkinShopScroll '{}': the template '{}' has no UISkinShopScrollItem on its root", name(),
                         m_ItemPrefab->resourcePath());
      if (row) Engine::DestroyImmediate(row);
      return;
    }
    item->Initialize(skin);
    if (auto* rect = row->GetComponent<Engine::RectTransform>()) {
      cell = rect->sizeDelta();
      rect->SetAnchorMin({0, 1});
      rect->SetAnchorMax({0, 1});
      rect->SetPivot({0, 1});
      rect->SetAnchoredPosition({static_cast<float>(index % columns) * (cell.x + m_Spacing.x),
                                 -static_cast<float>(index / columns) * (cell.y + m_Spacing.y)});
    }
    ++index;
  }
  const int rows = (index + columns - 1) / columns;
  if (rows > 0) content->SetSizeDelta({content->sizeDelta().x, rows * cell.y + (rows - 1) * m_Spacing.y});
}

}  // namespace Framework::UI::Shop
