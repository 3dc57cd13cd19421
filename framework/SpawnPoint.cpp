#include "framework/SpawnPoint.h"

#include "engine/core/Transform.h"
#include "character/LayerManager.h"
#include "engine/physics/Physics.h"

namespace Framework {

Engine::Vector3 SpawnPoint::DropToGround(const Engine::Vector3& position, int layerMask) {
  Engine::RaycastHit hit;
  if (Engine::Physics::Raycast(position, Engine::Vec3::down, hit, Engine::Mathf::Infinity, layerMask)) return hit.point;
  return position;
}

int SpawnPoint::SpawnDropLayers() {
  return Engine::Physics::DefaultRaycastLayers & ~(1 << Controller::Character::LayerManager::CharacterLayer);
}

void SpawnPoint::StickToGround() { transform()->SetPosition(DropToGround(transform()->position())); }

}  // namespace Framework
