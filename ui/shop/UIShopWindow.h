#pragma once
// The skin shop: a window with pages (the player's skins, the enemies' skins, coins), a turnable 3D
// preview of the selected or previewed skin, and a button that buys the previewed skin.
//
// On creation it collects the pages among its active children (a later page of a kind replaces an
// earlier one) and hides. SetPage opens the window if it reads as closed, shows only the page of that
// kind (when there is one) and always tells OnPageChanged. Hiding lets go of the previews' models and
// textures (Resources::UnloadUnusedAssets).
#include <map>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "ui/UIBaseWindow.h"
#include "ui/shop/ShopPage.h"

namespace Engine {
class Button;
class Transform;
}  // namespace Engine

namespace Framework::UI::Shop {

class UIPreviewBuyButton;
class UIShopPage;

class UIShopWindow : public UIBaseWindow {
  ENGINE_TYPE(UIShopWindow)
 public:
  /// Opens `page` (the window first, if it reads as closed); OnPageChanged fires in any case.
  void SetPage(ShopPage page);
  /// Rebuilds the current page.
  virtual void Refresh();
  void Hide(bool silent) override;
  void Awake() override;
  void OnDestroy() override;

  UIShopPage* CurrentPage() const { return m_CurrentPage.Get(); }
  Engine::Transform* PlayerSkinContainer() const { return m_PlayerSkinContainer.Get(); }
  UIPreviewBuyButton* PreviewBuyButton() const { return m_PreviewBuyButton.Get(); }
  /// The pages found on creation, by kind.
  const std::map<ShopPage, Engine::Ref<UIShopPage>>& Pages() const { return m_ShopPages; }

  /// Raised by every SetPage with the page asked for.
  Engine::Signal<ShopPage> OnPageChanged;

  /// The page last opened (set at run time).
  Engine::Ref<UIShopPage> m_CurrentPage;
  /// Where the preview model is made (seen by the shop's preview camera). Set in the editor.
  Engine::Ref<Engine::Transform> m_PlayerSkinContainer;
  /// Buys the previewed skin. Set in the editor.
  Engine::Ref<UIPreviewBuyButton> m_PreviewBuyButton;
  /// Closes the shop and brings the menu window back (also "Cancel", when it is m_CancelButton).
  /// Optional, set in the editor.
  Engine::Ref<Engine::Button> m_CloseButton;

 private:
  void OnClose();

  std::map<ShopPage, Engine::Ref<UIShopPage>> m_ShopPages;
};

}  // namespace Framework::UI::Shop
