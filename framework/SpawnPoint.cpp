/*
 * Puts positions on the ground with a downward ray; StickToGround applies DropToGround's rule to
 * the marker itself and moves it there.
 */
#include "framework/SpawnPoint.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace Framework {

Engine::Vector3 SpawnPoint::DropToGround(const Engine::Vector3& position) {
  Engine::RaycastHit hit;
  if (Engine::Physics::Raycast(position, Engine::Vec3::down, hit)) return hit.point;
  return position;
}

void SpawnPoint::StickToGround() { transform()->SetPosition(DropToGround(transform()->position())); }

}  // namespace Framework
