#pragma once
// One page of the shop window. Activating a page refreshes it; the base page shows nothing of its own
// (the coins page), while a skin page rebuilds its list and preview (UISkinShopPage).
#include "engine/core/Component.h"
#include "ui/shop/ShopPage.h"

namespace Controller::Character {
class CharacterSkin;
}
namespace Framework::Skins {
class SkinData;
}

namespace Framework::UI::Shop {

class UIShopPage : public Engine::Component {
  ENGINE_TYPE(UIShopPage)
 public:
  ShopPage Page() const { return m_Page; }

  /// Rebuilds what the page shows from the stored state. Nothing on the base page.
  virtual void Refresh() {}
  /// Shows `skinData`'s model in the shop window's preview (its container emptied first), on the "UI"
  /// layer and turnable by a drag. Null data: the preview stays empty. Returns the model shown.
  virtual Controller::Character::CharacterSkin* SetSkinInContainer(const Framework::Skins::SkinData* skinData);

  void OnEnable() override { Refresh(); }

  /// This page's kind. Set in the editor.
  ShopPage m_Page = ShopPage::PlayerCharacters;
};

}  // namespace Framework::UI::Shop
