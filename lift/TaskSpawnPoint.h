#pragma once
// A place where a machine may stand; the map picks its machines' places at random among these.
#include <memory>

#include "engine/data/Template.h"
#include "framework/SpawnPoint.h"

namespace Framework::Tasks {

class Task;

class TaskSpawnPoint : public Framework::SpawnPoint {
  ENGINE_TYPE(TaskSpawnPoint)
 public:
  /// A new machine from m_Prefab at the point's position, with no rotation; null (logged) when the
  /// template is missing or its root carries no Task.
  Task* Spawn();

  /// Template of the machine; its root carries a Task. Set in the editor.
  std::shared_ptr<Engine::Template> m_Prefab;
};

}  // namespace Framework::Tasks
