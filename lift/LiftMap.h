#pragma once
// The elevator game's map component. On creation it collects its spawn points, enemy spawn points and
// patrol waypoints, and places the floor's machines on task spawn points chosen at random.
#include <vector>

#include "framework/Map.h"

namespace Framework {
class EnemySpawnPoint;
}
namespace Framework::Tasks {
class Task;
}
namespace Controller::AI {
class Waypoint;
}

namespace Framework::Lift {

class LiftObject;

class LiftMap : public Framework::Maps::Map {
  ENGINE_TYPE(LiftMap)
 public:
  /// The machines placed for this load of the map, in placement order.
  const std::vector<Engine::Ref<Framework::Tasks::Task>>& Tasks() const { return m_Tasks; }
  /// Active enemy spawn points under m_EnemySpawnPointsParent, in hierarchy order.
  const std::vector<Engine::Ref<Framework::EnemySpawnPoint>>& EnemySpawnPoints() const { return m_EnemySpawnPoints; }
  /// Active patrol waypoints under m_WaypointsParent, in hierarchy order.
  const std::vector<Engine::Ref<Controller::AI::Waypoint>>& EnemyWaypoints() const { return m_EnemyWaypoints; }
  Framework::Lift::LiftObject* LiftObject() const { return m_LiftObject.Get(); }

  void Awake() override;

  Engine::Ref<Framework::Lift::LiftObject> m_LiftObject;
  Engine::Ref<Engine::Transform> m_TasksParent;
  Engine::Ref<Engine::Transform> m_EnemySpawnPointsParent;
  Engine::Ref<Engine::Transform> m_WaypointsParent;

 private:
  void PlaceTasks();

  std::vector<Engine::Ref<Framework::Tasks::Task>> m_Tasks;
  std::vector<Engine::Ref<Framework::EnemySpawnPoint>> m_EnemySpawnPoints;
  std::vector<Engine::Ref<Controller::AI::Waypoint>> m_EnemyWaypoints;
};

}  // namespace Framework::Lift
