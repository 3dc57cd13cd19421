#pragma once
// The physics-query facade on a character: ray casts and sphere overlaps through the engine's physics.
#include "engine/core/Component.h"
#include "framework/INetworkPhysicsObject.h"

namespace Framework {

class NetworkPhysicsObject : public Engine::Component, public INetworkPhysicsObject {
  ENGINE_TYPE(NetworkPhysicsObject)
 public:
  bool Raycast(const Engine::Vector3& origin, const Engine::Vector3& direction, float length, NetworkRaycastHit& hit,
               int layerMask) override;
  int OverlapSphere(const Engine::Vector3& origin, float radius, std::span<Engine::Collider*> results,
                    int layerMask) override;
};

}  // namespace Framework
