#pragma once
// The ragdoll view: third person around the falling body, following the humanoid spine bone (which
// the ragdoll throws about while the character's root stays put).
#include "camera/ThirdPerson.h"

namespace Controller::Camera {

class Ragdoll : public ThirdPerson {
  ENGINE_TYPE(Ragdoll)
 public:
  /// The humanoid spine bone; the visual transform when the character has no humanoid animator.
  Engine::Transform* GetCharacterAnchor() override;
  /// Follows the new skin's spine.
  void OnCharacterSkinChanged(Controller::Character::CharacterSkin* characterSkin) override;
};

}  // namespace Controller::Camera
