#pragma once
// The gift list: one row per gift, in editor order, built once when the list is created (hidden).
// The rows' timers start then, so every gift counts down from the start of the game.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class RectTransform;
class Template;
}  // namespace Engine

namespace Framework::UI {

class GiftData;

class UIGiftListPopup : public Engine::Component {
  ENGINE_TYPE(UIGiftListPopup)
 public:
  bool IsOpened() const { return m_IsOpened; }
  const std::vector<std::unique_ptr<GiftData>>& Gifts() const { return m_Gifts; }

  void Show();
  void Hide();

  void Awake() override;

  /// The gifts, in list order (authored inline by type, e.g. "CoinsGift").
  std::vector<std::unique_ptr<GiftData>> m_Gifts;
  /// Template of one row; its root carries a UIGiftListItem.
  std::shared_ptr<Engine::Template> m_ItemPrefab;
  /// Parent of the rows.
  Engine::Ref<Engine::RectTransform> m_Content;

 private:
  void BuildList();

  bool m_IsOpened = false;
};

}  // namespace Framework::UI
