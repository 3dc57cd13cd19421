#pragma once
// The rules of the elevator game, as the match's mode object. At match start it runs the countdown,
// places the enemies and watches the player's death; it counts completed machines and, when all are
// done, hides the countdown and lets the elevator start its departure countdown. The outcome: the
// countdown running out, the player's death or the elevator leaving loses; stepping into the waiting
// elevator wins.
#include <memory>
#include <vector>

#include "engine/data/Template.h"
#include "framework/FrameworkMode.h"

namespace Controller::AI {
class NpcEnemyAgent;
}
namespace Controller::Character {
class BaseCharacter;
class NpcCharacter;
}  // namespace Controller::Character
namespace Framework::Tasks {
class MiniGame;
class Task;
}  // namespace Framework::Tasks
namespace Framework::UI {
class OffScreenIndicator;
class UITimer;
}  // namespace Framework::UI

namespace Framework::Lift {

class LiftMap;
class LiftMapData;

class LiftMode : public Framework::FrameworkMode {
  ENGINE_TYPE(LiftMode)
 public:
  /// The running match's mode if it is a LiftMode, else null.
  static LiftMode* Current();

  /// Machines completed in this match.
  int CompletedTasks() const { return m_CompletedTasks; }
  Framework::UI::OffScreenIndicator* OffScreenIndicator() const { return m_OffScreenIndicator.Get(); }
  LiftMap* Map() const { return m_Map.Get(); }
  LiftMapData* MapData() const { return m_MapData.get(); }
  /// Enemies created for this match, in creation order (destroyed ones read null).
  const std::vector<Engine::Ref<Controller::AI::NpcEnemyAgent>>& Enemies() const { return m_Enemies; }
  /// The skin templates under "Enemies", loaded on creation.
  const std::vector<std::shared_ptr<Engine::Template>>& EnemySkins() const { return m_EnemySkins; }

  /// Counts a completed machine: "OnTaskCompleted", then, once all are done, the countdown stops and
  /// hides and "OnAllTaskCompleted" lets the elevator start its departure countdown.
  void OnTaskCompleted(Framework::Tasks::Task* task);
  /// Sends the enemy nearest to `character` after it (a failed mini-game, or a machine completed under
  /// its hands).
  void OnCharacterFailMiniGame(Controller::Character::BaseCharacter* character);
  /// The enemy nearest to `character` (straight line; the earlier one on a tie), or null.
  Controller::AI::NpcEnemyAgent* NearestEnemy(const Controller::Character::BaseCharacter* character) const;
  /// The player stepped into the waiting elevator: a win, unless the game has already ended.
  void OnPlayerEnterLift();
  /// The elevator left: a loss, unless the game has already ended.
  void OnLiftStartClosing();

  void Awake() override;
  void OnDestroy() override;

  /// Seconds of the match countdown.
  int m_MatchTime = 30;
  Engine::Ref<Framework::UI::OffScreenIndicator> m_OffScreenIndicator;
  /// Template of an enemy: its root carries an NpcCharacter and the NpcEnemyAgent that drives it.
  std::shared_ptr<Engine::Template> m_EnemyPrefab;
  /// The countdown display and timer (step -1, end value 0).
  Engine::Ref<Framework::UI::UITimer> m_Timer;
  /// The HUD group of the countdown, hidden once every machine is done.
  Engine::Ref<Engine::Transform> m_TimerParent;

 protected:
  void OnGameEnd(Framework::GameFinish type) override;
  void OnMatchStarted() override;

 private:
  void SpawnEnemies();
  /// Puts a new copy of `skin` on the enemy through its skin handler.
  void WearEnemySkin(Controller::Character::NpcCharacter* enemy, const Engine::Template& skin) const;
  void OnTimerCompleted();
  void OnPlayerDeath(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer);
  void OnPlayerCompleteMiniGame(Framework::Tasks::MiniGame* miniGame, bool isSuccess);

  int m_CompletedTasks = 0;
  Engine::Ref<LiftMap> m_Map;
  std::shared_ptr<LiftMapData> m_MapData;
  std::vector<std::shared_ptr<Engine::Template>> m_EnemySkins;
  std::vector<Engine::Ref<Controller::AI::NpcEnemyAgent>> m_Enemies;
  // The player whose death this mode listens to (taken at match start).
  Engine::Ref<Engine::SceneObject> m_WatchedPlayer;
};

}  // namespace Framework::Lift
