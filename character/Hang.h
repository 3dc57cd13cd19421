#pragma once
// Hang: an airborne character catches a ledge 1.8 to 2.5 m above its feet and climbs onto it. While
// in the air it probes in front of itself each physics step (the automatic start); when a ledge
// qualifies, the body snaps to a hanging place below the ledge, faces the wall, and rises toward an
// end position on top while the climb animation moves. The climb clip's "OnCharacterAnimatorClimbingComplete"
// event ends the ability, and the body is put exactly on the end position.
//
// The body capsule is a trigger while hanging so it passes through the ledge's edge. The animation
// is the clock: without root motion the body does not move, and without the event the hang goes on.
#include <vector>

#include "character/Ability.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace Engine {
class CapsuleCollider;
}

namespace Controller::Character {

class Hang : public Ability {
  ENGINE_TYPE(Hang)
 public:
  /// Airborne and not hanging yet, and a ledge qualifies from one of m_ClimbOriginDown (first success).
  bool CanStartAbility() override;
  /// Snap below the ledge, clear the motion state, make the capsule a trigger.
  void OnAbilityStarted() override;
  /// Solid capsule, body on the end position, heading kept for the input that follows.
  void OnAbilityStopped() override;
  /// Rises toward the end position while the animation moves (replaces the motor's movement).
  void UpdatePosition() override;
  /// Faces the wall.
  void UpdateRotation() override;
  /// No fall and no crouch while hanging.
  bool ShouldBlockAbilityStart(Ability* startingAbility) override;
  /// A hang ends a fall.
  bool ShouldStopActiveAbility(Ability* activeAbility) override;
  void Awake() override;
  void OnDestroy() override;

  /// Whether a ledge probed downward from the character-local point `climbOriginDown` can be climbed;
  /// if so, the wall hit and the end position on top of the ledge.
  bool CanClimb(const Engine::Vector3& climbOriginDown, Engine::RaycastHit& forwardRaycastHit,
                Engine::Vector3& endPosition);
  /// Sweeps the character's capsule, placed at `position` turned by `rotation` and grown by `inflate`,
  /// along `direction` over `distance` against m_LayerMask; true when it hits something.
  bool CharacterSweep(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                      const Engine::Vector3& direction, float distance, float inflate);
  /// The climb animation's end: stops the hang (not forced).
  void OnCharacterAnimatorClimbingComplete();

  const Engine::RaycastHit& ForwardRaycastHit() const { return m_ForwardRaycastHit; }
  const Engine::Vector3& StartPosition() const { return m_StartPosition; }
  const Engine::Vector3& EndPosition() const { return m_EndPosition; }

  // ---- Set in the editor ----
  /// The body capsule (the motor's when unset); a trigger while hanging.
  Engine::Ref<Engine::CapsuleCollider> m_CharacterCollider;
  /// Layers that count as ledge, wall and obstacle; empty finds nothing.
  int m_LayerMask = 0;
  /// Character-local points the ledge is probed downward from, tried in order.
  std::vector<Engine::Vector3> m_ClimbOriginDown{Engine::Vector3(0, 2.9f, 0.5f)};
  /// End position from the ledge point, in the ledge-facing frame. [Units: world units]
  Engine::Vector3 m_EndOffset{0, 0, 0.2f};
  /// Shortens the downward ledge probe. [Units: world units]
  float m_StepHeight = 0.25f;
  /// Largest angle between the approach direction and the wall's facing. [Units: degrees]
  float m_WallAngleMax = 5;
  /// Steepest ledge top that can be stood on. [Units: degrees]
  float m_GroundAngleMax = 60;
  /// Ledge heights above the character's feet that can be caught. [Units: world units]
  float m_ClimbHeightMin = 1.8f;
  float m_ClimbHeightMax = 2.5f;
  /// Climbing speed toward the end position. [Units: world units per second]
  float m_MoveSpeed = 1.75f;
  /// Hanging position from the end position, in character space. [Units: world units]
  Engine::Vector3 m_StartPositionOffset{0, -1.475f, 0};

 private:
  Engine::CapsuleCollider* Capsule() const;

  Engine::RaycastHit m_ForwardRaycastHit;
  Engine::Vector3 m_StartPosition{0, 0, 0};
  Engine::Vector3 m_EndPosition{0, 0, 0};
};

}  // namespace Controller::Character
