#pragma once
// The menu's picture of the selected skin: each time it is shown it puts the stored selection's model
// in its container, on the "UI" layer, turnable, playing m_SkinAnimator. A selection the catalogue does
// not have leaves the container empty.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class AnimatorController;
class Template;
class Transform;
}  // namespace Engine
namespace Controller::Character {
class CharacterSkin;
}

namespace Framework::UI::Shop {

class UICurrentSkin : public Engine::Component {
  ENGINE_TYPE(UICurrentSkin)
 public:
  /// Shows the model of `skinPrefab` (a template whose root is a CharacterSkin) in the container.
  virtual Controller::Character::CharacterSkin* SetSkinInContainer(const std::shared_ptr<Engine::Template>& skinPrefab);

  void OnEnable() override;

  Engine::Ref<Engine::Transform> m_Container;
  std::shared_ptr<Engine::AnimatorController> m_SkinAnimator;
};

}  // namespace Framework::UI::Shop
