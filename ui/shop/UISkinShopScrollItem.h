#pragma once
// One skin in a shop list: its icon, name, price (shown while not owned) and a mark while selected.
// A click selects an owned skin and buys any other. A purchase the wallet cannot pay shakes the item,
// the coins display and the preview-buy button, and previews the skin with its price instead.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace Engine
namespace Framework::Skins {
class SkinData;
}

namespace Framework::UI::Shop {

class UISkinShopScrollItem : public Engine::Component {
  ENGINE_TYPE(UISkinShopScrollItem)
 public:
  /// Shows `skin`: icon, price, name, the price while not owned, the mark while selected.
  virtual void Initialize(std::shared_ptr<Framework::Skins::SkinData> skin);
  /// Buys and selects the skin when the wallet holds its price (true); otherwise shakes and previews.
  virtual bool Buy();
  /// Previews this skin on the shop's current page when that is a skin page.
  virtual void Preview();
  /// Stores this skin as the selection and rebuilds the shop (nothing when it already is).
  virtual void Select();
  /// Owned: Select; otherwise Buy.
  virtual void OnClick();

  const std::shared_ptr<Framework::Skins::SkinData>& Skin() const { return m_Skin; }

  void Awake() override;
  void OnDestroy() override;

  // ---- Set in the editor ----
  Engine::Ref<Engine::Image> m_IconImage;
  Engine::Ref<Engine::Image> m_BackgroundImage;
  Engine::Ref<Engine::Text> m_PriceText;
  /// Shown while the skin is not owned.
  Engine::Ref<Engine::SceneObject> m_PriceObject;
  /// Shown while the skin is selected.
  Engine::Ref<Engine::SceneObject> m_SelectedObject;
  Engine::Ref<Engine::Text> m_NameText;

  /// Set by Initialize.
  std::shared_ptr<Framework::Skins::SkinData> m_Skin;
  /// The button on this object, found on creation.
  Engine::Ref<Engine::Button> m_Button;
};

}  // namespace Framework::UI::Shop
