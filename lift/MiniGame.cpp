#include "lift/MiniGame.h"

#include "engine/core/SceneObject.h"
#include "lift/Task.h"
#include "toolkit/EventHandler.h"

namespace Framework::Tasks {

void MiniGame::Awake() {
  // A panel that lies under a hidden parent wakes only when StartMiniGame first shows it: it must not
  // hide itself again then.
  if (!m_IsActive) gameObject()->SetActive(false);
}

void MiniGame::StartMiniGame(Task* task) {
  m_Task = task;
  m_IsActive = true;
  gameObject()->SetActive(true);
  OnStarted();
}

void MiniGame::StopMiniGame(bool isSuccess, bool silent) {
  m_IsActive = false;
  gameObject()->SetActive(false);
  m_Task = nullptr;
  if (!silent) Toolkit::EventHandler::Execute<MiniGame*, bool>(Toolkit::Events::OnMiniGameCompleted, this, isSuccess);
  OnStopped();
}

}  // namespace Framework::Tasks
