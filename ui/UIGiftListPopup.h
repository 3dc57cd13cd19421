#pragma once
// The gift list: one row per gift, in editor order, built once when the list is created (hidden).
// The rows' timers start then, so every gift counts down from the start of the game.
//
// It is a popup over the menu window: it closes with its close button, "Cancel" (Escape, B), a click
// on the backdrop around it (m_Backdrop, a button covering the screen behind the panel), and whenever
// the menu window it stands over closes (a match starting).
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "ui/UIBaseWindow.h"

namespace Engine {
class Button;
class RectTransform;
class Template;
}  // namespace Engine

namespace Framework::UI {

class GiftData;

class UIGiftListPopup : public UIBaseWindow {
  ENGINE_TYPE(UIGiftListPopup)
 public:
  const std::vector<std::unique_ptr<GiftData>>& Gifts() const { return m_Gifts; }

  using UIBaseWindow::Hide;
  using UIBaseWindow::Show;
  void Show() { Show(false); }
  void Hide() { Hide(false); }
  bool IsPopup() const override { return true; }

  void Awake() override;
  void OnDestroy() override;

  /// The gifts, in list order (authored inline by type, e.g. "CoinsGift").
  std::vector<std::unique_ptr<GiftData>> m_Gifts;
  /// Template of one row; its root carries a UIGiftListItem.
  std::shared_ptr<Engine::Template> m_ItemPrefab;
  /// Parent of the rows.
  Engine::Ref<Engine::RectTransform> m_Content;
  /// Closes the list. Optional, set in the editor.
  Engine::Ref<Engine::Button> m_CloseButton;
  /// The screen around the panel: a click there closes the list. Optional, set in the editor.
  Engine::Ref<Engine::Button> m_Backdrop;

 private:
  void BuildList();
  void OnClose() { Hide(false); }
};

}  // namespace Framework::UI
