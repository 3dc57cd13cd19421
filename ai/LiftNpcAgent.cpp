#include "ai/LiftNpcAgent.h"

#include <vector>

#include "ai/RunAwayAI.h"
#include "ai/TaskAI.h"
#include "character/NpcCharacter.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "framework/MapManager.h"
#include "framework/NetworkManager.h"
#include "lift/LiftMap.h"
#include "lift/LiftMode.h"
#include "lift/Task.h"

namespace Framework::AI {

using Framework::Tasks::Task;

void LiftNpcAgent::Awake() {
  FrameworkNpcAgent::Awake();
  auto* maps = Framework::Maps::MapManager::Instance();
  m_Map = maps ? dynamic_cast<Framework::Lift::LiftMap*>(maps->CurrentMap()) : nullptr;
  m_TaskAI = GetComponent<TaskAI>();
  m_RunAwayAI = GetComponent<RunAwayAI>();
  if (TaskAI* task = m_TaskAI.Get()) task->SetEnabled(false);
  if (RunAwayAI* runAway = m_RunAwayAI.Get()) runAway->SetEnabled(false);
  m_CurrentTask = GetRandomTask();
}

void LiftNpcAgent::OnMatchStarted() {
  FrameworkNpcAgent::OnMatchStarted();
  m_LiftMode = dynamic_cast<Framework::Lift::LiftMode*>(Mode());
}

void LiftNpcAgent::Initialize() {
  FrameworkNpcAgent::Initialize();
  if (TaskAI* task = m_TaskAI.Get()) {
    task->Initialize(this, Mode());
    if (CurrentAI() != task) task->SetEnabled(false);
  }
  if (RunAwayAI* runAway = m_RunAwayAI.Get()) {
    runAway->Initialize(this, Mode());
    if (CurrentAI() != runAway) runAway->SetEnabled(false);
  }
}

Task* LiftNpcAgent::GetRandomTask() const {
  const Framework::Lift::LiftMap* map = m_Map.Get();
  if (!map) return nullptr;
  std::vector<Task*> candidates;
  for (const auto& ref : map->Tasks()) {
    Task* task = ref.Get();
    if (!task || task == m_CurrentTask.Get() || task == m_LastTask.Get() || task->IsCompleted()) continue;
    candidates.push_back(task);
  }
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

void LiftNpcAgent::OnTaskAICompleted() {
  Task* next = GetRandomTask();
  m_CurrentTask = next;
  m_LastTask = next;
}

void LiftNpcAgent::OnArrivedToTask() {
  SetAIType(m_TaskAI.Get());
  m_LastTimeChange = Framework::NetworkManager::GetTime();
  m_ChangeDelay = m_TaskTime.GetRandom();
}

void LiftNpcAgent::OnMiniGame() {
  Task* task = m_CurrentTask.Get();
  if (!task) return;
  ++m_MiniGamesPlayed;
  if (!(Engine::Random::value() < m_MiniGameFailChance)) return;
  ++m_MiniGamesFailed;
  task->OnMiniGameCompleted(nullptr, false);
  if (Framework::Lift::LiftMode* mode = m_LiftMode.Get()) mode->OnCharacterFailMiniGame(Character());
}

void LiftNpcAgent::OnEnemyStartFollowing() {
  // A switched-off bot (its own or the player's death) stays where it is.
  if (!enabled()) return;
  SetAIType(m_RunAwayAI.Get());
}

}  // namespace Framework::AI
