#pragma once
// A page that lists the skin catalogue (the player's or the enemies' page): each refresh shows the
// stored selection in the preview, hides the preview-buy button and rebuilds the list. Clicking an item
// it cannot afford previews that skin with its price, and the preview-buy button then tries again.
#include <memory>

#include "engine/core/Object.h"
#include "ui/shop/UIShopPage.h"

namespace Engine {
class AnimatorController;
}

namespace Framework::UI::Shop {

class UISkinShopScroll;
class UISkinShopScrollItem;

class UISkinShopPage : public UIShopPage {
  ENGINE_TYPE(UISkinShopPage)
 public:
  void Refresh() override;
  /// The base step, then: on the enemies' page a sprite model is fitted to the shop (sorting layer
  /// "SpriteRenderer-Shop", raised 1, scale 0.35); on any other page the model plays m_SkinAnimator.
  Controller::Character::CharacterSkin* SetSkinInContainer(const Framework::Skins::SkinData* skinData) override;
  /// Shows `skinItem`'s skin in the preview with its price on the preview-buy button.
  virtual void PreviewSkin(UISkinShopScrollItem* skinItem);
  /// The preview-buy button: buys the previewed item (only while this page is shown).
  virtual void OnClickBuyPreview();

  UISkinShopScrollItem* PreviewSkinItem() const { return m_PreviewSkinItem.Get(); }

  void Awake() override;
  void OnDestroy() override;

  /// The list. Set in the editor.
  Engine::Ref<UISkinShopScroll> m_Scroll;
  /// The animation the preview models play (an idle). Set in the editor.
  std::shared_ptr<Engine::AnimatorController> m_SkinAnimator;
  /// The item being previewed (set at run time).
  Engine::Ref<UISkinShopScrollItem> m_PreviewSkinItem;
};

}  // namespace Framework::UI::Shop
