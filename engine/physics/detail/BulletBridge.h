#pragma once
// Private to engine/physics: conversions between engine math and Bullet, and the tags the world
// writes into every btCollisionObject so callbacks can find their collider without a lookup table.
//
//   btCollisionObject::getUserIndex()   what the object is (kObjectCollider / kObjectBody)
//   btCollisionObject::getUserIndex2()  the layer bit (1 << layer) used by the pair filter
//   btCollisionObject::getUserIndex3()  ObjectFlags
//   btCollisionObject::getUserPointer() Collider* (kObjectCollider) or Rigidbody* (kObjectBody)
//   btCollisionShape::getUserPointer()  the Collider that owns the shape (every collider shape)
//
// A rigid body's solid colliders are children of its btCompoundShape; every other collider (static
// colliders, triggers, triggers attached to a body) has a btCollisionObject of its own.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace Engine {

class Collider;
class Rigidbody;

namespace PhysicsDetail {

enum ObjectKind : int { kObjectForeign = 0, kObjectCollider = 1, kObjectBody = 2 };

enum ObjectFlags : int {
  kFlagDynamic = 1,    // simulated body
  kFlagKinematic = 2,  // moved by game code (kinematic bodies, triggers riding on a body)
  kFlagTrigger = 4,
};

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 ToEngine(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion ToEngine(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }


/// The collider behind a hit: the object's own collider, or the compound child `childIndex`.
inline Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kObjectCollider) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() != kObjectBody) return nullptr;
  const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
  if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
  return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
}

/// The collider behind a contact-callback wrapper (compound children and meshes included).
inline Collider* ColliderOf(const btCollisionObjectWrapper* w) {
  if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(p);
  const btCollisionObject* o = w->getCollisionObject();
  if (o->getUserIndex() == kObjectCollider) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() == kObjectBody && w->m_index >= 0) return ColliderOf(o, w->m_index);
  return nullptr;
}

}  // namespace PhysicsDetail
}  // namespace Engine
