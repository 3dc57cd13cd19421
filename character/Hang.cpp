#include "character/Hang.h"

#include <algorithm>
#include <cmath>

#include "character/AnimatorMonitor.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterLocomotionHandler.h"
#include "character/MathUtility.h"
#include "character/MovementAbilities.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "toolkit/EventHandler.h"

namespace Controller::Character {

using Engine::Quaternion;
using Engine::Vector3;
using Toolkit::AnimatorEvents;
using Toolkit::EventHandler;

namespace {
/// The root motion below which the climb animation counts as standing still. [Units: world units per frame]
constexpr float kClimbMotionThreshold = 0.01f;
/// The clearance sweeps use a capsule a little thinner than the body, so touching the wall is no hit.
constexpr float kSweepInflate = -0.05f;
/// A ray's hit point is off by up to about a micrometre (single precision over metres), so a ledge
/// authored exactly at an end of the height window is taken with this much slack. [Units: world units]
constexpr float kHeightSlack = 1e-4f;
/// The wall probe runs this far below the ledge top, so it meets the wall face and not the edge.
constexpr float kWallProbeBelowLedge = 0.1f;

Quaternion YawOnly(const Quaternion& rotation) {
  const Vector3 euler = Engine::EulerAngles(rotation);
  return Engine::Euler(0, euler.y, euler.z);
}
}  // namespace

void Hang::Awake() {
  if (m_SceneObject)
    EventHandler::Subscribe(m_SceneObject, AnimatorEvents::OnCharacterAnimatorClimbingComplete, this,
                            &Hang::OnCharacterAnimatorClimbingComplete);
}

void Hang::OnDestroy() {
  if (m_SceneObject)
    EventHandler::Unsubscribe(m_SceneObject, AnimatorEvents::OnCharacterAnimatorClimbingComplete, this,
                              &Hang::OnCharacterAnimatorClimbingComplete);
}

Engine::CapsuleCollider* Hang::Capsule() const {
  if (Engine::CapsuleCollider* capsule = m_CharacterCollider.Get()) return capsule;
  return m_CharacterLocomotion ? m_CharacterLocomotion->CharacterCollider() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Finding a ledge
// ---------------------------------------------------------------------------------------------

bool Hang::CanStartAbility() {
  if (!Ability::CanStartAbility() || !m_CharacterLocomotion || m_CharacterLocomotion->IsGrounded()) return false;
  for (const Vector3& origin : m_ClimbOriginDown) {
    Engine::RaycastHit wall;
    Vector3 end(0);
    if (CanClimb(origin, wall, end)) {
      m_ForwardRaycastHit = wall;
      m_EndPosition = end;
      return true;
    }
  }
  return false;
}

bool Hang::CanClimb(const Vector3& climbOriginDown, Engine::RaycastHit& forwardRaycastHit, Vector3& endPosition) {
  forwardRaycastHit = Engine::RaycastHit();
  endPosition = Vector3(0);
  if (!m_Transform || !m_CharacterLocomotion) return false;
  const Vector3 position = m_CharacterLocomotion->Position();
  const Engine::QueryIgnore self(m_CharacterLocomotion->Rigidbody());

  // The ledge: straight down from the probe point onto something to stand on.
  const Vector3 origin = m_Transform->TransformPoint(climbOriginDown);
  Engine::RaycastHit ledge;
  const float probeLength = climbOriginDown.y - m_StepHeight;
  if (probeLength <= 0 ||
      !Engine::Physics::Raycast(origin, Engine::Vec3::down, ledge, probeLength, m_LayerMask,
                                Engine::QueryTriggerInteraction::Ignore, self))
    return false;

  // The approach: from the feet toward the probe point, level (not normalised again on purpose: the
  // wall angle below only needs its direction).
  Vector3 approach = origin - position;
  if (Engine::SqrMagnitude(approach) > 0) approach = glm::normalize(approach);
  approach.y = 0;

  const float height = ledge.point.y - position.y;
  if (height < m_ClimbHeightMin - kHeightSlack || height > m_ClimbHeightMax + kHeightSlack) return false;

  // The wall under the ledge, met just below its top.
  const Vector3 wallOrigin(position.x, ledge.point.y - kWallProbeBelowLedge, position.z);
  const float reach = std::sqrt(climbOriginDown.x * climbOriginDown.x + climbOriginDown.z * climbOriginDown.z);
  if (!Engine::Physics::Raycast(wallOrigin, approach, forwardRaycastHit, reach, m_LayerMask,
                                Engine::QueryTriggerInteraction::UseGlobal, self))
    return false;

  Vector3 wallFacing = -forwardRaycastHit.normal;
  wallFacing.y = 0;
  const float wallAngle = Engine::Angle(approach, wallFacing);
  const float groundAngle = Engine::Angle(ledge.normal, Engine::Vec3::up);
  if (wallAngle > m_WallAngleMax || groundAngle > m_GroundAngleMax) {
    forwardRaycastHit = Engine::RaycastHit();
    return false;
  }

  // On top of the ledge, a little past the edge, in the frame that faces along the ledge top.
  const Quaternion facing = Engine::LookRotation(Engine::ProjectOnPlane(approach, ledge.normal), Engine::Vec3::up);
  endPosition = ledge.point + facing * m_EndOffset;

  // Out of the ledge's collider if the body would stand in it there.
  if (Engine::CapsuleCollider* capsule = Capsule(); capsule && ledge.collider) {
    Vector3 direction(0);
    float distance = 0;
    const Engine::Transform* ledgeTransform = ledge.collider->transform();
    if (Engine::Physics::ComputePenetration(capsule, endPosition, m_CharacterLocomotion->Rotation(), ledge.collider,
                                            ledgeTransform->position(), ledgeTransform->rotation(), direction, distance))
      endPosition += direction * distance;
  }

  // Headroom straight up to the ledge's height, then room from there onto the end position.
  const Quaternion rotation = m_CharacterLocomotion->Rotation();
  const Vector3 up = rotation * Engine::Vec3::up;
  const float rise = ledge.point.y - position.y;
  bool blocked = CharacterSweep(position, rotation, up, rise, kSweepInflate);
  if (!blocked) {
    const Vector3 top = position + up * rise;
    const Vector3 across = endPosition - top;
    const float length = Engine::Magnitude(across);
    blocked = CharacterSweep(top, rotation, length > 1e-5f ? across / length : Vector3(0), length, kSweepInflate);
  }
  if (blocked) {
    forwardRaycastHit = Engine::RaycastHit();
    endPosition = Vector3(0);
    return false;
  }
  return true;
}

bool Hang::CharacterSweep(const Vector3& position, const Quaternion& rotation, const Vector3& direction, float distance,
                          float inflate) {
  Engine::CapsuleCollider* capsule = Capsule();
  if (!capsule || !m_Transform) return false;
  const Vector3 scale = m_Transform->lossyScale();
  const float radius = capsule->radius() * std::max(std::fabs(scale.x), std::fabs(scale.z));
  const float halfSegment = std::max(capsule->height() * std::fabs(scale.y), 2 * radius) / 2 - radius;
  const Vector3 center = position + rotation * capsule->center();
  const Vector3 axis = rotation * Engine::Vec3::up;
  const float sweepRadius = radius + inflate;
  if (sweepRadius <= 0) return false;
  Engine::RaycastHit hit;
  return Engine::Physics::CapsuleCast(center - axis * halfSegment, center + axis * halfSegment, sweepRadius, direction, hit,
                                      distance, m_LayerMask, Engine::QueryTriggerInteraction::UseGlobal,
                                      Engine::QueryIgnore(m_CharacterLocomotion->Rigidbody()));
}

// ---------------------------------------------------------------------------------------------
// Hanging and climbing
// ---------------------------------------------------------------------------------------------

bool Hang::ShouldBlockAbilityStart(Ability* startingAbility) {
  return dynamic_cast<Fall*>(startingAbility) != nullptr || dynamic_cast<HeightChange*>(startingAbility) != nullptr;
}

bool Hang::ShouldStopActiveAbility(Ability* activeAbility) { return dynamic_cast<Fall*>(activeAbility) != nullptr; }

void Hang::OnAbilityStarted() {
  if (!m_CharacterLocomotion || !m_Transform) return;
  m_StartPosition = m_EndPosition + m_Transform->TransformVector(m_StartPositionOffset);
  m_CharacterLocomotion->Teleport(m_StartPosition);
  m_CharacterLocomotion->ResetRotationPosition();
  if (Engine::CapsuleCollider* capsule = Capsule()) capsule->SetIsTrigger(true);
}

void Hang::UpdatePosition() {
  if (!m_CharacterLocomotion || !m_Transform) return;
  Engine::Rigidbody* body = m_CharacterLocomotion->Rigidbody();
  const Vector3 bodyPosition = body ? body->position() : m_CharacterLocomotion->Position();
  Vector3 local = m_Transform->InverseTransformPoint(bodyPosition);
  const Vector3 localEnd = m_Transform->InverseTransformPoint(m_EndPosition);
  const Vector3 rootMotion = m_AnimatorMonitor ? m_AnimatorMonitor->AnimatorDeltaPosition() : Vector3(0);
  if (Engine::Magnitude(rootMotion) > kClimbMotionThreshold)
    local = Engine::MoveTowards(local, localEnd, m_MoveSpeed * m_CharacterLocomotion->DeltaTime());
  m_CharacterLocomotion->SetInputVector(Engine::Vector2(0));
  m_CharacterLocomotion->SetMovementDirection(m_Transform->TransformPoint(local) - bodyPosition);
}

void Hang::UpdateRotation() {
  if (!m_CharacterLocomotion) return;
  m_CharacterLocomotion->SetLookRotation(YawOnly(Engine::LookRotation(-m_ForwardRaycastHit.normal, Engine::Vec3::up)));
}

void Hang::OnCharacterAnimatorClimbingComplete() {
  if (IsActive()) StopAbility();
}

void Hang::OnAbilityStopped() {
  if (Engine::CapsuleCollider* capsule = Capsule()) capsule->SetIsTrigger(false);
  if (!m_CharacterLocomotion) return;
  m_CharacterLocomotion->SetForceRootMotionPosition(false);
  m_CharacterLocomotion->Teleport(m_EndPosition);
  // Input goes on from the wall-facing heading rather than the one held before the jump.
  const float yaw = MathUtility::Heading(m_CharacterLocomotion->LookRotation());
  if (auto* handler = m_SceneObject ? m_SceneObject->GetComponent<CharacterLocomotionHandler>() : nullptr)
    handler->SetYaw(yaw);
  m_CharacterLocomotion->Rotate(yaw);
  m_CharacterLocomotion->ResetRotationPosition();
}

}  // namespace Controller::Character
