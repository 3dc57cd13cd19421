/*
 * Points the inherited third-person orbit at the spine bone, or at the visual transform when there
 * is none.
 */
#include "camera/Ragdoll.h"

#include "character/AnimatorMonitor.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"

namespace Controller::Camera {

Engine::Transform* Ragdoll::GetCharacterAnchor() {
  if (Controller::Character::AnimatorMonitor* monitor = HumanoidMonitor())
    if (Engine::Transform* spine = monitor->Animator()->GetBoneTransform(Engine::HumanBodyBones::Spine)) return spine;
  return Visual();
}

// A new skin can bring another skeleton, so the stored bone is looked up again.
void Ragdoll::OnCharacterSkinChanged(Controller::Character::CharacterSkin*) { m_CharacterAnchor = GetCharacterAnchor(); }

}  // namespace Controller::Camera
