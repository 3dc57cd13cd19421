#pragma once
// Base of the mini-games shown on the work panel while the player repairs a machine. A mini-game's
// object is hidden until StartMiniGame; StopMiniGame hides it again and, unless silent, publishes
// "OnMiniGameCompleted" with the result.
#include "engine/core/Component.h"

namespace Framework::Tasks {

class Task;

class MiniGame : public Engine::Component {
  ENGINE_TYPE(MiniGame)
 public:
  bool IsActive() const { return m_IsActive; }

  /// Shows the mini-game for `task` and starts it.
  void StartMiniGame(Task* task);
  /// Hides it; publishes "OnMiniGameCompleted"(this, isSuccess) unless `silent`.
  void StopMiniGame(bool isSuccess, bool silent);

  /// Hidden and inactive from creation on (unless it was started before its first activation).
  void Awake() override;

 protected:
  /// The machine the mini-game runs for, or null.
  Task* CurrentTask() const { return m_Task.Get(); }
  virtual void OnStarted() {}
  virtual void OnStopped() {}

 private:
  bool m_IsActive = false;
  Engine::Ref<Task> m_Task;
};

}  // namespace Framework::Tasks
