#pragma once
// Plays the game by itself for headless runs: presses the menu's Start button, lets each floor run to
// its outcome, waits for the finish window's reward to land in the wallet, then presses Next after a
// win, Restart after a loss and Close after the last floor. It hands one report entry per floor to
// onFloorReported as the floor ends (AutoplayReport writes them to the report file).
// House ads are closed as soon as their button allows.
//
// A scripted session (m_QteByKey, m_SwitchCamera: the keyboard's part of a person at the window) adds
// to each floor the mini-games won by the "QTE" key, the camera's perspective changes and the view it
// ended in; with m_SwitchScreenshot it also captures the screen a second after the camera switch.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/GameFinish.h"

namespace Framework::Tasks {
class MiniGame;
class Task;
}

namespace Lift {

class Autopilot;

struct FloorReport {
  int floor = 0;
  std::string map;
  std::string outcome;  // "Win" or "Lose"
  std::string cause;    // "countdown", "death", "elevator_closed", "elevator_entered"
  double gameSeconds = 0;
  int machinesCompleted = 0;
  int machinesTotal = 0;
  int coinsBefore = 0;
  int coinsAfter = 0;
  int minigamesWon = 0;
  int minigamesFailed = 0;
  // The enemies: chases they began (of anyone), blows of their hit volumes that hurt the player, and
  // their hits swung at a bot they caught (the hit volume hurts only the player).
  int enemyChases = 0;
  int playerHits = 0;
  int botHits = 0;
  // The bots: machines their work completed, and their simulated mini-games that failed.
  int machinesByBots = 0;
  int botMinigamesFailed = 0;
  // Game seconds from the match's start at which each machine was completed, in order.
  std::vector<double> machineTimes;
  // Scripted sessions only.
  int minigamesWonByKey = 0;
  int cameraSwitches = 0;
  std::string cameraView;  // "FirstPerson" or "ThirdPerson" at the floor's end
};

class AutoplayDriver : public Engine::Component {
  ENGINE_TYPE(AutoplayDriver)
 public:
  /// How many floors to play before closing the finish window and stopping.
  int m_Floors = 1;
  /// The autopilot's chance of a well-timed mini-game press (--autopilot-skill). [Limit: 0..1]
  float m_AutopilotSkill = 1;
  /// The autopilot presses the "QTE" button for mini-games (--autopilot-qte-key).
  bool m_QteByKey = false;
  /// The autopilot presses "SwitchCamera" once its first machine is done (--autopilot-switch-camera).
  bool m_SwitchCamera = false;
  /// With m_SwitchCamera: a PNG of the screen one second of game time after the switch (empty: none).
  std::string m_SwitchScreenshot;
  /// Called once when the last floor has been closed.
  std::function<void()> onFinished;
  /// Called with each floor's report entry (FloorJson) as the floor ends; the driver keeps none of them.
  std::function<void(const nlohmann::json& floor)> onFloorReported;

  /// Floors finished so far.
  int FloorsReported() const { return m_FloorsReported; }
  /// True when the run could not go on (a missing button, a floor that never ended).
  bool Failed() const { return m_Failed; }
  /// Whether the report carries the scripted session's fields.
  bool IsScripted() const { return m_QteByKey || m_SwitchCamera; }
  /// One floor's entry of the report file.
  nlohmann::json FloorJson(const FloorReport& floor) const;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Phase { Menu, Loading, Playing, Finished, Done };
  void OnMatchStarted();
  void OnGameFinished(Framework::GameFinish finish);
  void OnMiniGameCompleted(Framework::Tasks::MiniGame* miniGame, bool isSuccess);
  void OnTaskCompleted(Framework::Tasks::Task* task);
  void OnPlayerDamage(int amount, Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer);
  void WatchPlayer(Engine::SceneObject* player);
  std::string LoseCause() const;
  void PressFinishButton();
  void Fail();
  void WatchSwitchScreenshot();

  Phase m_Phase = Phase::Menu;
  bool m_Failed = false;
  int m_FramesInPhase = 0;
  float m_PhaseStartTime = 0;
  float m_MatchStartTime = 0;
  int m_ExpectedCoins = 0;
  FloorReport m_Current;
  float m_SwitchSeenAt = -1;
  // Unscaled time a house ad was last on screen (-1: never), and the pause after it.
  float m_AdSeenAt = -1;
  static constexpr float kAfterAdSeconds = 0.5f;  // game time the autopilot's camera switch was seen (-1: not yet)
  bool m_SwitchShotTaken = false;
  // Drives the player from a match's start to its end.
  Engine::Ref<Autopilot> m_Autopilot;
  // The floor's machines, found once when the match starts (they are placed while the map loads).
  std::vector<Engine::Ref<Framework::Tasks::Task>> m_Tasks;
  Engine::Ref<Engine::SceneObject> m_WatchedPlayer;  // whose "OnCharacterDamage" counts the enemies' blows
  int m_FloorsReported = 0;
  bool m_LastFloorWon = false;
};

}  // namespace Lift
