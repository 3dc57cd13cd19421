#include "framework/Map.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "framework/SpawnPoint.h"

namespace Framework::Maps {

void Map::Awake() {
  // Clearing first keeps a repeated Awake from listing points twice.
  m_SpawnPoints.clear();
  Engine::Transform* parent = m_SpawnPointParent.Get();
  if (!parent) {
    Engine::Log::Error("Map '{}': m_SpawnPointParent is not set; the map has no spawn points", name());
    return;
  }
  // Passing false leaves inactive objects out, so a disabled spawn point is not collected.
  for (SpawnPoint* point : parent->gameObject()->GetComponentsInChildren<SpawnPoint>(false))
    m_SpawnPoints.emplace_back(point);
}

}  // namespace Framework::Maps
