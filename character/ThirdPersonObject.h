#pragma once
// A part of a character that shows only in third person (the player's own head would fill the
// first-person view). It follows "OnPerspectiveChanged" on the root of its hierarchy.
#include "engine/core/Component.h"

namespace Engine {
class SkinnedMeshRenderer;
}

namespace Controller::Character {

class ThirdPersonObject : public Engine::Component {
  ENGINE_TYPE(ThirdPersonObject)
 public:
  /// The part's own skinned renderer (found on creation); when there is none, this object is the part.
  Engine::Ref<Engine::SkinnedMeshRenderer> m_SkinnedMeshRenderer;
  /// The root scene object of the hierarchy (found on creation): the character.
  Engine::Ref<Engine::SceneObject> m_CharacterObject;

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnPerspectiveChanged(bool isFirstPerson);
};

}  // namespace Controller::Character
