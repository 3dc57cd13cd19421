#pragma once
// Turns a humanoid rig into a ragdoll: a rigid body with a capsule (a sphere for the head) on each of
// the eleven bones that carry the body's weight (hips, spine, head, upper and lower arms, upper and lower
// legs), held together by character joints whose limits keep a human pose. The bones between them
// (chest, neck, shoulders, hands, feet, toes) ride on the nearest body above. Works on whatever rig the
// animator's avatar maps, from the bones' own offsets, so every skin on the humanoid rig gets a ragdoll
// of its own proportions. The bodies start kinematic with their colliders off: the animator drives the
// rig until the Ragdoll ability switches them.
namespace Engine {
class Animator;
}

namespace Controller::Character {

class RagdollBuilder {
 public:
  /// Mass of the whole ragdoll, shared out over the bodies by their part of a human body. [Units: kg]
  static constexpr float kTotalMass = 70;

  /// Adds the bodies, colliders and joints to the bones `animator` maps, on physics layer `layer`. A
  /// rig that already carries rigid bodies on its bones (an authored ragdoll) is left as it is. Logs and
  /// returns false when the animator has no humanoid rig.
  static bool Build(Engine::Animator* animator, int layer);
};

}  // namespace Controller::Character
