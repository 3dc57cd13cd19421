#pragma once
// The kinematic motor of every character. The physics engine never integrates the character: each
// physics step the motor builds a displacement from a damped motor throttle, a gravity term, external
// pushes, step climbing and ground sticking, lets the active abilities rewrite it, and moves the
// kinematic rigid body by collide-and-slide (capsule sweeps that slide along what they meet). The
// locomotion handler on the same object feeds it (Move) and runs it (UpdateLocomotion) from its
// physics step.
//
// Sections of CharacterLocomotion.cpp: creation and events; the step (UpdateLocomotion); ground check;
// position (throttle, vertical handling, steps, collide-and-slide, touches); rotation; animator parameters.
//
// Queries per step: two ground checks, one stick sweep and at most seven step rays, then the move
// itself: one overlap test and the capsule sweeps of collide-and-slide (one up, at most four across,
// one down; only those the move needs). The three sphere sweeps reuse their last answer when the same
// sweep is asked again over an unchanged world (a character standing still): see SphereCastReusing.
// What the sweeps meet is reported to the physics world as collisions (OnCollisionEnter on both sides).
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
class CapsuleCollider;
class Collider;
class Transform;
}  // namespace Engine
namespace Framework {
class INetworkCharacter;
}

namespace Controller::Character {

class AnimatorMonitor;
class CharacterAbilities;
class ILookSource;
namespace MovementTypes {
class MovementType;
}

class CharacterLocomotion : public Engine::Component {
  ENGINE_TYPE(CharacterLocomotion)
 public:
  CharacterLocomotion();
  ~CharacterLocomotion() override;

  // ---- Properties ----
  bool IsGrounded() const { return m_IsGrounded; }
  /// Requested heading. [Units: degrees]
  float Yaw() const { return m_Yaw; }
  /// Displacement being built this step (abilities adjust it in their position update). [Units: world units]
  const Engine::Vector3& MovementDirection() const { return m_MovementDirection; }
  void SetMovementDirection(const Engine::Vector3& v) { m_MovementDirection = v; }
  /// Rotation applied to the body this step (abilities override it in their rotation update).
  const Engine::Quaternion& LookRotation() const { return m_LookRotation; }
  void SetLookRotation(const Engine::Quaternion& q) { m_LookRotation = q; }
  /// The ground gain of the throttle (x sideways, z forward).
  const Engine::Vector3& MotorAcceleration() const { return m_MotorAcceleration; }
  void SetMotorAcceleration(const Engine::Vector3& v) { m_MotorAcceleration = v; }
  /// Movement input after the movement type (x sideways, y forward); abilities scale it.
  const Engine::Vector2& InputVector() const { return m_InputVector; }
  void SetInputVector(const Engine::Vector2& v) { m_InputVector = v; }
  /// Throttle multiplier for this step; back to 1 after every step.
  float SpeedMultiplier() const { return m_SpeedMultiplier; }
  void SetSpeedMultiplier(float v) { m_SpeedMultiplier = v; }
  Engine::Transform* Visual() const { return m_Visual.Get(); }
  const std::vector<Engine::Collider*>& Colliders() const { return m_Colliders; }
  MovementTypes::MovementType* MovementType() const { return m_MovementType; }
  const std::vector<std::unique_ptr<MovementTypes::MovementType>>& MovementTypes() const { return m_MovementTypes; }
  /// The look source (the camera controller for the player); null when none is attached or it is gone.
  ILookSource* LookSource() const;
  void SetLookSource(ILookSource* source);
  Engine::Rigidbody* Rigidbody() const { return m_Rigidbody.Get(); }
  Engine::CapsuleCollider* CharacterCollider() const { return m_CharacterCollider.Get(); }
  /// Last displacement divided by the step length. [Units: world units per second]
  const Engine::Vector3& Velocity() const { return m_Velocity; }
  /// Length of the current step. [Units: seconds]
  float DeltaTime() const { return m_DeltaTime; }
  /// The character's pose: its transform, which holds the body's pose after each physics step, or
  /// where game code has just placed the character.
  Engine::Vector3 Position() const;
  Engine::Quaternion Rotation() const;
  const Engine::Vector3& AnimatorDeltaPosition() const { return m_AnimatorDeltaPosition; }
  void SetAnimatorDeltaPosition(const Engine::Vector3& v) { m_AnimatorDeltaPosition = v; }
  bool ForceRootMotionPosition() const { return m_ForceRootMotionPosition; }
  void SetForceRootMotionPosition(bool v) { m_ForceRootMotionPosition = v; }
  /// Pushes from outside (AddForce), decaying every step. [Units: world units per second]
  const Engine::Vector3& ExternalForce() const { return m_ExternalForce; }
  /// World-space motor velocity. [Units: world units per second]
  const Engine::Vector3& MotorThrottle() const { return m_MotorThrottle; }
  /// Gravity displacement per step. [Units: world units]
  const Engine::Vector3& Gravity() const { return m_Gravity; }
  float GravityAmount() const { return m_GravityAmount; }
  CharacterAbilities* Abilities() const { return m_CharacterAbilities; }

  // ---- Operations ----
  /// Stores the raw input turned by the movement type, the heading and the step length; nothing moves
  /// until UpdateLocomotion. [Units: yaw in degrees, deltaTime in seconds]
  virtual void Move(float horizontalMovement, float forwardMovement, float yaw, float deltaTime);
  /// Sets Yaw and turns the body there at once. The handler passes its own Yaw every step, so a turn
  /// made here alone lasts until the next step unless the handler's Yaw is set too.
  virtual void Rotate(float yaw);
  /// Adds to the external force; the mode is ignored (every push is a displacement rate that decays).
  virtual void AddForce(const Engine::Vector3& force, Engine::ForceMode mode = Engine::ForceMode::Force);
  /// Clears the motion state (input, pushes, root motion, velocity, gravity, throttle, movement,
  /// previous position, animator direction); abilities that take the body over call it.
  virtual void ResetRotationPosition();
  /// Whether solid ground is under the capsule. `touchGround` asks for ground touching the feet
  /// (within the skin width) rather than close below.
  virtual bool CheckIsGrounded(bool touchGround);
  /// One physics step (called by the handler only).
  void UpdateLocomotion();
  /// Whether the last step was skipped because the character rests (see TryRest).
  bool IsResting() const { return m_Rest.resting; }
  /// Lets motors rest (the default). Off, every step is computed in full; tests compare both.
  static void SetRestingAllowed(bool allowed) { s_RestingAllowed = allowed; }
  /// Sets the rigid body's position directly; nothing else changes.
  void Teleport(const Engine::Vector3& position);
  /// Makes the movement type of that concrete type current; logs an error when the list has none.
  void SetMovementType(std::type_index type);
  template <typename T> void SetMovementType() { SetMovementType(std::type_index(typeid(T))); }

  void Awake() override;
  /// The first ground check, so the abilities of the first physics step see the real ground state.
  void Start() override;
  void OnDestroy() override;
  void OnAnimatorMove() override;

  // ---- Set in the editor ----
  std::vector<std::unique_ptr<MovementTypes::MovementType>> m_MovementTypes;
  /// Smoothing rate of the animator direction. [Units: 1/s]
  float m_AnimatorDirectionDamping = 4;
  /// Ground-stick probe length. [Units: world units]
  float m_Stickness = 0.2f;
  /// Throttle damping on the ground and in the air (divide by 1 + damping each step). [Limit: >= 0]
  float m_MotorDamping = 0.27f;
  float m_MotorAirborneDamping = 0.3f;
  /// Throttle gain per step on the ground and in the air (x sideways, z forward).
  Engine::Vector3 m_MotorAcceleration{0.18f, 0, 0.18f};
  Engine::Vector3 m_MotorAirborneAcceleration{0.12f, 0, 0.12f};
  Engine::Vector3 m_GravityDirection{0, -1, 0};
  /// Growth of the gravity amount per second.
  float m_GravityAcceleration = 0.01f;
  /// The gravity term stops growing once its vertical part reaches this. [Units: world units per step]
  float m_MaxGravitySpeed = 1;
  /// External-force damping on the ground and in the air (per step of 1/60 s). [Limit: >= 0]
  float m_ExternalForceDamping = 0.1f;
  float m_ExternalForceAirDamping = 0.05f;
  /// Layers that block horizontal movement and that the stick probe sees.
  int m_CollisionLayerMask = 1;
  /// Highest step that is climbed. [Units: world units]
  float m_MaxStepHeight = 0.5f;
  /// Forward push per step while climbing. [Units: world units]
  float m_StepSpeed = 0.1f;
  /// An obstacle face flatter than this is a slope, not a step. [Units: degrees]
  float m_MinStepSlopeAngle = 75;
  Engine::Ref<Engine::CapsuleCollider> m_CharacterCollider;
  Engine::Ref<Engine::Transform> m_CollidersRoot;
  Engine::Ref<Engine::Transform> m_Visual;

 protected:
  virtual void UpdatePosition(bool isInputAllowed);
  virtual void UpdateRotation(bool isInputAllowed);
  virtual void UpdateMotorThrottle();
  virtual void CheckInputAllow(bool& allowPositionalInput, bool& allowRotationalInput);
  virtual void UpdateAnimator(bool allowPositionalInput, bool allowRotationalInput);

 private:
  /// The capsule in world space: radius r, height h, up axis, centre and the feet point.
  struct Capsule {
    float radius = 0, height = 0;
    Engine::Vector3 up{0, 1, 0}, center{0, 0, 0}, origin{0, 0, 0};
    bool operator==(const Capsule&) const = default;
  };
  /// The last answer of one of the motor's sphere sweeps, reused while it provably stands (see
  /// SphereCastReusing).
  struct SweepMemo {
    bool valid = false;
    bool result = false;
    Engine::Vector3 origin{0, 0, 0}, direction{0, 0, 0};
    float radius = 0, distance = 0;
    int layerMask = 0;
    uint64_t worldVersion = 0;
    uint64_t step = 0;  // the motor step the answer was given in (it holds for that whole step)
    Engine::RaycastHit hit;
  };
  enum SweepSlot { kGroundSweep, kTouchGroundSweep, kStickSweep, kSweepSlots };
  /// What a step that changed nothing started from (see TryRest).
  struct RestState {
    bool idleStep = false;  // the last computed step moved and turned nothing
    bool resting = false;   // the steps since were skipped
    Engine::Vector3 position{0, 0, 0};
    Engine::Quaternion rotation{1, 0, 0, 0};
    float yaw = 0, deltaTime = 0;
    uint64_t staticWorldVersion = 0, transformVersion = 0;
    Capsule capsule;
  };
  bool NothingSteers() const;
  bool SweepsSawOnlyStaticColliders() const;
  bool TryRest();
  bool SphereCastReusing(SweepMemo& memo, const Engine::Vector3& origin, float radius, const Engine::Vector3& direction,
                         Engine::RaycastHit& hit, float distance, int layerMask);
  bool GetCapsule(Capsule& capsule) const;
  Engine::QueryIgnore Ignore() const;
  Engine::Vector3 SlideMove(const Capsule& capsule, const Engine::Vector3& displacement);
  void Resolve(const Capsule& capsule, float lift, Engine::Vector3& position);
  /// Notes a collider the motor's sweeps met this step (see ReportTouches).
  void Touch(const Engine::RaycastHit& hit);
  void ReportTouches();
  void UpdateVertical(const Capsule& capsule);
  void ClimbSteps(const Capsule& capsule);
  void OnPerspectiveChanged(bool firstPersonPerspective);
  void OnAttachLookSource(ILookSource* lookSource);

  bool m_IsGrounded = false;
  float m_Yaw = 0;
  Engine::Quaternion m_LookRotation{1, 0, 0, 0};
  ILookSource* m_LookSource = nullptr;
  Engine::Ref<Engine::Object> m_LookSourceOwner;  // the look source as an engine object, when it is one
  Engine::Vector3 m_AnimatorDeltaPosition{0, 0, 0};
  bool m_ForceRootMotionPosition = false;

  AnimatorMonitor* m_AnimatorMonitor = nullptr;
  Engine::Ref<Engine::Rigidbody> m_Rigidbody;
  std::vector<Engine::Collider*> m_Colliders;
  CharacterAbilities* m_CharacterAbilities = nullptr;
  Framework::INetworkCharacter* m_NetworkCharacter = nullptr;

  float m_SpeedMultiplier = 1;
  Engine::Vector3 m_MovementDirection{0, 0, 0};
  Engine::Vector2 m_InputVector{0, 0};
  float m_DeltaTime = 0;
  Engine::Quaternion m_PrevMotorRotation{0, 0, 0, 0};
  Engine::Vector3 m_PrevPosition{0, 0, 0};
  Engine::Vector3 m_Velocity{0, 0, 0};
  float m_GravityAmount = 0;
  Engine::Vector3 m_Gravity{0, 0, 0};
  Engine::Vector3 m_MotorThrottle{0, 0, 0};
  Engine::Vector3 m_ExternalForce{0, 0, 0};
  Engine::Vector2 m_AnimatorDirection{0, 0};
  MovementTypes::MovementType* m_MovementType = nullptr;
  std::unordered_map<std::type_index, int> m_MovementTypeMap;
  // The last touching-ground sweep's hit (kept for the stick probe, see UpdateVertical).
  Engine::RaycastHit m_GroundHit;
  bool m_HasGroundHit = false;
  SweepMemo m_SweepMemos[kSweepSlots];
  // What the sweeps met this step and the colliders (by instance id) met the step before: a collider
  // met now and not then is a new touch, reported to the physics world as a collision.
  static constexpr int kMaxTouches = 8;
  struct Touched {
    Engine::Collider* collider = nullptr;
    Engine::Vector3 point{0, 0, 0}, normal{0, 0, 0};
  };
  Touched m_Touches[kMaxTouches];
  int m_TouchCount = 0;
  int64_t m_PrevTouchIds[kMaxTouches] = {};
  int m_PrevTouchCount = 0;
  RestState m_Rest;
  uint64_t m_StepCount = 0;
  static inline bool s_RestingAllowed = true;
};

}  // namespace Controller::Character
