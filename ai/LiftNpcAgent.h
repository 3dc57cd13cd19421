#pragma once
// A bot's agent in the elevator game. Besides the general behaviour choice it keeps the bot's
// errand: the machine it works towards (CurrentTask), the work stints at it (TaskAI), the simulated
// mini-games while working (a failed one calls the nearest enemy onto the bot, as the player's do),
// the flight to the elevator when an enemy hunts it (RunAwayAI) and, once every machine is done,
// the walk home (ArrivedToFinish).
#include "ai/FrameworkNpcAgent.h"

namespace Framework::Lift {
class LiftMap;
class LiftMode;
}  // namespace Framework::Lift
namespace Framework::Tasks {
class Task;
}

namespace Framework::AI {

class RunAwayAI;
class TaskAI;

class LiftNpcAgent : public FrameworkNpcAgent {
  ENGINE_TYPE(LiftNpcAgent)
 public:
  /// The machine the bot works towards; null when no machine is left for it.
  Framework::Tasks::Task* CurrentTask() const { return m_CurrentTask.Get(); }
  /// Set once the bot is back at its start point while the elevator waits to close; never cleared.
  bool ArrivedToFinish() const { return m_ArrivedToFinish; }
  const FloatMinMax& WanderDistance() const { return m_WanderDistance; }
  const FloatMinMax& PauseDuration() const { return m_PauseDuration; }
  const FloatMinMax& MiniGameFrequency() const { return m_MiniGameFrequency; }
  float MiniGameFailChance() const { return m_MiniGameFailChance; }
  TaskAI* GetTaskAI() const { return m_TaskAI.Get(); }
  RunAwayAI* GetRunAwayAI() const { return m_RunAwayAI.Get(); }
  Framework::Lift::LiftMap* Map() const { return m_Map.Get(); }
  /// Simulated mini-games played and failed, and machines this bot's work completed, this match.
  int MiniGamesPlayed() const { return m_MiniGamesPlayed; }
  int MiniGamesFailed() const { return m_MiniGamesFailed; }
  int MachinesCompleted() const { return m_MachinesCompleted; }
  /// TaskAI's work finished the machine.
  void CountMachineCompleted() { ++m_MachinesCompleted; }

  /// The bot reached its machine: a work stint of one m_TaskTime draw starts.
  void OnArrivedToTask();
  /// The machine is complete: another one, never the previous one.
  void OnTaskAICompleted();
  /// A simulated mini-game at the machine; a failure calls the nearest enemy onto the bot.
  void OnMiniGame();
  /// An enemy hunts the bot: it flees to the elevator (unless the bot is switched off).
  void OnEnemyStartFollowing();
  void OnEnemyStopFollowing() {}
  void OnArrivedToFinish() { m_ArrivedToFinish = true; }

  void Awake() override;
  void OnMatchStarted() override;
  void Initialize() override;

  // ---- Set in the editor ----
  /// How long a stint at a machine lasts before the next random choice. [Units: s]
  FloatMinMax m_TaskTime{5, 10};
  /// Seconds between simulated mini-games while working. [Units: s]
  FloatMinMax m_MiniGameFrequency{3, 6};
  /// Chance that a simulated mini-game fails. [Limit: 0..1]
  float m_MiniGameFailChance = 0.25f;
  /// Radius range of the wander points around the elevator's bot waiting point. [Units: m]
  FloatMinMax m_WanderDistance{1, 3};
  /// Pause at each wander point. [Units: s]
  FloatMinMax m_PauseDuration{0.1f, 1};

 private:
  /// A uniformly random machine of the map that is not done, not the current one and not the last.
  Framework::Tasks::Task* GetRandomTask() const;

  Engine::Ref<Framework::Tasks::Task> m_CurrentTask;
  bool m_ArrivedToFinish = false;
  Engine::Ref<Framework::Lift::LiftMap> m_Map;
  Engine::Ref<TaskAI> m_TaskAI;
  Engine::Ref<RunAwayAI> m_RunAwayAI;
  Engine::Ref<Framework::Tasks::Task> m_LastTask;
  Engine::Ref<Framework::Lift::LiftMode> m_LiftMode;
  int m_MiniGamesPlayed = 0;
  int m_MiniGamesFailed = 0;
  int m_MachinesCompleted = 0;
};

}  // namespace Framework::AI
