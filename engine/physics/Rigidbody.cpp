#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {
using namespace PhysicsDetail;

namespace {
// A single NaN or infinite component fails the whole vector, so (1, inf, 0) is refused before it
// can spread through Bullet's solver.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // Passes false because colliders must not be reattached around a half-destroyed body.
  if (m_World) m_World->RemoveBody(this, false);
}

void Rigidbody::OnEnable() { PhysicsWorld::Ensure().AddBody(this); }

void Rigidbody::OnDisable() {
  if (m_World) m_World->RemoveBody(this);
}

void Rigidbody::OnDestroy() {
  if (m_World) m_World->RemoveBody(this);
}

bool Rigidbody::SettingsChanged() const {
  return m_Mass != m_AppliedMass || m_IsKinematic != m_AppliedKinematic || m_UseGravity != m_AppliedGravity ||
         m_Drag != m_AppliedDrag || m_AngularDrag != m_AppliedAngularDrag || m_Constraints != m_AppliedConstraints ||
         m_SolverVelocityIterations != m_AppliedIterations || m_CollisionDetectionMode != m_AppliedDetection ||
         m_SleepLinearThreshold != m_AppliedSleepLinear || m_SleepAngularThreshold != m_AppliedSleepAngular;
}

void Rigidbody::ApplySettings() {
  if (m_World) m_World->ApplyBodySettings(this);
}

void Rigidbody::SetMass(float mass) {
  m_Mass = mass;
  ApplySettings();
}
void Rigidbody::SetIsKinematic(bool value) {
  m_IsKinematic = value;
  ApplySettings();
}
void Rigidbody::SetUseGravity(bool value) {
  m_UseGravity = value;
  ApplySettings();
}
void Rigidbody::SetDrag(float value) {
  m_Drag = value;
  ApplySettings();
}
void Rigidbody::SetCollisionDetection(CollisionDetectionMode mode) {
  m_CollisionDetectionMode = mode;
  ApplySettings();
}
void Rigidbody::SetCollisionGroup(int group) {
  if (m_CollisionGroup == group) return;
  m_CollisionGroup = group;
  if (m_World) m_World->CollisionGroupChanged(this);
}
void Rigidbody::SetSleepThresholds(float linear, float angular) {
  m_SleepLinearThreshold = linear;
  m_SleepAngularThreshold = angular;
  ApplySettings();
}
void Rigidbody::SetAngularDrag(float value) {
  m_AngularDrag = value;
  ApplySettings();
}
void Rigidbody::SetConstraints(int flags) {
  m_Constraints = flags;
  ApplySettings();
}
void Rigidbody::SetSolverVelocityIterations(int iterations) {
  m_SolverVelocityIterations = iterations;
  ApplySettings();
}

Vector3 Rigidbody::velocity() const {
  if (!m_Body) return m_PendingVelocity;
  return ToEngine(m_Body->getLinearVelocity());
}

// The body test comes before the kinematic one, so a velocity set early is stored as pending even
// when the kinematic flag is on.
void Rigidbody::SetVelocity(const Vector3& v) {
  if (!Finite(v)) {
    Log::Error("Rigidbody on '{}': velocity is not a number", name());
    return;
  }
  if (!m_Body) {
    m_PendingVelocity = v;
    return;
  }
  if (m_IsKinematic) return;
  // Bullet's velocity setter does not apply the factor itself: (3, 4, 0) with factor (1, 0, 1)
  // becomes (3, 0, 0).
  m_Body->setLinearVelocity(ToBt(v) * m_Body->getLinearFactor());  // frozen axes stay still
  // Bullet does not integrate a sleeping body, so without this the new velocity would have no
  // effect.
  m_Body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  if (!m_Body) return m_PendingAngularVelocity;
  return ToEngine(m_Body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (!Finite(w)) {
    Log::Error("Rigidbody on '{}': angular velocity is not a number", name());
    return;
  }
  if (!m_Body) {
    m_PendingAngularVelocity = w;
    return;
  }
  if (m_IsKinematic) return;
  m_Body->setAngularVelocity(ToBt(w) * m_Body->getAngularFactor());
  m_Body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  if (!m_Body) return m_PendingVelocity;
  if (m_Dormant) return Vec3::zero;  // asleep: Bullet keeps the velocity of its last move
  btVector3 rel = ToBt(worldPoint) - m_Body->getCenterOfMassPosition();
  return ToEngine(m_Body->getVelocityInLocalPoint(rel));
}

Vector3 Rigidbody::position() const {
  if (!m_Body || m_Dormant) return transform()->position();
  return ToEngine(m_Body->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!m_Body || m_Dormant) return transform()->rotation();
  return ToEngine(m_Body->getWorldTransform().getRotation());
}

void Rigidbody::SetPosition(const Vector3& p) {
  if (!Finite(p)) {
    Log::Error("Rigidbody on '{}': position is not a number", name());
    return;
  }
  // A teleport takes a full pose, so the current rotation is passed along to keep it unchanged.
  if (m_World) m_World->TeleportBody(this, p, rotation());
  else transform()->SetPosition(p);
}

void Rigidbody::SetRotation(const Quaternion& q) {
  if (m_World) m_World->TeleportBody(this, position(), q);
  else transform()->SetRotation(q);
}

// Only records the target, so nothing moves during the call, and a second call overwrites the
// first.
void Rigidbody::MovePosition(const Vector3& p) {
  if (!Finite(p)) {
    Log::Error("Rigidbody on '{}': MovePosition target is not a number", name());
    return;
  }
  m_MovePosition = p;
  m_HasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  m_MoveRotation = glm::normalize(q);
  m_HasMoveRotation = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!m_Body || m_IsKinematic) return;
  if (!Finite(force)) {
    Log::Error("Rigidbody on '{}': AddForce with a force that is not a number", name());
    return;
  }
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: m_Body->applyCentralForce(f); break;
    // Bullet divides by mass, so multiplying first cancels it: acceleration 2 on mass 4 applies
    // force 8.
    case ForceMode::Acceleration: m_Body->applyCentralForce(f * m_AppliedMass); break;
    case ForceMode::Impulse: m_Body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: m_Body->applyCentralImpulse(f * m_AppliedMass); break;
  }
  m_Body->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
  if (!m_Body || m_IsKinematic) return;
  if (!Finite(force) || !Finite(worldPosition)) {
    Log::Error("Rigidbody on '{}': AddForceAtPosition with a value that is not a number", name());
    return;
  }
  btVector3 f = ToBt(force);
  // The offset adds torque offset x force: (1, 0, 0) with force (0, 2, 0) gives (0, 0, 2), while a
  // force through the centre adds no spin.
  btVector3 rel = ToBt(worldPosition) - m_Body->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: m_Body->applyForce(f, rel); break;
    case ForceMode::Acceleration: m_Body->applyForce(f * m_AppliedMass, rel); break;
    case ForceMode::Impulse: m_Body->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: m_Body->applyImpulse(f * m_AppliedMass, rel); break;
  }
  m_Body->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!m_Body || m_IsKinematic) return;
  if (!Finite(torque)) {
    Log::Error("Rigidbody on '{}': AddTorque with a torque that is not a number", name());
    return;
  }
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: m_Body->applyTorque(t); break;
    case ForceMode::Impulse: m_Body->applyTorqueImpulse(t); break;
    // Mass-independent modes scale by the inertia so the angular velocity change is as given.
    case ForceMode::Acceleration: {
      const btMatrix3x3& r = m_Body->getWorldTransform().getBasis();
      // Turns the local diagonal inertia into world space as R * I * R^T. With inertia (1, 2, 3)
      // and a quarter turn about z, world x sees 2, so a request of (1, 0, 0) applies torque (2,
      // 0, 0).
      btMatrix3x3 inertia = r.scaled(m_Body->getLocalInertia()) * r.transpose();
      m_Body->applyTorque(inertia * t);
      break;
    }
    case ForceMode::VelocityChange:
      m_Body->setAngularVelocity(m_Body->getAngularVelocity() + t * m_Body->getAngularFactor());
      break;
  }
  m_Body->activate(true);
}

// A body that merely wants to deactivate still counts as awake.
bool Rigidbody::IsSleeping() const { return m_Body && m_Body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
  if (m_Body && !m_IsKinematic) m_Body->activate(true);
}

void Rigidbody::Sleep() {
  if (!m_Body || m_IsKinematic) return;
  // Velocities are cleared first so that a later wake-up does not resume the old motion.
  m_Body->setLinearVelocity(btVector3(0, 0, 0));
  m_Body->setAngularVelocity(btVector3(0, 0, 0));
  m_Body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace Engine
