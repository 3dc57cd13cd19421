/*
 * Builds the map's lists once, in Awake: enemy spawn points and waypoints are gathered from their
 * parent objects, then machines are spawned on randomly drawn task points. LiftMode later reads
 * the enemy points from here.
 */
#include "lift/LiftMap.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "framework/MapManager.h"
#include "framework/SpawnPoint.h"
#include "lift/LiftMapData.h"
#include "lift/Task.h"
#include "lift/TaskSpawnPoint.h"
#include "lift/Waypoint.h"

namespace Framework::Lift {
namespace {

template <typename T>
std::vector<Engine::Ref<T>> CollectUnder(const Engine::Ref<Engine::Transform>& parent) {
  std::vector<Engine::Ref<T>> out;
  // An unset parent gives an empty list, not an error.
  if (!parent) return out;
  for (T* t : parent->gameObject()->GetComponentsInChildren<T>(false)) out.emplace_back(t);
  return out;
}

}  // namespace

void LiftMap::Awake() {
  Map::Awake();
  m_EnemySpawnPoints = CollectUnder<Framework::EnemySpawnPoint>(m_EnemySpawnPointsParent);
  m_EnemyWaypoints = CollectUnder<Controller::AI::Waypoint>(m_WaypointsParent);
  PlaceTasks();
}

void LiftMap::PlaceTasks() {
  std::vector<Engine::Ref<Framework::Tasks::TaskSpawnPoint>> candidates =
      CollectUnder<Framework::Tasks::TaskSpawnPoint>(m_TasksParent);
  // Stays 0 when the map data has another type, so the loop below places nothing.
  int count = 0;
  auto* mapManager = Framework::Maps::MapManager::Instance();
  if (auto* data = dynamic_cast<LiftMapData*>(mapManager ? mapManager->CurrentMapData() : nullptr))
    count = data->TaskCount();
  else
    Engine::Log::Error("LiftMap '{}': the current map data is not a LiftMapData; no machines are placed", name());

  if (static_cast<int>(candidates.size()) < count) {
    Engine::Log::Error("Task spawn points < task count");
    count = static_cast<int>(candidates.size());
  }
  // Drawing without replacement: with 5 points and 2 machines the index comes from 0-4, then 0-3,
  // so no point is used twice. A Spawn that returns null still uses up its point.
  for (int i = 0; i < count; ++i) {
    const int pick = Engine::Random::Range(0, static_cast<int>(candidates.size()));
    if (Framework::Tasks::Task* task = candidates[static_cast<size_t>(pick)]->Spawn()) m_Tasks.emplace_back(task);
    candidates.erase(candidates.begin() + pick);
  }
}

}  // namespace Framework::Lift
