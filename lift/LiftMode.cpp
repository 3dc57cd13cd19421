#include "lift/LiftMode.h"

#include "ai/NpcEnemyAgent.h"
#include "camera/CameraController.h"
#include "character/AnimatorMonitor.h"
#include "camera/Ragdoll.h"
#include "character/CharacterMotorHooks.h"
#include "character/CharacterSkin.h"
#include "character/CharacterSkinHandler.h"
#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "framework/FrameworkManager.h"
#include "framework/GameComponents.h"
#include "framework/GameMatch.h"
#include "framework/MapManager.h"
#include "framework/SpawnPoint.h"
#include "lift/LiftMap.h"
#include "lift/LiftMapData.h"
#include "lift/MiniGame.h"
#include "lift/Task.h"
#include "lift/UITimer.h"
#include "lift/Waypoint.h"
#include "toolkit/EventHandler.h"

namespace Framework::Lift {

using Controller::AI::NpcEnemyAgent;
using Controller::Character::BaseCharacter;
using Controller::Character::NpcCharacter;
using Controller::Character::PlayerCharacter;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;
using Toolkit::Events;

LiftMode* LiftMode::Current() {
  auto* manager = Framework::FrameworkManager::Instance();
  GameMatch* match = manager ? manager->CurrentMatch() : nullptr;
  // Must start as null: it is what gets returned when there is no match, and its type tells
  // TryGetMode which mode is wanted.
  LiftMode* mode = nullptr;
  if (match) match->TryGetMode(mode);
  return mode;
}

void LiftMode::Awake() {
  FrameworkMode::Awake();
  m_EnemySkins = Engine::Resources::LoadAll<Engine::Template>("Enemies");
  EventHandler::Subscribe(Events::OnMiniGameCompleted, this, &LiftMode::OnPlayerCompleteMiniGame);
}

void LiftMode::OnDestroy() {
  FrameworkMode::OnDestroy();
  // The delegate is rebuilt from the same object and method that were added at match start.
  // OnGameEnd may already have removed it, so this can run with nothing left to remove.
  if (m_Timer) m_Timer->OnEnd.Remove(Engine::Delegate<void()>(this, &LiftMode::OnTimerCompleted));
  EventHandler::Unsubscribe(Events::OnMiniGameCompleted, this, &LiftMode::OnPlayerCompleteMiniGame);
  // Uses the remembered object rather than PlayerCharacter::Local(), so the call matches the
  // subscription made at match start.
  if (m_WatchedPlayer)
    EventHandler::Unsubscribe(m_WatchedPlayer.Get(), CharacterEvents::OnCharacterDeath, this, &LiftMode::OnPlayerDeath);
}

void LiftMode::OnMatchStarted() {
  auto* mapManager = Framework::Maps::MapManager::Instance();
  // Both lookups give null when the manager is missing or the type differs. Without map data no
  // enemies are created and OnTaskCompleted never announces that all machines are done.
  m_Map = mapManager ? dynamic_cast<LiftMap*>(mapManager->CurrentMap()) : nullptr;
  m_MapData = mapManager ? std::dynamic_pointer_cast<LiftMapData>(mapManager->CurrentMapDataPtr()) : nullptr;

  if (m_Timer) {
    // The handler is added before the timer starts, so even an immediate end is heard.
    m_Timer->OnEnd.Add(Engine::Delegate<void()>(this, &LiftMode::OnTimerCompleted));
    m_Timer->StartTimer(m_MatchTime);
  } else {
    Engine::Log::Error("LiftMode '{}': no match countdown (m_Timer); the floor has no time limit", name());
  }

  SpawnEnemies();

  if (PlayerCharacter* player = PlayerCharacter::Local()) {
    m_WatchedPlayer = player->gameObject();
    // Subscribed on the player's own object, so this handler is tied to that one character and not
    // to deaths in general.
    EventHandler::Subscribe(m_WatchedPlayer.Get(), CharacterEvents::OnCharacterDeath, this, &LiftMode::OnPlayerDeath);
  }
}

void LiftMode::SpawnEnemies() {
  const int enemyCount = m_MapData ? m_MapData->EnemyCount() : 0;
  if (enemyCount <= 0) return;
  std::vector<Engine::Ref<Framework::EnemySpawnPoint>> points;
  if (m_Map) points = m_Map->EnemySpawnPoints();
  if (static_cast<int>(points.size()) < enemyCount) {
    Engine::Log::Error("Enemy spawn points ({0}) < enemy count ({1})", points.size(), enemyCount);
    return;
  }
  if (!m_EnemyPrefab) {
    Engine::Log::Error("LiftMode '{}': no enemy template (m_EnemyPrefab); the floor has no enemies", name());
    return;
  }
  if (m_EnemySkins.empty()) Engine::Log::Error("LiftMode '{}': no enemy skins under \"Enemies\"", name());

  std::vector<std::shared_ptr<Engine::Template>> skins = m_EnemySkins;
  for (int i = 0; i < enemyCount; ++i) {
    Engine::Transform* point = points[static_cast<size_t>(i)]->transform();
    const Engine::Vector3 position = Framework::SpawnPoint::DropToGround(point->position());
    const Engine::Quaternion rotation = point->rotation();
    NpcEnemyAgent* agent = Engine::Instantiate<NpcEnemyAgent>(m_EnemyPrefab, position, rotation);
    NpcCharacter* enemy = agent ? agent->Character() : nullptr;
    if (!enemy) {
      Engine::Log::Error("LiftMode '{}': the enemy template '{}' has no NpcEnemyAgent and NpcCharacter on its root",
                         name(), m_EnemyPrefab->file());
      if (agent) Engine::Destroy(agent->gameObject());
      return;
    }
    Controller::Character::RotateMotor(enemy, Engine::EulerAngles(rotation).y);
    enemy->Initialize(-1);
    agent->SetWaypoints(m_Map->EnemyWaypoints());

    if (!skins.empty()) {
      const int pick = Engine::Random::Range(0, static_cast<int>(skins.size()));
      std::shared_ptr<Engine::Template> skin = skins[static_cast<size_t>(pick)];
      skins.erase(skins.begin() + pick);
      if (skins.empty()) skins = m_EnemySkins;
      WearEnemySkin(enemy, *skin);
    }
    m_Enemies.emplace_back(agent);
  }
}

void LiftMode::WearEnemySkin(NpcCharacter* enemy, const Engine::Template& skin) const {
  Engine::SceneObject* model = skin.Instantiate();
  if (!model) return;
  auto* characterSkin = model->GetComponent<Controller::Character::CharacterSkin>();
  auto* handler = enemy->GetComponent<Controller::Character::CharacterSkinHandler>();
  if (characterSkin && handler) {
    handler->SetSkin(characterSkin);
    return;
  }
  // A skin without a CharacterSkin, or an enemy without a skin handler, still shows: the model goes
  // under the character at its origin.
  Engine::Log::Error("LiftMode '{}': the enemy skin '{}' {}", name(), skin.file(),
                     characterSkin ? "goes to an enemy without a CharacterSkinHandler" : "has no CharacterSkin on its root");
  model->transform()->SetParent(enemy->transform(), false);
  model->transform()->SetLocalPosition(Engine::Vec3::zero);
  model->transform()->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
  if (auto* monitor = enemy->AnimatorMonitor()) monitor->Rebuild();
}

// The count goes up before the event, so listeners reading CompletedTasks() see the new value.
// With TaskCount 2, the first call stops after OnTaskCompleted (1 < 2) and the second also raises
// OnAllTasksCompleted.
void LiftMode::OnTaskCompleted(Framework::Tasks::Task* task) {
  ++m_CompletedTasks;
  EventHandler::Execute<Framework::Tasks::Task*>(Events::OnTaskCompleted, task);
  if (m_MapData && m_CompletedTasks >= m_MapData->TaskCount()) {
    // The match countdown is stopped before the event goes out, because LiftObject answers that
    // event by starting its own departure delay.
    if (m_Timer) m_Timer->StopTimer();
    if (m_TimerParent) m_TimerParent->gameObject()->SetActive(false);
    EventHandler::Execute(Events::OnAllTasksCompleted);
  }
}

NpcEnemyAgent* LiftMode::NearestEnemy(const BaseCharacter* character) const {
  if (!character) return nullptr;
  const Engine::Vector3 from = character->transform()->position();
  NpcEnemyAgent* nearest = nullptr;
  float best = 0;
  for (const auto& ref : m_Enemies) {
    NpcEnemyAgent* enemy = ref.Get();
    if (!enemy) continue;
    const float d = Engine::Magnitude(enemy->transform()->position() - from);
    if (!nearest || d < best) {
      nearest = enemy;
      best = d;
    }
  }
  return nearest;
}

void LiftMode::OnCharacterFailMiniGame(BaseCharacter* character) {
  if (NpcEnemyAgent* enemy = NearestEnemy(character)) enemy->SetTarget(character);
}

void LiftMode::OnPlayerCompleteMiniGame(Framework::Tasks::MiniGame*, bool isSuccess) {
  if (!isSuccess) OnCharacterFailMiniGame(PlayerCharacter::Local());
}

void LiftMode::OnTimerCompleted() {
  if (!IsFinished()) OnGameEnd(GameFinish::Lose);
}

// A death counts only while the match is active and undecided. The camera is optional: without one
// the loss is still reported.
void LiftMode::OnPlayerDeath(Engine::Vector3, Engine::Vector3, Engine::SceneObject*) {
  auto* manager = Framework::FrameworkManager::Instance();
  GameMatch* match = manager ? manager->CurrentMatch() : nullptr;
  if (IsFinished() || !match || !match->IsActive()) return;
  Framework::GameComponents* components = Framework::GameComponents::Instance();
  if (Controller::Camera::CameraController* camera = components ? components->CameraController() : nullptr)
    camera->SetViewType<Controller::Camera::Ragdoll>();
  OnGameEnd(GameFinish::Lose);
}

void LiftMode::OnPlayerEnterLift() {
  if (!IsFinished()) OnGameEnd(GameFinish::Win);
}

// Still called when the player has already won: entering 10 s into a 15 s wait wins, and the call
// at 15 s then finds the game finished.
void LiftMode::OnLiftStartClosing() {
  if (!IsFinished()) OnGameEnd(GameFinish::Lose);
}

// Unhooks the timeout before stopping the timer, so the timer cannot report a second outcome
// during or after the end. The method does not check IsFinished itself; callers must.
void LiftMode::OnGameEnd(GameFinish type) {
  if (m_Timer) {
    m_Timer->OnEnd.Remove(Engine::Delegate<void()>(this, &LiftMode::OnTimerCompleted));
    m_Timer->StopTimer();
  }
  FrameworkMode::OnGameEnd(type);
}

}  // namespace Framework::Lift
