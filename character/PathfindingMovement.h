#pragma once
// Base of the abilities that walk a character along a planned path (bots and enemies): a concurrent
// ability that, each physics step, hands the motor an input vector and a heading it worked out from a
// path, instead of a stick. NavMeshAgentMovement fills them from the engine's navmesh agent; NPC
// behaviours give destinations through SetDestination and poll HasArrived.
#include "character/Ability.h"
#include "engine/core/Math.h"

namespace Controller::Character {

class PathfindingMovement : public Ability {
  ENGINE_TYPE(PathfindingMovement)
 public:
  bool IsConcurrent() const override { return true; }

  bool AllowMovementInAir() const { return m_AllowMovementInAir; }
  void SetAllowMovementInAir(bool allow) { m_AllowMovementInAir = allow; }

  /// Input worked out this step (x sideways, y forward, character space).
  virtual Engine::Vector2 InputVector() const = 0;
  /// Heading worked out this step; its y is the heading in degrees.
  virtual Engine::Vector3 DeltaRotation() const = 0;
  virtual bool HasArrived() const = 0;
  /// Asks for a path to `target`; false when it cannot be walked to.
  virtual bool SetDestination(const Engine::Vector3& target) = 0;
  virtual Engine::Vector3 GetDestination() const = 0;
  /// Places the path follower at `position` (the character itself is moved by the caller).
  virtual void Teleport(const Engine::Vector3& position) = 0;
  /// The rotation wanted at the destination. [nothing]
  virtual void SetDestinationRotation(const Engine::Quaternion& rotation) {}

  /// The motor's input from InputVector, while grounded or when movement in the air is allowed.
  void UpdateAbility() override;
  /// The motor's look rotation from DeltaRotation (a turn about the vertical), on the same terms.
  void UpdateRotation() override;

  /// Set in the editor: whether the path still steers while the character is in the air.
  bool m_AllowMovementInAir = true;

 protected:
  bool CanSteer() const;
};

}  // namespace Controller::Character
