#pragma once
// The work panel: shown while the player works at a machine, it fills a bar with the machine's
// progress and launches the machine's mini-game every MiniGameFrequency of progress, measured from
// where the previous mini-game ended.
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine
namespace Framework::Tasks {
class MiniGame;
class Task;
}  // namespace Framework::Tasks

namespace Framework::UI {

class UITask : public Engine::Component {
  ENGINE_TYPE(UITask)
 public:
  Framework::Tasks::Task* CurrentTask() const { return m_Task.Get(); }
  /// The mini-game now running, or null.
  Framework::Tasks::MiniGame* CurrentMiniGame() const { return m_MiniGame.Get(); }
  const std::vector<Engine::Ref<Framework::Tasks::MiniGame>>& MiniGames() const { return m_MiniGames; }

  void Awake() override;
  void OnDestroy() override;

  /// A fill image showing the machine's progress.
  Engine::Ref<Engine::Image> m_ProgressBar;
  /// Parent of the mini-game panels.
  Engine::Ref<Engine::Transform> m_MiniGamesParent;

 private:
  void OnTaskStartEnd(Framework::Tasks::Task* task, bool isStart);
  void OnMiniGameCompleted(Framework::Tasks::MiniGame* miniGame, bool isSuccess);
  void OnProgressChanged(float progress);
  void LaunchMiniGame();

  Engine::Ref<Framework::Tasks::Task> m_Task;
  Engine::Ref<Framework::Tasks::MiniGame> m_MiniGame;
  float m_LastMiniGameProgress = 0;
  std::vector<Engine::Ref<Framework::Tasks::MiniGame>> m_MiniGames;
};

}  // namespace Framework::UI
