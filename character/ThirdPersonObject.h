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

  /// Shows the part exactly when the perspective is not first person. A skin calls it for the parts
  /// under it too: a skin made at run time wakes before it is put on, so its parts' root is the skin.
  void OnPerspectiveChanged(bool isFirstPerson);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Controller::Character
