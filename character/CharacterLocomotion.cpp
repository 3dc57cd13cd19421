#include "character/CharacterLocomotion.h"

#include <cmath>

#include "character/Ability.h"
#include "character/AnimatorMonitor.h"
#include "character/CharacterAbilities.h"
#include "character/ILookSource.h"
#include "character/MathUtility.h"
#include "character/MovementType.h"
#include "character/PhysicsUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "framework/INetworkCharacter.h"
#include "toolkit/EventHandler.h"

namespace Controller::Character {

using Engine::Physics;
using Engine::QueryTriggerInteraction;
using Engine::Quaternion;
using Engine::RaycastHit;
using Engine::Vector2;
using Engine::Vector3;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

namespace {
constexpr float kStickRadiusInset = 0.025f;  // the stick sphere is this much thinner than the capsule
constexpr float kStickDeadZone = 0.02f;      // smaller ground offsets are left alone
// Throttle and pushes decay geometrically and would take hundreds of steps to reach zero through ever
// tinier moves; below this speed they are zero (a tenth of a millimetre a second moves nothing a player
// can see), so a character that has stopped really stands still. [m/s]
constexpr float kSettledSpeed = 1e-4f;
// The animator's damped direction settles to the input the same way. [stick units]
constexpr float kSettledDirection = 1e-4f;
constexpr float kStepLowHeight = 0.1f;  // height of the low step probe above the feet
// Collide-and-slide: the crossing sweep's capsule bottom is this much above the feet (the floor, small
// rises and low steps belong to the ground and step rules), the capsule stops this far short of what it
// meets, surfaces whose normal is steeper than 45° are walls, and a move slides over at most four.
constexpr float kSlideLift = 0.1f;
constexpr float kSkin = 0.01f;
constexpr float kWalkableNormalUp = 0.7071f;  // cos 45°
constexpr int kSlideIterations = 4;
constexpr int kMaxResolved = 4;  // solids a capsule is moved out of in one step

Vector3 Settled(const Vector3& v) { return glm::dot(v, v) < kSettledSpeed * kSettledSpeed ? Vector3(0) : v; }

Vector3 Axis(int direction) {
  switch (direction) {
    case 0: return Engine::Vec3::right;
    case 2: return Engine::Vec3::forward;
    default: return Engine::Vec3::up;
  }
}
}  // namespace

CharacterLocomotion::CharacterLocomotion() = default;
CharacterLocomotion::~CharacterLocomotion() = default;

// ---------------------------------------------------------------------------------------------
// Creation and events
// ---------------------------------------------------------------------------------------------

void CharacterLocomotion::Awake() {
  m_AnimatorMonitor = GetComponent<AnimatorMonitor>();
  m_Rigidbody = GetComponent<Engine::Rigidbody>();
  m_NetworkCharacter = GetComponent<Framework::INetworkCharacter>();
  m_CharacterAbilities = GetComponent<CharacterAbilities>();
  if (!m_CharacterCollider) m_CharacterCollider = GetComponent<Engine::CapsuleCollider>();
  if (!m_Rigidbody) Engine::Log::Error("CharacterLocomotion on '{}': no Rigidbody on the object; the character cannot move", name());
  if (!m_CharacterCollider) Engine::Log::Error("CharacterLocomotion on '{}': no character capsule (m_CharacterCollider)", name());

  Engine::Transform* root = m_CollidersRoot ? m_CollidersRoot.Get() : transform();
  m_Colliders = root->gameObject()->GetComponentsInChildren<Engine::Collider>(true);

  m_MovementTypeMap.clear();
  m_MovementType = nullptr;
  for (size_t i = 0; i < m_MovementTypes.size(); ++i) {
    MovementTypes::MovementType* type = m_MovementTypes[i].get();
    if (!type) continue;
    type->Initialize(this);
    if (!m_MovementTypeMap.emplace(std::type_index(typeid(*type)), static_cast<int>(i)).second)
      Engine::Log::Error("CharacterLocomotion on '{}': m_MovementTypes/{} repeats the movement type {}; the first one is used",
                         name(), i, type->TypeName());
    if (!m_MovementType) m_MovementType = type;
  }
  if (Engine::Rigidbody* body = m_Rigidbody.Get()) body->SetSolverVelocityIterations(10);

  EventHandler::Subscribe(gameObject(), CharacterEvents::OnPerspectiveChanged, this,
                          &CharacterLocomotion::OnPerspectiveChanged);
  EventHandler::Subscribe(gameObject(), CharacterEvents::OnCharacterAttachLookSource, this,
                          &CharacterLocomotion::OnAttachLookSource);
}

void CharacterLocomotion::Start() {
  // Abilities update before the motor's ground check in each step: without this a character placed
  // on the floor would start its first step "airborne" and fall (and land) once.
  if (!m_Rigidbody || !m_CharacterCollider || !CheckIsGrounded(false)) return;
  m_IsGrounded = true;
  EventHandler::Execute(gameObject(), CharacterEvents::OnCharacterIsGroundedChanged, true);
}

void CharacterLocomotion::OnDestroy() {
  EventHandler::Unsubscribe(gameObject(), CharacterEvents::OnPerspectiveChanged, this,
                            &CharacterLocomotion::OnPerspectiveChanged);
  EventHandler::Unsubscribe(gameObject(), CharacterEvents::OnCharacterAttachLookSource, this,
                            &CharacterLocomotion::OnAttachLookSource);
}

void CharacterLocomotion::OnPerspectiveChanged(bool firstPersonPerspective) {
  if (firstPersonPerspective) SetMovementType<MovementTypes::FirstPerson>();
  else SetMovementType<MovementTypes::ThirdPerson>();
}

void CharacterLocomotion::OnAttachLookSource(ILookSource* lookSource) { SetLookSource(lookSource); }

ILookSource* CharacterLocomotion::LookSource() const {
  // A look source that is an engine object reads as none once it is destroyed.
  if (m_LookSource && m_LookSourceOwner.Token() && !m_LookSourceOwner) return nullptr;
  return m_LookSource;
}

void CharacterLocomotion::SetLookSource(ILookSource* source) {
  m_LookSource = source;
  m_LookSourceOwner = dynamic_cast<Engine::Object*>(source);
}

void CharacterLocomotion::SetMovementType(std::type_index type) {
  if (type == std::type_index(typeid(void))) return;
  if (m_MovementType && std::type_index(typeid(*m_MovementType)) == type) return;
  auto found = m_MovementTypeMap.find(type);
  if (found == m_MovementTypeMap.end()) {
    const Engine::TypeInfo* info = Engine::TypeRegistry::Find(type);
    Engine::Log::Error("Error: Unable to find the view type with name {}.", info ? info->fullName : type.name());
    return;
  }
  m_MovementType = m_MovementTypes[static_cast<size_t>(found->second)].get();
}

// ---------------------------------------------------------------------------------------------
// Input and direct operations
// ---------------------------------------------------------------------------------------------

void CharacterLocomotion::Move(float horizontalMovement, float forwardMovement, float yaw, float deltaTime) {
  m_InputVector = Vector2(horizontalMovement, forwardMovement);
  if (m_MovementType) m_InputVector = m_MovementType->GetInputVector(m_InputVector);
  m_Yaw = yaw;
  m_DeltaTime = deltaTime;
}

void CharacterLocomotion::Rotate(float yaw) {
  m_Yaw = yaw;
  UpdateRotation(true);
}

void CharacterLocomotion::AddForce(const Vector3& force, Engine::ForceMode) { m_ExternalForce += force; }

void CharacterLocomotion::ResetRotationPosition() {
  m_InputVector = Vector2(0);
  m_ExternalForce = Vector3(0);
  m_AnimatorDeltaPosition = Vector3(0);
  m_Velocity = Vector3(0);
  m_Gravity = Vector3(0);
  m_GravityAmount = 0;
  m_MotorThrottle = Vector3(0);
  m_MovementDirection = Vector3(0);
  m_PrevPosition = Vector3(0);
  m_AnimatorDirection = Vector2(0);
  m_PrevMotorRotation = Quaternion(1, 0, 0, 0);
}

void CharacterLocomotion::Teleport(const Vector3& position) {
  Engine::Rigidbody* body = m_Rigidbody.Get();
  if (!body) {
    transform()->SetPosition(position);
    return;
  }
  body->SetPosition(position);
  // A move this step has already asked for would carry the body back at the physics step.
  body->MovePosition(position);
}

// The transform is the newest pose: the physics step writes the body's pose back to it, and game
// code that places a character by its transform (spawning, tests) moves it before the next sync,
// while the body still reports where it was. Reading the transform keeps such a move.
Vector3 CharacterLocomotion::Position() const { return transform()->position(); }

Quaternion CharacterLocomotion::Rotation() const { return transform()->rotation(); }

void CharacterLocomotion::OnAnimatorMove() {
  if (m_ForceRootMotionPosition && m_AnimatorMonitor) m_AnimatorDeltaPosition += m_AnimatorMonitor->AnimatorDeltaPosition();
  if (m_CharacterAbilities) m_CharacterAbilities->AnimatorMove();
}

// ---------------------------------------------------------------------------------------------
// The step
// ---------------------------------------------------------------------------------------------

void CharacterLocomotion::UpdateLocomotion() {
  Engine::Rigidbody* body = m_Rigidbody.Get();
  if (!body || !m_CharacterCollider) return;  // logged on creation
  ++m_StepCount;
  if (TryRest()) {
    m_SpeedMultiplier = 1;
    return;
  }
  const Vector3 startPosition = Position();
  const Quaternion startRotation = Rotation();
  const uint64_t startStaticVersion = Physics::StaticWorldVersion();

  bool allowPositionalInput = true, allowRotationalInput = true;
  CheckInputAllow(allowPositionalInput, allowRotationalInput);

  const bool grounded = CheckIsGrounded(false);
  if (grounded != m_IsGrounded) {
    m_IsGrounded = grounded;
    EventHandler::Execute(gameObject(), CharacterEvents::OnCharacterIsGroundedChanged, grounded);
  }

  m_TouchCount = 0;
  UpdatePosition(allowPositionalInput);
  ReportTouches();
  UpdateRotation(allowRotationalInput);
  m_AnimatorDeltaPosition = Vector3(0);

  const float damping = m_IsGrounded ? m_ExternalForceDamping : m_ExternalForceAirDamping;
  m_ExternalForce = Settled(m_ExternalForce / (1.0f + m_DeltaTime * 60.0f * damping));
  if (!body->isKinematic()) {
    body->SetVelocity(Vector3(0));
    body->SetAngularVelocity(Vector3(0));
  }

  UpdateAnimator(allowPositionalInput, allowRotationalInput);
  m_SpeedMultiplier = 1;

  m_Rest.resting = false;
  m_Rest.idleStep = s_RestingAllowed && NothingSteers() && m_MovementDirection == Vector3(0) &&
                    m_LookRotation == startRotation && Rotation() == startRotation && Position() == startPosition &&
                    Physics::StaticWorldVersion() == startStaticVersion && SweepsSawOnlyStaticColliders() &&
                    GetCapsule(m_Rest.capsule);
  m_Rest.position = startPosition;
  m_Rest.rotation = startRotation;
  m_Rest.yaw = m_Yaw;
  m_Rest.deltaTime = m_DeltaTime;
  m_Rest.staticWorldVersion = startStaticVersion;
}

// Ground held up by a moving collider may leave without coming near (a platform pulled away): only
// answers that came from the static world, or hit nothing, stay true while that world stands.
bool CharacterLocomotion::SweepsSawOnlyStaticColliders() const {
  for (const SweepMemo& memo : m_SweepMemos)
    if (!memo.valid) return false;
  return true;
}

// Nothing asks the character to move or turn: no input, no push, no throttle left, no fall, no root
// motion, no ability running, and the animator's direction has settled.
bool CharacterLocomotion::NothingSteers() const {
  return m_IsGrounded && m_InputVector == Vector2(0) && m_ExternalForce == Vector3(0) && m_MotorThrottle == Vector3(0) &&
         m_Gravity == Vector3(0) && m_GravityAmount == 0 && m_AnimatorDeltaPosition == Vector3(0) &&
         !m_ForceRootMotionPosition && m_AnimatorDirection == Vector2(0) &&
         (!m_CharacterAbilities || m_CharacterAbilities->ActiveAbilities().empty());
}

// A step is a function of the motor's state, its inputs and the world around the capsule. When the last
// computed step changed nothing (no move, no turn, the same state after as before) and nothing of that
// has changed since (nobody steers, the same heading and step length, the body where it was, the same
// static world, no moving collider near the capsule), this step would change nothing either, so it is
// skipped: standing characters cost one broadphase box test a step instead of their sweeps. Anything
// that could make a difference wakes the motor and the step is computed in full again.
bool CharacterLocomotion::TryRest() {
  RestState& rest = m_Rest;
  const bool could = s_RestingAllowed && rest.idleStep && NothingSteers() && m_Yaw == rest.yaw &&
                     m_DeltaTime == rest.deltaTime && Physics::StaticWorldVersion() == rest.staticWorldVersion;
  Capsule capsule;
  bool same = could && GetCapsule(capsule) && capsule == rest.capsule;
  if (same) {
    // The first skipped step compares the pose itself (the idle step's own write-back may have renewed
    // the transform); later ones only ask whether anybody has touched the transform since.
    same = rest.resting ? transform()->Version() == rest.transformVersion
                        : Position() == rest.position && Rotation() == rest.rotation;
  }
  if (same) {
    // Everything a step reaches lies within a capsule height of the capsule (ground and stick probes,
    // step rays): a moving collider there could change an answer.
    const Vector3 reach(capsule.radius + capsule.height);
    same = !Physics::MovingCollidersInBox(capsule.center - reach, capsule.center + reach, Ignore());
  }
  if (!same) {
    rest.resting = false;
    return false;
  }
  rest.resting = true;
  rest.transformVersion = transform()->Version();
  return true;
}

void CharacterLocomotion::CheckInputAllow(bool& allowPositionalInput, bool& allowRotationalInput) {
  allowPositionalInput = true;
  allowRotationalInput = true;
  if (!m_CharacterAbilities) return;
  for (Ability* ability : m_CharacterAbilities->ActiveAbilities()) {
    if (!ability->AllowPositionalInput()) allowPositionalInput = false;
    if (!ability->AllowRotationalInput()) allowRotationalInput = false;
    if (!allowPositionalInput && !allowRotationalInput) break;
  }
}

Engine::QueryIgnore CharacterLocomotion::Ignore() const {
  Engine::QueryIgnore ignore(m_Rigidbody.Get());
  if (Engine::CapsuleCollider* capsule = m_CharacterCollider.Get(); capsule && !capsule->attachedRigidbody())
    ignore.Add(capsule);
  return ignore;
}

bool CharacterLocomotion::GetCapsule(Capsule& capsule) const {
  Engine::CapsuleCollider* collider = m_CharacterCollider.Get();
  if (!collider) return false;
  Engine::Transform* t = collider->transform();
  const Vector3 scale = glm::abs(t->lossyScale());
  const int axis = collider->direction();
  const float along = axis == 0 ? scale.x : (axis == 2 ? scale.z : scale.y);
  const float across = axis == 0 ? std::max(scale.y, scale.z) : (axis == 2 ? std::max(scale.x, scale.y)
                                                                           : std::max(scale.x, scale.z));
  capsule.radius = collider->radius() * across;
  capsule.height = std::max(collider->height() * along, 2.0f * capsule.radius);
  const Quaternion rotation = t->rotation();
  capsule.up = rotation * Axis(axis);
  capsule.center = t->TransformPoint(collider->center());
  capsule.origin = t->position();
  return capsule.radius > 0;
}

// ---------------------------------------------------------------------------------------------
// Ground check
// ---------------------------------------------------------------------------------------------

// A sweep asked again with exactly the same arguments gives exactly the same answer when nothing it
// could meet has changed: the static world (Physics::StaticWorldVersion) is the same, no moving
// collider other than the character's own is inside the box the sweep covers now, and the stored
// answer did not come from a moving collider (a moving collider that was hit may have gone; one
// that was seen but not hit cannot change the closest hit by leaving). A character standing still
// repeats its three sweeps every step, so it pays for one broadphase box test instead. Any other
// difference (a moved or turned capsule, a moving body nearby, a collider added, removed or placed
// again) sweeps again.
bool CharacterLocomotion::SphereCastReusing(SweepMemo& memo, const Vector3& origin, float radius,
                                            const Vector3& direction, RaycastHit& hit, float distance, int layerMask) {
  const Engine::QueryIgnore ignore = Ignore();
  const uint64_t version = Physics::StaticWorldVersion();
  if (memo.valid && memo.worldVersion == version && memo.origin == origin && memo.direction == direction &&
      memo.radius == radius && memo.distance == distance && memo.layerMask == layerMask) {
    // Bounds of the whole sweep, with room for collision margins.
    const float reach = radius + 0.1f;
    const Vector3 end = origin + direction * distance;
    const Vector3 lo = glm::min(origin, end) - Vector3(reach), hi = glm::max(origin, end) + Vector3(reach);
    if (!Physics::MovingCollidersInBox(lo, hi, ignore)) {
      hit = memo.hit;
      memo.step = m_StepCount;
      return memo.result;
    }
  }
  const bool result =
      Physics::SphereCast(origin, radius, direction, hit, distance, layerMask, QueryTriggerInteraction::Ignore, ignore);
  memo.valid = !result || !hit.rigidbody();
  memo.result = result;
  memo.origin = origin;
  memo.direction = direction;
  memo.radius = radius;
  memo.distance = distance;
  memo.layerMask = layerMask;
  memo.worldVersion = version;
  memo.step = m_StepCount;
  memo.hit = hit;
  return result;
}

bool CharacterLocomotion::CheckIsGrounded(bool touchGround) {
  Capsule capsule;
  if (!GetCapsule(capsule)) return false;
  const float r = capsule.radius;
  const float sphereRadius = r * (1.0f - r);
  float distance = capsule.height * 0.5f + PhysicsUtils::SkinWidth;
  if (touchGround) distance -= sphereRadius;
  RaycastHit hit;
  bool grounded;
  const SweepMemo& ground = m_SweepMemos[kGroundSweep];
  if (touchGround && ground.step == m_StepCount && ground.origin == capsule.center &&
      ground.direction == -capsule.up && ground.radius == sphereRadius && ground.layerMask == Physics::AllLayers &&
      ground.distance >= distance && ground.worldVersion == Physics::StaticWorldVersion()) {
    // The longer ground sweep of this same step from the same place already found the first thing
    // below: the feet touch it exactly when it lies within the shorter distance.
    grounded = ground.result && ground.hit.distance <= distance;
    if (grounded) hit = ground.hit;
    SweepMemo& touch = m_SweepMemos[kTouchGroundSweep];
    touch = ground;
    touch.distance = distance;
    touch.result = grounded;
    touch.hit = hit;
  } else {
    grounded = SphereCastReusing(m_SweepMemos[touchGround ? kTouchGroundSweep : kGroundSweep], capsule.center,
                                 sphereRadius, -capsule.up, hit, distance, Physics::AllLayers);
  }
  if (touchGround) {
    m_HasGroundHit = grounded;
    m_GroundHit = hit;
  }
  return grounded;
}

// ---------------------------------------------------------------------------------------------
// Position
// ---------------------------------------------------------------------------------------------

void CharacterLocomotion::UpdatePosition(bool isInputAllowed) {
  Engine::Rigidbody* body = m_Rigidbody.Get();
  Capsule capsule;
  if (!body || !GetCapsule(capsule)) return;

  UpdateMotorThrottle();
  m_MovementDirection = isInputAllowed ? m_MotorThrottle * m_DeltaTime : Vector3(0);
  UpdateVertical(capsule);
  m_MovementDirection += m_ExternalForce * m_DeltaTime + m_Gravity;
  ClimbSteps(capsule);
  if (m_ForceRootMotionPosition) m_MovementDirection = m_AnimatorDeltaPosition;
  if (m_CharacterAbilities) m_CharacterAbilities->UpdatePosition();

  // A character without a network identity is moved too: it is a local object, like every character here.
  if (!m_NetworkCharacter || m_NetworkCharacter->IsOwner() || m_NetworkCharacter->IsServer()) {
    const Vector3 position = SlideMove(capsule, m_MovementDirection);
    m_Velocity = m_DeltaTime > 0 ? (position - m_PrevPosition) / m_DeltaTime : Vector3(0);
    body->MovePosition(position);
    m_PrevPosition = position;
  }
}

void CharacterLocomotion::UpdateMotorThrottle() {
  const Quaternion rotation = Rotation();
  const float length = glm::length(m_InputVector);
  const Vector2 direction = length > 1e-5f ? m_InputVector / length : Vector2(0);
  // Square joystick travel: full diagonal input is as fast as full forward input.
  const float magnitude = std::max(std::fabs(m_InputVector.x), std::fabs(m_InputVector.y));
  const Vector2 scaled = direction * magnitude;

  const Vector3& gain = m_IsGrounded ? m_MotorAcceleration : m_MotorAirborneAcceleration;
  const float damping = m_IsGrounded ? m_MotorDamping : m_MotorAirborneDamping;
  // In the air without input the throttle keeps its value: a jump carries its run-up.
  if (!m_IsGrounded && glm::dot(scaled, scaled) < 1e-10f) return;

  Vector3 local = MathUtility::InverseTransformDirection(m_MotorThrottle, m_PrevMotorRotation);
  local.x += scaled.x * m_SpeedMultiplier * gain.x;
  local.z += scaled.y * m_SpeedMultiplier * gain.z;
  m_PrevMotorRotation = rotation;
  m_MotorThrottle = Settled((rotation * local) / (1.0f + damping));
}

// The displacement the step built is carried out as a sweep of the capsule, never as a jump: up first
// (a step lift, a jump), then across with collide-and-slide, then down (gravity, the ground stick), so
// no speed and no step length carries the capsule through static geometry, and a wall met at an angle
// is slid along instead of stopping the character. The crossing sweep lifts the capsule's bottom by
// kSlideLift: the floor under the feet, small rises and low steps are for the ground stick and the step
// rules, not walls. Returns the new position.
Vector3 CharacterLocomotion::SlideMove(const Capsule& capsule, const Vector3& displacement) {
  Vector3 position = Position();
  const Vector3 start = position;
  const Vector3 up = capsule.up;
  const float r = capsule.radius;
  const float half = std::max(0.0f, capsule.height * 0.5f - r);  // centre to end-sphere centre
  const Vector3 toCenter = capsule.center - start;
  const Engine::QueryIgnore ignore = Ignore();

  // Out of whatever the capsule was left inside (spawned, teleported or placed there, a wall moved in).
  const float lift = std::min(kSlideLift, 2.0f * half);
  Resolve(capsule, lift, position);

  auto ends = [&](float bottomLift, float inset, Vector3& p1, Vector3& p2) {
    const Vector3 center = position + toCenter;
    p1 = center - up * (half - bottomLift) - up * inset;
    p2 = center + up * half - up * inset;
  };
  auto along = [&](float amount, float sign) {
    if (amount <= 0) return;
    const float inset = std::min(kStickRadiusInset, r * 0.5f);
    Vector3 p1, p2;
    ends(0, sign * inset, p1, p2);
    const Vector3 direction = up * sign;
    RaycastHit hit;
    if (Physics::CapsuleCast(p1, p2, r - inset, direction, hit, amount + kSkin, m_CollisionLayerMask,
                             QueryTriggerInteraction::Ignore, ignore)) {
      amount = std::clamp(hit.distance - kSkin, 0.0f, amount);
      Touch(hit);
    }
    position += direction * amount;
  };

  const float vertical = glm::dot(displacement, up);
  along(vertical, 1.0f);

  Vector3 remaining = displacement - up * vertical;
  Vector3 firstNormal(0);
  bool firstIsWall = false;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float length = glm::length(remaining);
    if (length <= 1e-6f) break;
    const Vector3 direction = remaining / length;
    Vector3 p1, p2;
    ends(lift, 0, p1, p2);
    RaycastHit hit;
    if (!Physics::CapsuleCast(p1, p2, r, direction, hit, length + kSkin, m_CollisionLayerMask,
                              QueryTriggerInteraction::Ignore, ignore)) {
      position += remaining;
      break;
    }
    Touch(hit);
    const float travel = std::clamp(hit.distance - kSkin, 0.0f, length);
    position += direction * travel;
    remaining -= direction * travel;
    // A cast that began touching reports the way it went as the normal; the separation says the real one.
    Vector3 normal = hit.normal;
    if (hit.distance <= 0) normal = -direction;
    const bool wall = glm::dot(normal, up) < kWalkableNormalUp;
    if (wall) {
      // Walls turn the move sideways only: climbing or sinking is for the step and ground rules.
      normal -= up * glm::dot(normal, up);
      const float n = glm::length(normal);
      if (n < 1e-4f) break;
      normal /= n;
    }
    remaining -= normal * std::min(0.0f, glm::dot(remaining, normal));
    if (i > 0) {
      // In a crease between two surfaces: along the line both allow, or not at all between two walls.
      if (glm::dot(remaining, firstNormal) < 0) {
        const Vector3 crease = glm::cross(firstNormal, normal);
        const float c2 = glm::dot(crease, crease);
        remaining = (c2 < 1e-8f || (wall && firstIsWall)) ? Vector3(0) : crease * (glm::dot(remaining, crease) / c2);
      }
    } else {
      firstNormal = normal;
      firstIsWall = wall;
    }
  }

  along(-vertical, -1.0f);
  return position;
}

void CharacterLocomotion::Touch(const RaycastHit& hit) {
  if (!hit.collider) return;
  for (int i = 0; i < m_TouchCount; ++i)
    if (m_Touches[i].collider == hit.collider) return;
  if (m_TouchCount == kMaxTouches) return;
  m_Touches[m_TouchCount++] = {hit.collider, hit.point, hit.normal};
}

// Kinematic bodies make no contacts in the physics engine, so the colliders the motor's sweeps and its
// ground check meet are its contacts: each one met now and not in the step before is reported once
// (a catch floor under the map hears the character land on it).
void CharacterLocomotion::ReportTouches() {
  Engine::Collider* own = m_CharacterCollider.Get();
  if (m_HasGroundHit && m_GroundHit.collider) Touch(m_GroundHit);
  int64_t ids[kMaxTouches];
  const int count = m_TouchCount;
  for (int i = 0; i < count; ++i) {
    const Touched& touch = m_Touches[i];
    ids[i] = touch.collider->GetInstanceID();
    bool before = false;
    for (int k = 0; k < m_PrevTouchCount && !before; ++k) before = m_PrevTouchIds[k] == ids[i];
    if (!before && own && own != touch.collider)
      Physics::ReportContact(own, touch.collider, touch.point, touch.normal, m_Velocity);
  }
  std::copy(ids, ids + count, m_PrevTouchIds);
  m_PrevTouchCount = count;
  m_TouchCount = 0;
}

// A capsule left overlapping a solid (placed there, or a collider that appeared around it) is moved out
// by the shortest way that does not go down, so the crossing sweeps, which cannot see what they start
// inside, never carry it further in. Only the lifted capsule counts: the floor under the feet is the
// ground rules' business.
void CharacterLocomotion::Resolve(const Capsule& capsule, float lift, Vector3& position) {
  Engine::CapsuleCollider* collider = m_CharacterCollider.Get();
  if (!collider) return;
  const Vector3 up = capsule.up;
  const float half = std::max(0.0f, capsule.height * 0.5f - capsule.radius);
  const Vector3 center = capsule.center + (position - Position());
  Engine::Collider* found[kMaxResolved];
  const int count = Physics::OverlapCapsule(center - up * (half - lift), center + up * half, capsule.radius - kSkin,
                                            found, kMaxResolved, m_CollisionLayerMask, QueryTriggerInteraction::Ignore,
                                            Ignore());
  Engine::Transform* t = collider->transform();
  const Vector3 offset = t->position() - Position();
  for (int i = 0; i < count; ++i) {
    Engine::Transform* other = found[i]->transform();
    Vector3 direction;
    float distance;
    if (!Physics::ComputePenetration(collider, position + offset, t->rotation(), found[i], other->position(),
                                     other->rotation(), direction, distance))
      continue;
    Vector3 push = direction * (distance + kSkin);
    if (glm::dot(push, up) < 0) push -= up * glm::dot(push, up);
    position += push;
    RaycastHit hit;
    hit.collider = found[i];
    hit.normal = direction;
    hit.point = position + offset;
    Touch(hit);
  }
}

void CharacterLocomotion::UpdateVertical(const Capsule& capsule) {
  if (CheckIsGrounded(true)) {
    m_GravityAmount = 0;
    m_Gravity = Vector3(0);
  } else if (std::fabs(m_Gravity.y) < m_MaxGravitySpeed) {
    m_GravityAmount += m_GravityAcceleration * m_DeltaTime;
    m_Gravity += m_GravityDirection * m_GravityAmount;
  }

  // Ground stick: the feet follow the ground down slopes and small drops, and up small rises.
  const float stickRadius = capsule.radius - kStickRadiusInset;
  if (stickRadius <= 0) return;
  const Vector3 origin = capsule.origin + capsule.up * capsule.radius;
  const Vector3 down = transform()->rotation() * Engine::Vec3::down;
  RaycastHit hit;
  if (!SphereCastReusing(m_SweepMemos[kStickSweep], origin, stickRadius, down, hit, m_Stickness, m_CollisionLayerMask))
    return;
  float groundY = hit.point.y;
  if (hit.distance <= 0) {
    // The sweep began inside the ground (the body sank in on a hard landing) and cannot tell where
    // its surface is; the touching-ground sweep of this step, which starts at the capsule's centre,
    // can. Without it the offset is unknown and left alone.
    if (!m_HasGroundHit || m_GroundHit.distance <= 0) return;
    groundY = m_GroundHit.point.y;
  }
  const float dy = groundY - Position().y;
  if (std::fabs(dy) > kStickDeadZone) m_MovementDirection.y += dy;
}

void CharacterLocomotion::ClimbSteps(const Capsule& capsule) {
  if (!m_IsGrounded || glm::dot(m_InputVector, m_InputVector) <= Engine::Mathf::Epsilon) return;
  static const Vector3 kDirections[3] = {{0, 0, 1}, {-1.5f, 0, 1}, {1.5f, 0, 1}};
  Engine::Transform* t = transform();
  const Vector3 low = t->TransformPoint(Vector3(0, kStepLowHeight, 0));
  const Vector3 high = t->TransformPoint(Vector3(0, m_MaxStepHeight, 0));
  const float r = capsule.radius;
  const Engine::QueryIgnore ignore = Ignore();
  RaycastHit lowHit, hit;
  for (const Vector3& local : kDirections) {
    const Vector3 direction = t->TransformDirection(local);
    if (!Physics::Raycast(low, direction, lowHit, r + 0.1f, Physics::DefaultRaycastLayers,
                          QueryTriggerInteraction::Ignore, ignore))
      continue;
    const float lengths = glm::length(lowHit.normal);  // world up has length 1
    const float angle = lengths < 1e-15f ? 0.0f : Engine::Angle(Engine::Vec3::up, lowHit.normal);
    if (angle < m_MinStepSlopeAngle) return;  // a walkable slope: no step help at all
    if (Physics::Raycast(high, direction, hit, r + 0.2f, Physics::DefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore, ignore))
      continue;  // a wall, not a step
    float stepHeight = 0;
    const Vector3 above = high + direction * (r + 0.1f);
    if (Physics::Raycast(above, Engine::Vec3::down, hit, high.y - low.y, Physics::DefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore, ignore))
      stepHeight = hit.point.y - lowHit.point.y;
    m_MovementDirection += t->TransformDirection(Vector3(0, stepHeight, m_StepSpeed));
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// Rotation
// ---------------------------------------------------------------------------------------------

void CharacterLocomotion::UpdateRotation(bool isInputAllowed) {
  if (m_NetworkCharacter && !m_NetworkCharacter->IsOwner() && !m_NetworkCharacter->IsServer()) return;
  float heading = m_Yaw;
  if (!isInputAllowed) {
    heading = MathUtility::Heading(Rotation());
    m_Yaw = heading;
  }
  m_LookRotation = glm::angleAxis(heading * Engine::Mathf::Deg2Rad, Engine::Vec3::up);
  if (m_CharacterAbilities) m_CharacterAbilities->UpdateRotation();
  // The transform turns at once (Rotate is immediate for whoever reads it); the body follows at the
  // physics step, like its move, so a placement made through the transform is not undone.
  if (transform()->rotation() != m_LookRotation) transform()->SetRotation(m_LookRotation);
  if (Engine::Rigidbody* body = m_Rigidbody.Get()) body->MoveRotation(m_LookRotation);
}

// ---------------------------------------------------------------------------------------------
// Animator parameters
// ---------------------------------------------------------------------------------------------

void CharacterLocomotion::UpdateAnimator(bool allowPositionalInput, bool) {
  const float t = Engine::Mathf::Clamp01(m_DeltaTime * m_AnimatorDirectionDamping);
  m_AnimatorDirection += (m_InputVector - m_AnimatorDirection) * t;
  const Vector2 toInput = m_InputVector - m_AnimatorDirection;
  if (glm::dot(toInput, toInput) < kSettledDirection * kSettledDirection) m_AnimatorDirection = m_InputVector;
  bool moving = false;
  float horizontal = 0;
  if (allowPositionalInput) {
    moving = glm::dot(m_InputVector, m_InputVector) > 0.001f;
    horizontal = m_AnimatorDirection.x;
  } else {
    m_AnimatorDirection = Vector2(0);
  }
  if (!m_AnimatorMonitor) return;
  m_AnimatorMonitor->SetHorizontalMovementParameter(horizontal);
  m_AnimatorMonitor->SetForwardMovementParameter(m_AnimatorDirection.y);
  m_AnimatorMonitor->SetIsMovingParameter(moving);
}

}  // namespace Controller::Character
