#pragma once
// Plays a floor as the local player, for headless runs (--autoplay): it feeds a ScriptedInputSource
// the inputs a person has — the "Horizontal" and "Vertical" axes, mouse motion for the look, the
// "Sprint", "Interact" and "Jump" buttons and taps on the mini-game's on-screen button — and nothing
// else.
//
//  - Machines: it plans a path over the navmesh to the nearest unfinished machine, steers along its
//    corners and stands in the machine's trigger volume until the interact ability takes up the work.
//  - Mini-games: each quick-time event is played once with a chance of m_Skill of pressing while the
//    marker is over the zone, else at a moment it is not (drawn from Engine::Random, so the seed
//    fixes every outcome).
//  - Elevator: once it waits to close, it walks in (stepping out first if it stood inside already,
//    since only an entry counts).
//
// Scripted sessions (off by default; they play the keyboard's part of a person at the window):
//  - m_QteByKey: each mini-game press is the "QTE" button (Space/E on a keyboard) instead of a tap on
//    the panel's button; the rounds so won are counted apart.
//  - m_SwitchCamera: once the first machine it worked at is done, it presses "SwitchCamera" (V) once;
//    the view changes it sees ("OnPerspectiveChanged" on the player) are counted whoever made them.
//
// The autoplay driver adds one when a match starts and removes it when the match ends; the counters
// feed the floor report.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class ScriptedInputSource;
}
namespace Controller::Character {
class CharacterLocomotion;
class PlayerCharacter;
}
namespace Framework::Tasks {
class MiniGame;
class QteMiniGame;
class Task;
}  // namespace Framework::Tasks
namespace Framework::Lift {
class LiftObject;
}

namespace Lift {

class Autopilot : public Engine::Component {
  ENGINE_TYPE(Autopilot)
 public:
  /// What the autopilot is doing.
  enum class Goal {
    Idle,       ///< nothing to do (no player, dead, or every machine done before the elevator waits)
    Machine,    ///< walking to a machine
    Work,       ///< working at a machine, playing its mini-games
    Lift,       ///< walking into the waiting elevator
    LeaveLift,  ///< stepping out of the elevator to enter it again
  };

  /// Chance of a well-timed mini-game press. [Limit: 0..1]
  float m_Skill = 1;
  /// Presses the "QTE" button for a mini-game instead of tapping its on-screen button.
  bool m_QteByKey = false;
  /// Presses "SwitchCamera" once, when the first machine it worked at is completed.
  bool m_SwitchCamera = false;

  /// Mini-games of the player's work that ended as won / lost while this autopilot ran.
  int minigamesWon() const { return m_MinigamesWon; }
  int minigamesFailed() const { return m_MinigamesFailed; }
  /// Of minigamesWon, the rounds won by a press of the "QTE" button.
  int minigamesWonByKey() const { return m_MinigamesWonByKey; }
  /// Times the camera's perspective changed while it ran, and whether it shows first person now.
  int cameraSwitches() const { return m_CameraSwitches; }
  bool IsFirstPerson() const { return m_FirstPerson; }
  /// Whether it has pressed "SwitchCamera" (m_SwitchCamera).
  bool HasSwitchedCamera() const { return m_SwitchedCamera; }
  Goal CurrentGoal() const { return m_Goal; }
  /// The machine it walks to or works at (null when none).
  Framework::Tasks::Task* TargetTask() const { return m_TargetTask.Get(); }
  /// The input it feeds (installed in Engine::Input while it exists).
  const std::shared_ptr<Engine::ScriptedInputSource>& Pad() const { return m_Pad; }

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct QteRound {
    Engine::Ref<Framework::Tasks::QteMiniGame> game;
    bool skilled = true;
    float pressAt = 0;  // unskilled: the marker value from which it presses outside the zone
    bool byKey = false;      // the press of this round was the "QTE" button
    bool keyTapped = false;  // it tapped the key last frame (taps go every other frame)
  };

  void OnMiniGameCompleted(Framework::Tasks::MiniGame* miniGame, bool isSuccess);
  void OnCanInteract(bool canInteract);
  void OnPerspectiveChanged(bool firstPerson);
  void OnTaskCompleted(Framework::Tasks::Task* task);
  void Attach(Controller::Character::PlayerCharacter* player);

  Goal ChooseGoal(Controller::Character::PlayerCharacter* player);
  Framework::Tasks::Task* NearestOpenTask(const Engine::Vector3& from) const;
  /// Where to stand in the elevator (its trigger volume's centre at floor height) and its volume.
  bool LiftVolume(Engine::Vector3& centre, Engine::Vector3& extents) const;
  bool InsideLift(const Engine::Vector3& position) const;
  Engine::Vector3 OutsideLiftPoint(const Engine::Vector3& position) const;

  /// Follows the path to `target` (re-planned now and then) by stick and look input.
  void SteerTowards(Controller::Character::PlayerCharacter* player, const Engine::Vector3& target, float arriveRadius);
  void Plan(const Engine::Vector3& from, const Engine::Vector3& target);
  /// Length of the rest of the path from `position`. [Units: m]
  float PathRemaining(const Engine::Vector3& position) const;
  void Stop();
  void PlayMiniGame();
  Framework::Tasks::QteMiniGame* ActiveQte();

  std::shared_ptr<Engine::ScriptedInputSource> m_Pad;
  Engine::Ref<Controller::Character::PlayerCharacter> m_Player;
  Engine::Ref<Controller::Character::CharacterLocomotion> m_Motor;  // the player's, found on Attach
  Goal m_Goal = Goal::Idle;
  Engine::Ref<Framework::Tasks::Task> m_TargetTask;
  bool m_CanInteract = false;
  bool m_InteractTapped = false;

  // The path being followed.
  std::vector<Engine::Vector3> m_Corners;
  std::vector<bool> m_LinkStarts;
  size_t m_Corner = 0;
  Engine::Vector3 m_PlannedTarget{0, 0, 0};
  float m_PlannedAt = -1000;
  bool m_WarnedNoPath = false;

  // Progress watch: a walk that stops getting closer is re-planned, then tried with a jump, then by
  // stepping back from the goal and approaching again.
  float m_BestDistance = 0;
  float m_BestDistanceAt = 0;
  int m_StuckCount = 0;
  float m_BackOffUntil = -1;
  Engine::Vector3 m_BackOffPoint{0, 0, 0};
  float m_InsideLiftSince = -1;
  float m_TurnSign = 1;  // the way it last turned toward the path (+1 or -1)  // game time it has stood in the waiting elevator's volume (-1: outside)

  // Mini-games.
  std::vector<Engine::Ref<Framework::Tasks::QteMiniGame>> m_QteGames;
  float m_QteSearchedAt = -1000;
  QteRound m_Round;
  int m_MinigamesWon = 0;
  int m_MinigamesFailed = 0;
  int m_MinigamesWonByKey = 0;

  // The camera.
  int m_CameraSwitches = 0;
  bool m_FirstPerson = false;
  bool m_SwitchedCamera = false;
  bool m_SwitchCameraDue = false;
  Engine::Ref<Framework::Tasks::Task> m_WorkedAt;  // the first machine it worked at
};

}  // namespace Lift
