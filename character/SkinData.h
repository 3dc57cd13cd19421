#pragma once
// One skin of the catalogue (a data asset under "Skins/"): the model to wear, its price, its place in
// the shop list and its icon. The asset's name is the skin's identity: the key of its ownership
// ("IsBuyed_" + name), the stored selection ("SavedPlayerSkin") and the name the shop shows.
//
//   {"$type": "SkinData", "m_SkinPrefab": "Templates/Skins/Courier", "m_Price": 500,
//    "m_SortIndex": 3, "m_Icon": "Icons/Skins/Courier"}
#include <memory>
#include <string>

#include "engine/data/Asset.h"

namespace Engine {
class Sprite;
class Template;
}  // namespace Engine

namespace Framework::Skins {

class SkinData : public Engine::DataAsset {
  ENGINE_TYPE(SkinData)
 public:
  const std::string& Name() const { return name(); }
  const std::shared_ptr<Engine::Template>& SkinPrefab() const { return m_SkinPrefab; }
  int Price() const { return m_Price; }
  int SortIndex() const { return m_SortIndex; }
  /// Resource path of an authored icon picture (a PNG or a sprite asset); empty when the game renders
  /// the icon from the model (the shop does, on first use).
  const std::string& Icon() const { return m_Icon; }
  void SetIcon(std::string icon) { m_Icon = std::move(icon); }
  /// The icon rendered from the skin's model, once it has been (null before): shown instead of m_Icon.
  const std::shared_ptr<Engine::Sprite>& IconSprite() const { return m_IconSprite; }
  void SetIcon(std::shared_ptr<Engine::Sprite> icon) { m_IconSprite = std::move(icon); }

  /// Owned: always when the price is 0 or less, else the stored "IsBuyed_" + name (default false).
  bool IsBuyed() const;
  /// The stored selection names this skin.
  bool IsSelected() const;
  /// Marks the skin owned (stored).
  void Buy() { SetIsBuyed(true); }
  /// Stores this skin as the selected one ("SavedPlayerSkin").
  void Select();

  // ---- Set in the editor ----
  /// A template whose root carries a CharacterSkin.
  std::shared_ptr<Engine::Template> m_SkinPrefab;
  /// Price in coins; 0 or less: owned from the start.
  int m_Price = 0;
  /// Position in the shop list, ascending.
  int m_SortIndex = 0;
  std::string m_Icon;

 private:
  std::shared_ptr<Engine::Sprite> m_IconSprite;
  void SetIsBuyed(bool value);
};

}  // namespace Framework::Skins
