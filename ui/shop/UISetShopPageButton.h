#pragma once
// A button that opens one page of the shop (the menu's shop button, the shop's page tabs): it hides the
// menu window and opens the page. With m_Inactive set it shows m_Active while its page is open and
// m_Inactive otherwise.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/shop/ShopPage.h"

namespace Engine {
class Button;
class SceneObject;
}  // namespace Engine

namespace Framework::UI::Shop {

class UISetShopPageButton : public Engine::Component {
  ENGINE_TYPE(UISetShopPageButton)
 public:
  void Awake() override;
  void OnDestroy() override;

  /// The page this button opens. Set in the editor.
  ShopPage m_PageToOpen = ShopPage::PlayerCharacters;
  /// The look while its page is open / closed. Optional, set in the editor.
  Engine::Ref<Engine::SceneObject> m_Active;
  Engine::Ref<Engine::SceneObject> m_Inactive;
  /// The button on this object, found on creation.
  Engine::Ref<Engine::Button> m_Button;

 private:
  void OnClick();
  void OnPageChanged(ShopPage page);
};

}  // namespace Framework::UI::Shop
