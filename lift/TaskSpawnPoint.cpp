/*
 * Builds a machine from the point's template and hands back its Task, or null if a step fails.
 */
#include "lift/TaskSpawnPoint.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "lift/Task.h"

namespace Framework::Tasks {

Task* TaskSpawnPoint::Spawn() {
  if (!m_Prefab) {
    Engine::Log::Error("TaskSpawnPoint '{}': no machine template (m_Prefab)", name());
    return nullptr;
  }
  Engine::SceneObject* machine = m_Prefab->Instantiate(transform()->position(), Engine::Quaternion(1, 0, 0, 0));
  if (!machine) return nullptr;
  Task* task = machine->GetComponent<Task>();
  if (!task) {
    Engine::Log::Error("TaskSpawnPoint '{}': the template '{}' has no Task on its root", name(), m_Prefab->file());
    // The instance already exists by now, so it is removed rather than left without a Task; task
    // is null here.
    Engine::Destroy(machine);
  }
  return task;
}

}  // namespace Framework::Tasks
