#include "character/NavMeshAgentMovement.h"

#include <algorithm>
#include <cmath>

#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterLocomotionHandler.h"
#include "character/MathUtility.h"
#include "character/MovementAbilities.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/OffMeshLink.h"
#include "toolkit/EventHandler.h"

namespace Controller::Character {

using Engine::Quaternion;
using Engine::Vector3;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

namespace {
Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }
}  // namespace

Engine::NavMeshAgent* NavMeshAgentMovement::NavMeshAgent() const { return m_NavMeshAgent.Get(); }

float NavMeshAgentMovement::FinalStretch(const Engine::NavMeshAgent& agent) const {
  return std::max(agent.stoppingDistance(), m_ArrivedDistance) + kFinalStretchMargin;
}

// ---------------------------------------------------------------------------------------------
// Creation and events
// ---------------------------------------------------------------------------------------------

void NavMeshAgentMovement::Awake() {
  if (!m_SceneObject) return;
  m_NavMeshAgent = m_SceneObject->GetComponent<Engine::NavMeshAgent>();
  if (Engine::NavMeshAgent* agent = m_NavMeshAgent.Get()) {
    // The game crosses links (a walk, a jump) and the motor moves the body: the agent only plans.
    agent->SetAutoTraverseOffMeshLink(false);
    agent->SetUpdatePosition(false);
  }
  m_ManualOffMeshLinkIndex = Engine::NavMesh::GetAreaFromName(m_ManualOffMeshLinkName);
  if (m_CharacterAbilities) {
    m_JumpAbility = m_CharacterAbilities->GetAbility<Jump>();
    m_FallAbility = m_CharacterAbilities->GetAbility<Fall>();
  }
  EventHandler::Subscribe(m_SceneObject, CharacterEvents::OnCharacterIsGroundedChanged, this,
                          &NavMeshAgentMovement::OnGrounded);
  EventHandler::Subscribe(m_SceneObject, CharacterEvents::OnCharacterDeath, this, &NavMeshAgentMovement::OnDeath);
  EventHandler::Subscribe(m_SceneObject, CharacterEvents::OnCharacterRevive, this, &NavMeshAgentMovement::OnRespawn);
}

void NavMeshAgentMovement::OnDestroy() {
  if (!m_SceneObject) return;
  EventHandler::Unsubscribe(m_SceneObject, CharacterEvents::OnCharacterIsGroundedChanged, this,
                            &NavMeshAgentMovement::OnGrounded);
  EventHandler::Unsubscribe(m_SceneObject, CharacterEvents::OnCharacterDeath, this, &NavMeshAgentMovement::OnDeath);
  EventHandler::Unsubscribe(m_SceneObject, CharacterEvents::OnCharacterRevive, this, &NavMeshAgentMovement::OnRespawn);
}

void NavMeshAgentMovement::OnGrounded(bool grounded) {
  Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  if (!grounded || !agent || !agent->enabled() || !m_CharacterLocomotion) return;
  if (agent->isOnOffMeshLink()) {
    const Engine::OffMeshLinkKind kind = agent->currentOffMeshLinkData().kind;
    if (kind == Engine::OffMeshLinkKind::DropDown || kind == Engine::OffMeshLinkKind::JumpAcross)
      agent->CompleteOffMeshLink();
  }
  // Put the agent where the character landed; a warp drops the path, so ask again for the same place.
  const bool hadDestination = agent->hasPath() || agent->pathPending();
  const Vector3 destination = agent->destination();
  agent->Warp(m_CharacterLocomotion->Position());
  if (hadDestination && agent->destination() != destination && agent->isOnNavMesh()) agent->SetDestination(destination);
}

void NavMeshAgentMovement::OnDeath(Vector3, Vector3, Engine::SceneObject*) {
  Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  if (!agent) return;
  m_UpdateRotation = agent->updateRotation();
  agent->SetUpdateRotation(false);
  agent->SetEnabled(false);
}

void NavMeshAgentMovement::OnRespawn() {
  Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  if (!agent) return;
  // Enabled first: a disabled agent is in no crowd and cannot be placed.
  agent->SetEnabled(true);
  if (m_CharacterLocomotion) agent->Warp(m_CharacterLocomotion->Position());
  if (agent->isOnOffMeshLink()) agent->ActivateCurrentOffMeshLink(false);
  agent->SetUpdateRotation(m_UpdateRotation);
}

// ---------------------------------------------------------------------------------------------
// Destinations
// ---------------------------------------------------------------------------------------------

bool NavMeshAgentMovement::HasArrived() const {
  const Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  return agent && agent->remainingDistance() <= m_ArrivedDistance;
}

bool NavMeshAgentMovement::SetDestination(const Vector3& target) {
  Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  if (!agent) return false;
  // The agent plans from where the character stands, whatever moved it since the last frame.
  if (m_CharacterLocomotion && agent->isOnNavMesh()) agent->SetNextPosition(m_CharacterLocomotion->Position());
  if (agent->hasPath() && IsActive()) return agent->SetDestination(target);
  if (!agent->isOnNavMesh() || !agent->SetDestination(target)) return false;
  if (!IsActive()) StartAbility();
  return true;
}

Vector3 NavMeshAgentMovement::GetDestination() const {
  const Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  return agent ? agent->destination() : Vector3(0);
}

void NavMeshAgentMovement::Teleport(const Vector3& position) {
  if (Engine::NavMeshAgent* agent = m_NavMeshAgent.Get()) agent->Warp(position);
}

bool NavMeshAgentMovement::CanStartAbility() {
  if (IsActive()) return Ability::CanStartAbility();
  const Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  return agent && agent->isOnNavMesh();
}

bool NavMeshAgentMovement::CanStopAbility() {
  const Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  if (!agent || !agent->enabled()) return true;
  if (!agent->hasPath() || agent->pathPending()) return false;
  return HasArrived();
}

// ---------------------------------------------------------------------------------------------
// The step
// ---------------------------------------------------------------------------------------------

void NavMeshAgentMovement::UpdateAbility() {
  Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  CharacterLocomotion* motor = m_CharacterLocomotion;
  if (!motor) return;
  m_InputVector = Engine::Vector2(0);
  const Quaternion current = motor->Rotation();
  const Vector3 up = current * Engine::Vec3::up;
  Quaternion heading = Engine::LookRotation(Flat(current * Engine::Vec3::forward), up);

  if (agent && agent->enabled()) {
    agent->SetUpdateRotation(false);
    const bool handledLink = agent->isOnOffMeshLink() && UpdateOffMeshLink();
    if (!handledLink) {
      Vector3 velocity(0);
      if (agent->hasPath() && !agent->isStopped()) {
        if (agent->pathPending()) {
          velocity = agent->velocity();
        } else {
          velocity = agent->desiredVelocity();
          if (Engine::SqrMagnitude(velocity) < 0.01f) velocity = agent->velocity();
        }
      }
      if (agent->remainingDistance() > 0.01f) {
        // Heading and input stay horizontal: a ramp's rise is the motor's business.
        velocity = Flat(velocity);
        // Nothing to follow: on the last stretch (the agent stops short of the end by its stopping
        // distance) walk straight to the destination; anywhere else the agent is waiting (at a link's
        // start, for its crowd step), and walking straight on would walk off the ledge in front.
        if (velocity == Vector3(0) && agent->remainingDistance() <= FinalStretch(*agent))
          velocity = Flat(agent->destination() - motor->Position());
        // A character that ran ahead off the mesh (past a link's start, over a ledge's edge) comes back
        // to where its agent stands, which is on the mesh, instead of following the path from there.
        const Vector3 toAgent = Flat(agent->nextPosition() - motor->Position());
        if (Engine::SqrMagnitude(toAgent) > kOffMeshLag * kOffMeshLag) velocity = toAgent;
        Vector3 local(0);
        if (m_RotationOverride == RotationOverrideMode::NavMesh) {
          const Vector3 direction = Engine::SafeNormalize(velocity);
          if (direction != Vector3(0)) {
            heading = glm::slerp(current, Engine::LookRotation(direction, up),
                                 Engine::Mathf::Clamp01(m_RotationSpeed * motor->DeltaTime()));
            local = glm::inverse(heading) * direction;
          }
        } else {
          local = glm::inverse(current) * velocity;
        }
        if (Engine::SqrMagnitude(local) > 1.0f) local = Engine::SafeNormalize(local);
        m_InputVector = Engine::Vector2(local.x, local.z);
      }
    }
  }
  m_Rotation.y = MathUtility::Heading(heading);
  PathfindingMovement::UpdateAbility();
}

bool NavMeshAgentMovement::UpdateOffMeshLink() {
  Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  CharacterLocomotion* motor = m_CharacterLocomotion;
  const Engine::OffMeshLinkData link = agent->currentOffMeshLinkData();
  const bool manualJump = link.kind == Engine::OffMeshLinkKind::Manual && link.area == m_ManualOffMeshLinkIndex;
  if (link.kind != Engine::OffMeshLinkKind::JumpAcross && !manualJump) {
    if (link.kind == Engine::OffMeshLinkKind::DropDown && motor->IsGrounded()) agent->CompleteOffMeshLink();
    return false;
  }
  const Vector3 toEnd = Flat(link.endPos - motor->Position());
  if (Engine::SqrMagnitude(toEnd) > 0.1f || motor->IsGrounded()) {
    const Vector3 local = Engine::SafeNormalize(glm::inverse(motor->Rotation()) * toEnd);
    m_InputVector = Engine::Vector2(local.x, local.z);
  }
  if (!m_JumpAbility) return true;
  if (manualJump && !m_JumpAcrossManualOffMeshLink) return true;
  if (!m_JumpAbility->IsActive() && (!m_FallAbility || !m_FallAbility->IsActive())) m_JumpAbility->StartAbility();
  return true;
}

void NavMeshAgentMovement::UpdatePosition() {
  const Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  CharacterLocomotion* motor = m_CharacterLocomotion;
  if (!agent || !motor || !agent->isOnNavMesh() || !(agent->remainingDistance() < agent->stoppingDistance())) return;
  // No overshoot of the final point: per axis of the character's frame, never farther than it.
  const Quaternion inverse = glm::inverse(motor->Rotation());
  const Vector3 destination = inverse * (agent->destination() - motor->Position());
  Vector3 movement = inverse * motor->MovementDirection();
  if (std::fabs(movement.x) > std::fabs(destination.x)) movement.x = destination.x;
  if (std::fabs(movement.z) > std::fabs(destination.z)) movement.z = destination.z;
  motor->SetMovementDirection(motor->Rotation() * movement);
}

void NavMeshAgentMovement::LateUpdate() {
  Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  if (agent && m_CharacterLocomotion && agent->isOnNavMesh()) agent->SetNextPosition(m_CharacterLocomotion->Position());
}

void NavMeshAgentMovement::OnAbilityStarted() {
  // A path that is done before its first step must not turn the character to an old heading.
  if (m_CharacterLocomotion) m_Rotation.y = MathUtility::Heading(m_CharacterLocomotion->Rotation());
}

void NavMeshAgentMovement::OnAbilityStopped() {
  CharacterLocomotion* motor = m_CharacterLocomotion;
  if (!motor) return;
  if (auto* handler = motor->GetComponent<CharacterLocomotionHandler>()) handler->SetYaw(m_Rotation.y);
  motor->Rotate(m_Rotation.y);
}

}  // namespace Controller::Character
