#pragma once
// Walks a bot or an enemy along the engine's navmesh agent with the same motor as the player. The
// agent plans and steers (its desired velocity); this ability turns that velocity into the motor's
// input and, by the rotation mode, into the character's heading. The agent never moves the
// character: its position is set back to the character's after every frame. Off-mesh links are
// crossed by walking to the link's end and, for jump links, by starting the Jump ability.
//
//   movement->SetDestination(target);   // starts the ability when the target can be walked to
//   if (movement->HasArrived()) ...      // the remaining path is at most m_ArrivedDistance
#include <string>

#include "character/PathfindingMovement.h"
#include "engine/core/Object.h"

namespace Engine {
class NavMeshAgent;
class SceneObject;
}  // namespace Engine

namespace Controller::Character {

class Fall;
class Jump;

class NavMeshAgentMovement : public PathfindingMovement {
  ENGINE_TYPE(NavMeshAgentMovement)
 public:
  /// Who turns the character: nobody (it keeps its facing and strafes along the path), the path (it
  /// turns toward the path direction at m_RotationSpeed), or the character's own logic.
  enum class RotationOverrideMode { NoOverride = 0, NavMesh = 1, Character = 2 };

  RotationOverrideMode RotationOverride() const { return m_RotationOverride; }
  void SetRotationOverride(RotationOverrideMode mode) { m_RotationOverride = mode; }
  float ArrivedDistance() const { return m_ArrivedDistance; }
  void SetArrivedDistance(float distance) { m_ArrivedDistance = distance; }
  const std::string& ManualOffMeshLinkName() const { return m_ManualOffMeshLinkName; }
  bool JumpAcrossManualOffMeshLink() const { return m_JumpAcrossManualOffMeshLink; }
  void SetJumpAcrossManualOffMeshLink(bool jump) { m_JumpAcrossManualOffMeshLink = jump; }
  Engine::NavMeshAgent* NavMeshAgent() const;

  Engine::Vector2 InputVector() const override { return m_InputVector; }
  Engine::Vector3 DeltaRotation() const override { return m_Rotation; }
  /// The agent's remaining path is at most m_ArrivedDistance.
  bool HasArrived() const override;
  /// With a path already followed: the agent's answer for the new target. Otherwise false when the
  /// agent is off the navmesh or refuses the target, else the ability starts and it is true.
  bool SetDestination(const Engine::Vector3& target) override;
  Engine::Vector3 GetDestination() const override;
  void Teleport(const Engine::Vector3& position) override;
  void SetDestinationRotation(const Engine::Quaternion& rotation) override { m_DestinationRotation = rotation; }
  const Engine::Quaternion& DestinationRotation() const { return m_DestinationRotation; }

  /// Inactive: the agent is on the navmesh.
  bool CanStartAbility() override;
  /// A disabled agent: yes; no path yet or still planned: no; otherwise HasArrived.
  bool CanStopAbility() override;
  void UpdateAbility() override;
  /// Clips the last displacement per axis so the character does not pass the destination.
  void UpdatePosition() override;
  /// The agent's position follows the character.
  void LateUpdate() override;
  /// The heading starts as the character's facing.
  void OnAbilityStarted() override;
  /// The character keeps the path's heading.
  void OnAbilityStopped() override;
  void Awake() override;
  void OnDestroy() override;

  /// Landing: a drop or jump link under way is complete; the agent is put where the character stands.
  virtual void OnGrounded(bool grounded);

  // ---- Set in the editor ----
  RotationOverrideMode m_RotationOverride = RotationOverrideMode::NoOverride;
  /// Remaining path length at which the destination counts as reached. [Units: m]
  float m_ArrivedDistance = 0.2f;
  /// Navmesh area of the hand-placed jump links.
  std::string m_ManualOffMeshLinkName = "Jump";
  bool m_JumpAcrossManualOffMeshLink = true;
  /// Turning rate toward the path direction (a blend factor per second) with the NavMesh rotation mode.
  float m_RotationSpeed = 5;

 private:
  /// How far beyond the agent's stopping distance the character walks straight to the destination
  /// when the agent's velocity is zero. [Units: m]
  static constexpr float kFinalStretchMargin = 1.0f;
  float FinalStretch(const Engine::NavMeshAgent& agent) const;
  /// The character is this far from its agent only when it stands off the mesh. [Units: m]
  static constexpr float kOffMeshLag = 0.25f;
  /// A jump or hand-placed jump link is crossed here (true); any other link by the path step.
  bool UpdateOffMeshLink();
  void OnDeath(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer);
  void OnRespawn();

  Engine::Ref<Engine::NavMeshAgent> m_NavMeshAgent;
  Jump* m_JumpAbility = nullptr;
  Fall* m_FallAbility = nullptr;
  Engine::Vector2 m_InputVector{0, 0};
  Engine::Vector3 m_Rotation{0, 0, 0};
  bool m_UpdateRotation = false;
  int m_ManualOffMeshLinkIndex = -1;
  Engine::Quaternion m_DestinationRotation{1, 0, 0, 0};
};

}  // namespace Controller::Character
