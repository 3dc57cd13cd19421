#include "app/AutoplayDriver.h"

#include "ai/LiftNpcAgent.h"
#include "ai/NpcEnemyAgent.h"
#include "app/Autopilot.h"
#include "character/NpcCharacter.h"
#include "framework/GameMatch.h"
#include "character/Health.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "framework/Coins.h"
#include "framework/FrameworkManager.h"
#include "framework/MapData.h"
#include "framework/MapManager.h"
#include "lift/LiftGameData.h"
#include "lift/LiftMapData.h"
#include "lift/LiftMode.h"
#include "lift/LiftObject.h"
#include "lift/MiniGame.h"
#include "lift/Task.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"
#include "ui/UIFinishWindow.h"
#include "engine/platform/HouseAdView.h"
#include "ui/UIStartButton.h"

namespace Lift {
namespace {

// Seconds of game time the finish window's reward may take to land before the driver goes on anyway.
constexpr float kRewardTimeout = 15.0f;
// A floor that has not finished after this long is stuck: the driver gives up on the run.
constexpr float kFloorTimeout = 600.0f;

// Null both when the menu object is absent and when it carries no Button; the caller treats the
// two alike and fails the run.
Engine::Button* StartButton() {
  auto* start = Engine::FindObjectOfType<Framework::UI::UIStartButton>();
  return start ? start->GetComponent<Engine::Button>() : nullptr;
}

}  // namespace

void AutoplayDriver::Awake() {
  using Toolkit::EventHandler;
  EventHandler::Subscribe(Toolkit::Events::OnMatchStarted, this, &AutoplayDriver::OnMatchStarted);
  EventHandler::Subscribe(Toolkit::Events::OnGameFinished, this, &AutoplayDriver::OnGameFinished);
  EventHandler::Subscribe(Toolkit::Events::OnMiniGameCompleted, this, &AutoplayDriver::OnMiniGameCompleted);
  EventHandler::Subscribe(Toolkit::Events::OnTaskCompleted, this, &AutoplayDriver::OnTaskCompleted);
}

void AutoplayDriver::OnDestroy() {
  using Toolkit::EventHandler;
  WatchPlayer(nullptr);
  EventHandler::Unsubscribe(Toolkit::Events::OnMatchStarted, this, &AutoplayDriver::OnMatchStarted);
  EventHandler::Unsubscribe(Toolkit::Events::OnGameFinished, this, &AutoplayDriver::OnGameFinished);
  EventHandler::Unsubscribe(Toolkit::Events::OnMiniGameCompleted, this, &AutoplayDriver::OnMiniGameCompleted);
  EventHandler::Unsubscribe(Toolkit::Events::OnTaskCompleted, this, &AutoplayDriver::OnTaskCompleted);
}

void AutoplayDriver::Update() {
  ++m_FramesInPhase;
  // A house ad covers the screen: it is closed as soon as it lets itself be, as a person would, and
  // the menu and the finish window are pressed only a moment after it has gone (by then the next ad
  // has loaded, as it would have for a person's slower hand).
  if (Engine::HouseAdView* ad = Engine::HouseAdView::Current()) {
    ad->Close();
    m_AdSeenAt = Engine::Time::unscaledTime();
  }
  if ((m_Phase == Phase::Menu || m_Phase == Phase::Finished) && m_AdSeenAt >= 0 &&
      Engine::Time::unscaledTime() - m_AdSeenAt < kAfterAdSeconds)
    return;
  switch (m_Phase) {
    case Phase::Menu:
      // Give the menu a frame to show itself, then press Start as a player would.
      if (m_FramesInPhase == 2) {
        if (Engine::Button* b = StartButton()) {
          m_Current = FloorReport{};
          m_Current.floor = Framework::Lift::LiftGameData::SavedFloor();
          m_Current.coinsBefore = Framework::Coins::Value();
          m_Phase = Phase::Loading;
          m_PhaseStartTime = Engine::Time::time();
          b->Click();
        } else {
          Engine::Log::Error("Autoplay: the menu has no start button");
          Fail();
        }
      }
      break;
    case Phase::Loading:
    case Phase::Playing:
      WatchSwitchScreenshot();
      if (Engine::Time::time() - m_PhaseStartTime > kFloorTimeout) {
        Engine::Log::Error("Autoplay: floor {} did not finish within {} s", m_Current.floor, kFloorTimeout);
        Fail();
      }
      break;
    case Phase::Finished: {
      // The reward flies into the wallet coin by coin; press the button once it has all landed.
      bool landed = Framework::Coins::Value() >= m_ExpectedCoins;
      if (landed || Engine::Time::time() - m_PhaseStartTime > kRewardTimeout) {
        if (!landed) Engine::Log::Warning("Autoplay: the reward did not land within {} s", kRewardTimeout);
        m_Current.coinsAfter = Framework::Coins::Value();
        ++m_FloorsReported;
        m_LastFloorWon = m_Current.outcome == "Win";
        if (onFloorReported) onFloorReported(FloorJson(m_Current));
        Engine::Log::Info(
            "Autoplay: floor {} on {}: {} ({}) after {:.1f} s, machines {}/{}, coins {} -> {}, enemy chases {}, "
            "player hits {}, bot hits {}, machines by bots {}, bot mini-games failed {}",
            m_Current.floor, m_Current.map, m_Current.outcome, m_Current.cause, m_Current.gameSeconds,
            m_Current.machinesCompleted, m_Current.machinesTotal, m_Current.coinsBefore, m_Current.coinsAfter,
            m_Current.enemyChases, m_Current.playerHits, m_Current.botHits, m_Current.machinesByBots,
            m_Current.botMinigamesFailed);
        if (IsScripted())
          Engine::Log::Info("Autoplay: floor {}: mini-games won by the QTE key {}, camera switches {}, view {}",
                            m_Current.floor, m_Current.minigamesWonByKey, m_Current.cameraSwitches, m_Current.cameraView);
        PressFinishButton();
      }
      break;
    }
    case Phase::Done:
      break;
  }
}

void AutoplayDriver::OnMatchStarted() {
  if (m_Phase != Phase::Loading) return;
  m_Phase = Phase::Playing;
  m_FramesInPhase = 0;
  m_PhaseStartTime = m_MatchStartTime = Engine::Time::time();
  m_Tasks.clear();
  for (auto* task : Engine::FindObjectsOfType<Framework::Tasks::Task>()) m_Tasks.emplace_back(task);
  if (!m_Autopilot) {
    m_Autopilot = gameObject()->AddComponent<Autopilot>();
    m_Autopilot->m_Skill = m_AutopilotSkill;
    m_Autopilot->m_QteByKey = m_QteByKey;
    m_Autopilot->m_SwitchCamera = m_SwitchCamera;
  }
  auto* maps = Framework::Maps::MapManager::Instance();
  if (maps && maps->CurrentMapData()) {
    m_Current.map = maps->CurrentMapData()->SceneName();
    if (auto* lift = dynamic_cast<Framework::Lift::LiftMapData*>(maps->CurrentMapData()))
      m_Current.machinesTotal = lift->TaskCount();
  }
  auto* player = Controller::Character::PlayerCharacter::Local();
  WatchPlayer(player ? player->gameObject() : nullptr);
  Engine::Log::Info("Autoplay: floor {} on {} started", m_Current.floor, m_Current.map);
}

void AutoplayDriver::WatchPlayer(Engine::SceneObject* player) {
  using Toolkit::EventHandler;
  if (Engine::SceneObject* previous = m_WatchedPlayer.Get())
    EventHandler::Unsubscribe(previous, Toolkit::CharacterEvents::OnCharacterDamage, this, &AutoplayDriver::OnPlayerDamage);
  m_WatchedPlayer = player;
  if (player) EventHandler::Subscribe(player, Toolkit::CharacterEvents::OnCharacterDamage, this, &AutoplayDriver::OnPlayerDamage);
}

void AutoplayDriver::OnPlayerDamage(int, Engine::Vector3, Engine::Vector3, Engine::SceneObject* killer) {
  // A fatal blow ends the game before its damage is announced: the floor's report is still open then
  // (Finished), until the finish window is left.
  const bool floorOpen = m_Phase == Phase::Playing || m_Phase == Phase::Finished;
  if (floorOpen && killer && killer->GetComponent<Controller::AI::NpcEnemyAgent>()) ++m_Current.playerHits;
}

void AutoplayDriver::OnGameFinished(Framework::GameFinish finish) {
  if (m_Phase != Phase::Playing) return;
  m_Current.outcome = finish == Framework::GameFinish::Win ? "Win" : "Lose";
  m_Current.cause = finish == Framework::GameFinish::Win ? "elevator_entered" : LoseCause();
  m_Current.gameSeconds = Engine::Time::time() - m_MatchStartTime;
  if (Autopilot* autopilot = m_Autopilot.Get()) {
    m_Current.minigamesWon = autopilot->minigamesWon();
    m_Current.minigamesFailed = autopilot->minigamesFailed();
    m_Current.minigamesWonByKey = autopilot->minigamesWonByKey();
    m_Current.cameraSwitches = autopilot->cameraSwitches();
    m_Current.cameraView = autopilot->IsFirstPerson() ? "FirstPerson" : "ThirdPerson";
    Engine::Destroy(autopilot);
  }
  if (auto* mode = Framework::Lift::LiftMode::Current()) {
    m_Current.machinesCompleted = mode->CompletedTasks();
    for (const auto& ref : mode->Enemies())
      if (const Controller::AI::NpcEnemyAgent* enemy = ref.Get()) {
        m_Current.enemyChases += enemy->ChaseCount();
        m_Current.botHits += enemy->BotHitCount();
      }
  }
  for (const auto* bot : Engine::FindObjectsOfType<Framework::AI::LiftNpcAgent>(true)) {
    m_Current.machinesByBots += bot->MachinesCompleted();
    m_Current.botMinigamesFailed += bot->MiniGamesFailed();
  }
  int reward = 0;
  if (auto* window = Engine::FindObjectOfType<Framework::UI::UIFinishWindow>(true)) reward = window->RewardFor(finish);
  m_ExpectedCoins = Framework::Coins::SaturatingSum(Framework::Coins::Value(), reward);
  m_Phase = Phase::Finished;
  m_FramesInPhase = 0;
  m_PhaseStartTime = Engine::Time::time();
}

// Relies on the event arriving while the machine still counts as being worked at. The check for a
// null player matters: without it, a machine with no interacting character would match a missing
// player.
void AutoplayDriver::OnMiniGameCompleted(Framework::Tasks::MiniGame* miniGame, bool isSuccess) {
  if (m_Phase != Phase::Playing || !miniGame) return;
  // Count only the player's mini-games: the one of the machine the player works at.
  auto* player = Controller::Character::PlayerCharacter::Local();
  bool players = false;
  for (const auto& ref : m_Tasks)
    if (Framework::Tasks::Task* task = ref.Get())
      players = players || (task->IsInteracting() && task->InteractingCharacter() == player && player);
  if (!players) return;
  if (isSuccess) ++m_Current.minigamesWon;
  else ++m_Current.minigamesFailed;
}

void AutoplayDriver::OnTaskCompleted(Framework::Tasks::Task*) {
  if (m_Phase != Phase::Playing) return;
  m_Current.machineTimes.push_back(Engine::Time::time() - m_MatchStartTime);
}

// Takes at most one screenshot per run. HasSwitchedCamera tells that the button was tapped, not
// that the view has changed, so a second of game time is left in between: first seen at 40.0, the
// shot is due from 41.0 on.
void AutoplayDriver::WatchSwitchScreenshot() {
  if (m_SwitchScreenshot.empty() || m_SwitchShotTaken) return;
  Autopilot* autopilot = m_Autopilot.Get();
  if (!autopilot || !autopilot->HasSwitchedCamera()) return;
  const float now = Engine::Time::time();
  if (m_SwitchSeenAt < 0) m_SwitchSeenAt = now;
  if (now - m_SwitchSeenAt < 1.0f) return;
  // Set before the capture, so a failed one is not tried again every frame.
  m_SwitchShotTaken = true;
  if (Engine::Screenshot::Capture(m_SwitchScreenshot))
    Engine::Log::Info("Autoplay: screenshot after the camera switch ({} view) queued to {}",
                      autopilot->IsFirstPerson() ? "first-person" : "third-person", m_SwitchScreenshot);
}

// Leaves m_Current out of m_Reports, so a floor that timed out is missing from the report. Done is
// never left again, which keeps onFinished to a single call.
void AutoplayDriver::Fail() {
  m_Failed = true;
  m_Phase = Phase::Done;
  if (onFinished) onFinished();
}

// The order decides when several causes hold: a dead player counts as "death" even if the elevator
// has closed too. "countdown" is what remains, not something checked. It has to be asked at the
// finish, while the player and elevator still show how the match ended.
std::string AutoplayDriver::LoseCause() const {
  auto* player = Controller::Character::PlayerCharacter::Local();
  if (player && player->Health() && !player->Health()->IsAlive()) return "death";
  auto* lift = Engine::FindObjectOfType<Framework::Lift::LiftObject>();
  if (lift && lift->State() == Framework::Lift::LiftState::Closed) return "elevator_closed";
  return "countdown";
}

void AutoplayDriver::PressFinishButton() {
  auto* window = Engine::FindObjectOfType<Framework::UI::UIFinishWindow>(true);
  bool last = m_FloorsReported >= m_Floors;
  Engine::Button* button = nullptr;
  if (window) {
    if (last) button = window->m_CloseButton.Get();
    else if (m_LastFloorWon) button = window->m_NextButton.Get();
    else button = window->m_RestartButton.Get();
  }
  if (!button) {
    Engine::Log::Error("Autoplay: the finish window or its buttons are missing");
    Fail();
    return;
  }
  // The next floor starts with the wallet as it is now.
  m_Current = FloorReport{};
  m_Current.coinsBefore = Framework::Coins::Value();
  // Next raises the floor before the next match starts; read it when that match starts.
  button->Click();
  m_Current.floor = Framework::Lift::LiftGameData::SavedFloor();
  m_FramesInPhase = 0;
  m_PhaseStartTime = Engine::Time::time();
  if (last) {
    m_Phase = Phase::Done;
    if (onFinished) onFinished();
  } else {
    m_Phase = Phase::Loading;  // until the next match has started
  }
}

nlohmann::json AutoplayDriver::FloorJson(const FloorReport& f) const {
  nlohmann::json floor = {{"floor", f.floor},
                          {"map", f.map},
                          {"outcome", f.outcome},
                          {"cause", f.cause},
                          {"game_seconds", std::round(f.gameSeconds * 100.0) / 100.0},
                          {"machines_completed", f.machinesCompleted},
                          {"machines_total", f.machinesTotal},
                          {"coins_before", f.coinsBefore},
                          {"coins_after", f.coinsAfter},
                          {"minigames_won", f.minigamesWon},
                          {"minigames_failed", f.minigamesFailed},
                          {"enemy_chases", f.enemyChases},
                          {"player_hits", f.playerHits},
                          {"bot_hits", f.botHits},
                          {"machines_by_bots", f.machinesByBots},
                          {"bot_minigames_failed", f.botMinigamesFailed}};
  nlohmann::json times = nlohmann::json::array();
  for (double t : f.machineTimes) times.push_back(std::round(t * 100.0) / 100.0);
  floor["machine_times"] = std::move(times);
  if (IsScripted()) {
    floor["minigames_won_by_key"] = f.minigamesWonByKey;
    floor["camera_switches"] = f.cameraSwitches;
    floor["camera_view"] = f.cameraView;
  }
  return floor;
}

}  // namespace Lift
