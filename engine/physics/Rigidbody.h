#pragma once
// A rigid body: puts its object under the physics simulation (dynamic) or lets game code move it
// through physics (kinematic). Its collider is the compound of every solid collider on its object
// and its children that has no nearer Rigidbody. Dynamic bodies write their pose back to the
// transform after each physics step; moving the transform by hand teleports the body.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

class btRigidBody;
class btCompoundShape;
class btDefaultMotionState;

namespace Engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,           // continuous force, mass-dependent [N]
  Acceleration,    // continuous, ignores mass [m/s²]
  Impulse,         // instant, mass-dependent [N·s]
  VelocityChange,  // instant, ignores mass [m/s]
};

/// Axes a body may not move or turn along (flags, combine with |).
enum RigidbodyConstraints : int {
  RigidbodyConstraintsNone = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

/// How a dynamic body meets what it moves towards: at its pose after each step (Discrete), or by a
/// swept sphere inside it between the poses (Continuous: small fast bodies, ragdoll bones, do not
/// pass through thin floors).
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

class Rigidbody : public Component {
  ENGINE_TYPE(Rigidbody)
 public:
  Rigidbody();
  ~Rigidbody() override;

  /// [Limit: > 0] [Units: kg]
  float m_Mass = 1.0f;
  /// Linear damping per second. [Limit: >= 0]
  float m_Drag = 0.0f;
  /// Angular damping per second. [Limit: >= 0]
  float m_AngularDrag = 0.05f;
  bool m_UseGravity = true;
  bool m_IsKinematic = false;
  /// RigidbodyConstraints flags.
  int m_Constraints = RigidbodyConstraintsNone;
  /// Solver iterations for this body's contacts and joints. Bullet solves all contacts together,
  /// so the world uses the largest value among its bodies. [Limit: 1..255]
  int m_SolverVelocityIterations = 10;
  CollisionDetectionMode m_CollisionDetectionMode = CollisionDetectionMode::Discrete;
  /// A dynamic body goes to sleep once its speed and turn rate stay below these for two seconds
  /// (Bullet's defaults; a resting body costs almost nothing). [Units: m/s, rad/s]
  float m_SleepLinearThreshold = 0.8f;
  float m_SleepAngularThreshold = 1.0f;
  /// Bodies that share a non-zero group never collide with one another (the bones of one ragdoll,
  /// whose limbs rest against the trunk); 0 collides with everything the layers allow.
  int m_CollisionGroup = 0;

  // Settings; each takes effect at once (edits of the m_ fields are picked up at the next step).
  float mass() const { return m_Mass; }
  void SetMass(float mass);
  bool isKinematic() const { return m_IsKinematic; }
  void SetIsKinematic(bool value);
  bool useGravity() const { return m_UseGravity; }
  void SetUseGravity(bool value);
  float drag() const { return m_Drag; }
  void SetDrag(float value);
  float angularDrag() const { return m_AngularDrag; }
  void SetAngularDrag(float value);
  int constraints() const { return m_Constraints; }
  void SetConstraints(int flags);
  CollisionDetectionMode collisionDetectionMode() const { return m_CollisionDetectionMode; }
  void SetCollisionDetection(CollisionDetectionMode mode);
  int collisionGroup() const { return m_CollisionGroup; }
  void SetCollisionGroup(int group);
  /// Sets both sleep thresholds. [Limit: >= 0]
  void SetSleepThresholds(float linear, float angular);
  int solverVelocityIterations() const { return m_SolverVelocityIterations; }
  void SetSolverVelocityIterations(int iterations);

  /// [Units: m/s] Setting it on a kinematic body does nothing (it moves by MovePosition).
  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  /// [Units: rad/s]
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);
  /// Velocity of a world point moving with the body. [Units: m/s]
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  /// The body's pose in the simulation (the transform's pose outside the world).
  Vector3 position() const;
  Quaternion rotation() const;
  /// Teleports the body (and its transform) now.
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);

  /// Kinematic bodies: move to the pose during the next physics step, pushing dynamic bodies on the way
  /// and entering triggers. On a dynamic body these teleport at the next step.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  /// Dynamic bodies only; Force and Acceleration act during the next step.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  /// Colliders that move with this body (solid and trigger), while it is in the world.
  const std::vector<Collider*>& attachedColliders() const { return m_Colliders; }
  bool IsInWorld() const { return m_World != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class CharacterJoint;

  void ApplySettings();
  bool SettingsChanged() const;

  std::unique_ptr<btRigidBody> m_Body;
  std::unique_ptr<btCompoundShape> m_Compound;
  std::unique_ptr<btDefaultMotionState> m_MotionState;
  std::vector<Collider*> m_Colliders;
  PhysicsWorld* m_World = nullptr;
  uint64_t m_SyncedVersion = 0;
  int m_WorldIndex = -1;
  int m_Layer = 0;
  int m_Depth = 0;  // hierarchy depth: parents write their pose back before their children
  // Settings the Bullet body was last built with (edits of the m_ fields show as a difference).
  float m_AppliedMass = -1, m_AppliedDrag = -1, m_AppliedAngularDrag = -1;
  bool m_AppliedKinematic = false, m_AppliedGravity = true;
  int m_AppliedConstraints = -1, m_AppliedIterations = -1;
  CollisionDetectionMode m_AppliedDetection = CollisionDetectionMode::Discrete;
  float m_AppliedSleepLinear = -1, m_AppliedSleepAngular = -1;
  bool m_InBulletWorld = false;
  // A MovePosition/MoveRotation waiting for the next step.
  bool m_HasMovePosition = false, m_HasMoveRotation = false;
  Vector3 m_MovePosition{0, 0, 0};
  Quaternion m_MoveRotation{1, 0, 0, 0};
  // Velocity before the step (relative velocity of collisions).
  Vector3 m_PreStepVelocity{0, 0, 0};
  // Syncs in a row that found a kinematic body where it already was (it sleeps after a few).
  int m_StillSyncs = 0;
  // Kinematic and holding no collider (a ragdoll's bones while the character stands): it can meet
  // nothing, so the sync leaves its Bullet pose behind while the transform moves, and it sleeps. It is
  // placed where its transform is as soon as anything needs the pose (a collider joining it, a change
  // of its settings, a teleport); until then its pose is its transform's.
  bool m_Dormant = false;
  // Velocities set while out of the world; applied when it joins.
  Vector3 m_PendingVelocity{0, 0, 0}, m_PendingAngularVelocity{0, 0, 0};
};

}  // namespace Engine
