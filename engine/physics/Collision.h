#pragma once
// What OnCollisionEnter receives: the other collider and body, the contact points, how fast the two
// met and the impulse that separated them. Every vector is seen from the receiving side.
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
  /// Between the two surfaces. [Units: world units]
  Vector3 point{0, 0, 0};
  /// Unit normal pointing from the other collider towards the receiving one.
  Vector3 normal{0, 0, 0};
  /// Signed gap between the surfaces; negative while they overlap. [Units: world units]
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  /// The other collider (valid for the duration of the call).
  Collider* collider = nullptr;
  /// The other collider's rigid body; null when it is static.
  Rigidbody* rigidbody = nullptr;
  std::vector<ContactPoint> contacts;
  /// Velocity of the other body relative to the receiving one just before the step. [Units: m/s]
  Vector3 relativeVelocity{0, 0, 0};
  /// Total impulse the solver applied to the receiving side in the step. [Units: N·s]
  Vector3 impulse{0, 0, 0};

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
  SceneObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace Engine
