#pragma once
// The physics-query facade a character's network identity offers (ray and sphere overlap), and the
// hit record it fills.
#include <span>

#include "engine/core/Math.h"

namespace Engine {
class Collider;
class SceneObject;
}  // namespace Engine

namespace Framework {

/// A ray hit. The pointers are valid for the duration of the call that filled the hit.
struct NetworkRaycastHit {
  Engine::SceneObject* SceneObject = nullptr;
  Engine::Vector3 Normal{0, 0, 0};
  Engine::Vector3 Point{0, 0, 0};
  /// From the ray's origin to the hit point. [Units: world units]
  float Distance = 0;
  Engine::Collider* Collider = nullptr;
};

class INetworkPhysicsObject {
 public:
  virtual ~INetworkPhysicsObject() = default;
  /// Casts a ray of `length` (world units; infinity for unlimited) along `direction` against the
  /// layers of `layerMask`. On a hit fills `hit` and returns true; on a miss `hit` is all zero/null.
  virtual bool Raycast(const Engine::Vector3& origin, const Engine::Vector3& direction, float length,
                       NetworkRaycastHit& hit, int layerMask) = 0;
  /// Fills `results` with the colliders overlapping the sphere; returns how many. Never allocates.
  virtual int OverlapSphere(const Engine::Vector3& origin, float radius, std::span<Engine::Collider*> results,
                            int layerMask) = 0;
};

}  // namespace Framework
