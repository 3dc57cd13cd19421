#include "ai/NpcEnemyAgent.h"

#include <cmath>
#include <limits>

#include "ai/LiftNpcAgent.h"
#include "character/AnimatorMonitor.h"
#include "character/BaseCharacter.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/Health.h"
#include "character/MovementAbilities.h"
#include "character/NavMeshAgentMovement.h"
#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "framework/MapManager.h"
#include "framework/NetworkManager.h"
#include "lift/LiftMap.h"
#include "lift/LiftObject.h"
#include "lift/Waypoint.h"
#include "toolkit/Scheduler.h"

namespace Controller::AI {

using Character::BaseCharacter;
using Engine::Vector3;

namespace {
float Now() { return Framework::NetworkManager::GetTime(); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------------------------

void NpcEnemyAgent::Awake() {
  m_NavMeshAgent = GetComponent<Engine::NavMeshAgent>();
  m_NpcCharacter = GetComponent<Character::NpcCharacter>();
  if (auto* abilities = GetComponent<Character::CharacterAbilities>())
    m_AgentMovement = abilities->GetAbility<Character::NavMeshAgentMovement>();
}

void NpcEnemyAgent::Start() {
  auto* maps = Framework::Maps::MapManager::Instance();
  if (auto* map = maps ? dynamic_cast<Framework::Lift::LiftMap*>(maps->CurrentMap()) : nullptr)
    m_Lift = map->LiftObject();

  if (Engine::NavMeshAgent* agent = m_NavMeshAgent.Get()) {
    agent->SetIsStopped(false);
    agent->SetUpdateUpAxis(true);
    // With the navigation ability the motor turns the body toward the path; only an enemy without
    // one is turned (and moved) by its agent, which would otherwise fight the motor.
    agent->SetUpdateRotation(m_AgentMovement == nullptr);
  }

  const Vector3 position = transform()->position();
  float best = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < m_Waypoints.size(); ++i) {
    const Waypoint* waypoint = m_Waypoints[i].Get();
    if (!waypoint) continue;
    const float d = Engine::Magnitude(waypoint->transform()->position() - position);
    if (d < best) {
      best = d;
      m_WaypointIndex = static_cast<int>(i);
    }
  }

  if (auto* abilities = GetComponent<Character::CharacterAbilities>())
    m_SpeedChange = abilities->GetAbility<Character::SpeedChange>();
  SetDestination(GetTarget());
}

// A pending end of the hit is bound to this object and is skipped once it is gone.
void NpcEnemyAgent::OnDestroy() {}

void NpcEnemyAgent::SetWaypoints(const std::vector<Engine::Ref<Waypoint>>& waypoints) { m_Waypoints = waypoints; }

// ---------------------------------------------------------------------------------------------
// Targets
// ---------------------------------------------------------------------------------------------

void NpcEnemyAgent::SetTarget(BaseCharacter* character) {
  const float now = Now();
  m_Target = character;
  m_TargetFindTime = now + m_TargetFindRate;
  m_TargetFollowCheckTime = now + m_TargetFollowTime;
  if (!character) return;
  ++m_ChaseCount;
  // Head for the target at once: the arrival test of this frame must be about the chase, not the
  // waypoint the enemy may be standing at (which would end the chase as soon as it began).
  SetDestination(character->transform()->position());
  // A hunted bot flees to the elevator.
  if (auto* bot = character->GetComponent<Framework::AI::LiftNpcAgent>()) bot->OnEnemyStartFollowing();
}

Vector3 NpcEnemyAgent::GetTarget() const {
  if (const BaseCharacter* target = m_Target.Get()) return target->transform()->position();
  if (m_WaypointIndex >= 0 && m_WaypointIndex < static_cast<int>(m_Waypoints.size()))
    if (const Waypoint* waypoint = m_Waypoints[static_cast<size_t>(m_WaypointIndex)].Get())
      return waypoint->transform()->position();
  return transform()->position();
}

bool NpcEnemyAgent::CanSee(const BaseCharacter* candidate) const {
  if (!candidate) return false;
  const Engine::Transform* self = transform();
  const Vector3 eye = self->TransformPoint(Vector3(0, kEyeHeight, 0));
  const Vector3 aim = candidate->transform()->TransformPoint(Vector3(0, kAimHeight, 0));
  const Vector3 toAim = aim - eye;
  const float distance = Engine::Magnitude(toAim);
  if (!(distance < kSightRange) || distance < 1e-4f) return false;
  const Vector3 direction = toAim / distance;
  if (!(Engine::Angle(direction, self->forward()) < 90.0f)) return false;
  // The enemy's own body holds the eye; triggers (machine and elevator volumes, its hit volume) hide
  // nothing.
  Engine::QueryIgnore ignore;
  if (const auto* motor = m_NpcCharacter ? m_NpcCharacter->CharacterLocomotion() : nullptr)
    ignore.SetRigidbody(motor->Rigidbody());
  Engine::RaycastHit hit;
  if (!Engine::Physics::Raycast(eye, direction, hit, distance, ~m_IgnoreLayerMask, Engine::QueryTriggerInteraction::Ignore,
                                ignore))
    return false;
  return hit.collider && hit.collider->transform()->IsChildOf(candidate->transform());
}

BaseCharacter* NpcEnemyAgent::FindTarget() const {
  auto* manager = Framework::FrameworkManager::Instance();
  const Framework::GameMatch* match = manager ? manager->CurrentMatch() : nullptr;
  if (!match) return nullptr;
  const BaseCharacter* last = m_LastTarget.Get();
  for (const auto& ref : match->Characters()) {
    BaseCharacter* candidate = ref.Get();
    if (!candidate || candidate == last) continue;
    if (CanSee(candidate) && CheckTarget(candidate)) return candidate;
  }
  return nullptr;
}

bool NpcEnemyAgent::CheckTarget(const BaseCharacter* target) const {
  if (!target) return false;
  const Character::CharacterHealth* health = target->Health();
  if (health && health->CurrentHealth() <= 0) return false;
  if (const Framework::Lift::LiftObject* lift = m_Lift.Get())
    if (Engine::Magnitude(lift->transform()->position() - transform()->position()) < kLiftSafeDistance) return false;
  return Now() <= m_TargetFollowCheckTime;
}

// ---------------------------------------------------------------------------------------------
// Movement
// ---------------------------------------------------------------------------------------------

bool NpcEnemyAgent::SetDestination(const Vector3& destination) {
  Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  if (!agent) return false;
  agent->SetIsStopped(false);
  // The navigation ability starts with its destination and hands the motor the path.
  if (m_AgentMovement) return m_AgentMovement->SetDestination(destination);
  return agent->SetDestination(destination);
}

bool NpcEnemyAgent::HasArrived() const {
  const Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  if (!agent) return false;
  const float remaining = agent->pathPending() ? Engine::Mathf::Infinity : agent->remainingDistance();
  return remaining <= agent->stoppingDistance();
}

void NpcEnemyAgent::Stop() {
  Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  if (agent && agent->hasPath()) agent->SetIsStopped(true);
}

// ---------------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------------

void NpcEnemyAgent::Update() {
  // Without a route the enemy is switched off: no search, no chase, no patrol.
  if (m_Waypoints.empty() || m_IsHitting) return;
  const float now = Now();
  if (!m_Target && now > m_TargetFindTime) SetTarget(FindTarget());
  if (m_LastTarget && now > m_LastTargetResetTime) m_LastTarget = nullptr;
  if (m_SpeedChange && !m_SpeedChange->IsActive()) m_SpeedChange->StartAbility();

  if (BaseCharacter* target = m_Target.Get()) {
    const bool arrived = HasArrived();
    const bool chase = CheckTarget(target);
    if (arrived || !chase) {
      const Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
      if (arrived && agent && agent->remainingDistance() > 0.1f) HitTarget(target);
      m_LastTargetResetTime = now + kLastTargetTime;
      m_LastTarget = target;
      m_Target = nullptr;
      if (m_IsHitting) return;
    } else {
      SetDestination(GetTarget());
    }
  }

  if (m_Target || !HasArrived()) return;
  const float time = Engine::Time::time();
  if (m_WaypointReachedTime == -1) m_WaypointReachedTime = time;
  Stop();
  if (time >= m_WaypointReachedTime + m_WaypointPauseDuration) {
    NextWaypoint();
    SetDestination(GetTarget());
    m_WaypointReachedTime = -1;
  }
}

void NpcEnemyAgent::NextWaypoint() {
  const int count = static_cast<int>(m_Waypoints.size());
  if (!m_RandomPatrol) {
    m_WaypointIndex = count > 0 ? (m_WaypointIndex + 1) % count : 0;
    return;
  }
  if (count <= 1) {
    m_WaypointIndex = 0;
    return;
  }
  int next = m_WaypointIndex;
  while (next == m_WaypointIndex) next = Engine::Random::Range(0, count);
  m_WaypointIndex = next;
}

void NpcEnemyAgent::HitTarget(const BaseCharacter* target) {
  m_IsHitting = true;
  ++m_HitCount;
  if (!dynamic_cast<const Character::PlayerCharacter*>(target)) ++m_BotHitCount;
  if (auto* character = m_NpcCharacter.Get())
    if (auto* monitor = character->AnimatorMonitor()) monitor->SetAbilityChangeParameter(true);
  m_HitEnd = Toolkit::Scheduler::Schedule(kHitDuration, this, &NpcEnemyAgent::EndHit);
}

void NpcEnemyAgent::EndHit() {
  m_HitEnd = nullptr;
  m_LastTargetResetTime = Now() + kLastTargetTime;
  m_IsHitting = false;
  if (auto* character = m_NpcCharacter.Get())
    if (auto* monitor = character->AnimatorMonitor()) monitor->SetAbilityChangeParameter(false);
}

}  // namespace Controller::AI
