#pragma once
// Drives an enemy: it patrols the floor's waypoints (in route order or at random, pausing at each,
// always running), looks once a second for a character it can see, chases it for at most
// m_TargetFollowTime seconds (never within 6 m of the elevator) and, on catching up, plays its hit;
// the hit trigger on its body then hurts and pushes the player. The elevator mode hands it the route
// (SetWaypoints) and sends the nearest enemy after a character that failed at a machine (SetTarget).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "toolkit/ScheduledEvent.h"

namespace Engine {
class NavMeshAgent;
}
namespace Controller::Character {
class BaseCharacter;
class NavMeshAgentMovement;
class NpcCharacter;
class SpeedChange;
}  // namespace Controller::Character
namespace Framework::Lift {
class LiftObject;
}

namespace Controller::AI {

class Waypoint;

class NpcEnemyAgent : public Engine::Component {
  ENGINE_TYPE(NpcEnemyAgent)
 public:
  /// Distance to the elevator within which no chase goes on. [Units: m]
  static constexpr float kLiftSafeDistance = 6.0f;
  /// Sight: eye height, aim height on the target, range. [Units: m]
  static constexpr float kEyeHeight = 1.5f, kAimHeight = 1.0f, kSightRange = 18.0f;
  /// How long the hit plays, and how long a chased character is left alone afterwards. [Units: s]
  static constexpr float kHitDuration = 1.5f, kLastTargetTime = 3.0f;

  Character::NpcCharacter* Character() const { return m_NpcCharacter.Get(); }
  Character::BaseCharacter* Target() const { return m_Target.Get(); }
  Character::BaseCharacter* LastTarget() const { return m_LastTarget.Get(); }
  int WaypointIndex() const { return m_WaypointIndex; }
  const std::vector<Engine::Ref<Waypoint>>& Waypoints() const { return m_Waypoints; }
  bool IsHitting() const { return m_IsHitting; }
  /// Chases begun, hits started, and of those the hits on a character other than the player, since
  /// creation (the autoplay report counts them).
  int ChaseCount() const { return m_ChaseCount; }
  int HitCount() const { return m_HitCount; }
  int BotHitCount() const { return m_BotHitCount; }

  /// Replaces the route with a copy of `waypoints`.
  void SetWaypoints(const std::vector<Engine::Ref<Waypoint>>& waypoints);
  /// Starts a chase of `character` (none clears the target) for at most m_TargetFollowTime; the
  /// enemy heads for it at once.
  void SetTarget(Character::BaseCharacter* character);

  /// The target's position, else the current waypoint's, else the enemy's own.
  virtual Engine::Vector3 GetTarget() const;
  /// Un-stops the agent and walks to `destination`; the agent's answer.
  virtual bool SetDestination(const Engine::Vector3& destination);
  /// The remaining path (infinite while it is planned) is within the agent's stopping distance.
  virtual bool HasArrived() const;
  /// Holds the agent where it is (when it has a path).
  virtual void Stop();

  /// The first character of the match, in match order and other than the last target, that the
  /// enemy sees and may chase; null when there is none.
  Character::BaseCharacter* FindTarget() const;
  /// Whether the enemy sees `candidate`: in range, in front and not hidden.
  bool CanSee(const Character::BaseCharacter* candidate) const;
  /// Whether a chase of `target` may go on: it lives, the enemy is away from the elevator, and the
  /// chase time is not up.
  bool CheckTarget(const Character::BaseCharacter* target) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- Set in the editor ----
  /// Layers the line of sight passes through.
  int m_IgnoreLayerMask = 1 << 2;
  /// Seconds the enemy stands at each waypoint. [Units: s]
  float m_WaypointPauseDuration = 1;
  /// Longest chase of one target. [Units: s]
  float m_TargetFollowTime = 7;
  /// Seconds between searches for a target. [Units: s]
  float m_TargetFindRate = 1;
  /// Random order instead of the route order.
  bool m_RandomPatrol = false;

 private:
  void HitTarget(const Character::BaseCharacter* target);
  void EndHit();
  void NextWaypoint();

  Engine::Ref<Engine::NavMeshAgent> m_NavMeshAgent;
  Engine::Ref<Character::NpcCharacter> m_NpcCharacter;
  Character::NavMeshAgentMovement* m_AgentMovement = nullptr;  // an ability of the enemy's own set
  int m_WaypointIndex = 0;
  std::vector<Engine::Ref<Waypoint>> m_Waypoints;
  float m_WaypointReachedTime = 0;
  float m_TargetFindTime = 0;
  float m_TargetFollowCheckTime = 0;
  float m_LastTargetResetTime = 0;
  Engine::Ref<Character::BaseCharacter> m_Target;
  Engine::Ref<Character::BaseCharacter> m_LastTarget;
  Character::SpeedChange* m_SpeedChange = nullptr;
  Engine::Ref<Framework::Lift::LiftObject> m_Lift;
  bool m_IsHitting = false;
  Toolkit::ScheduledEventPtr m_HitEnd;
  int m_ChaseCount = 0;
  int m_HitCount = 0;
  int m_BotHitCount = 0;
};

}  // namespace Controller::AI
