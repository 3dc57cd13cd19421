#pragma once
// The list of a skin page: one item per catalogue skin, ascending by sort index, rebuilt on creation
// and on every refresh of its page. The items are placed in m_Columns columns from the top left of
// m_Content, row after row (each the size of the item template), and the content's height follows so
// a scroll view around it scrolls.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class RectTransform;
class Template;
}  // namespace Engine

namespace Framework::UI::Shop {

class UISkinShopScroll : public Engine::Component {
  ENGINE_TYPE(UISkinShopScroll)
 public:
  /// Empties m_Content at once (the old items are deleted at the end of the frame) and makes one item per skin, sorted by m_SortIndex.
  void Refresh();
  void Awake() override { Refresh(); }

  /// One list item; its root carries a UISkinShopScrollItem. Set in the editor.
  std::shared_ptr<Engine::Template> m_ItemPrefab;
  /// The items' parent. Set in the editor.
  Engine::Ref<Engine::RectTransform> m_Content;
  /// Items side by side in a row. [Limit: >= 1]
  int m_Columns = 1;
  /// Gap between items across and down. [Units: canvas units]
  Engine::Vector2 m_Spacing{10, 10};
};

}  // namespace Framework::UI::Shop
