#include "ai/TaskAI.h"

#include "ai/LiftNpcAgent.h"
#include "engine/core/Time.h"
#include "framework/NetworkManager.h"
#include "lift/Task.h"

namespace Framework::AI {

namespace {
float Now() { return Framework::NetworkManager::GetTime(); }
}  // namespace

void TaskAI::Initialize(FrameworkNpcAgent* agent, Framework::FrameworkMode* mode) {
  IdleAI::Initialize(agent, mode);
  m_LiftAgent = dynamic_cast<LiftNpcAgent*>(agent);
}

void TaskAI::OnStart() {
  IdleAI::OnStart();
  LiftNpcAgent* agent = m_LiftAgent.Get();
  if (!agent) return;
  m_NextTimeMiniGame = Now() + agent->MiniGameFrequency().GetRandom();
  // Somebody else finished the machine on the way: straight on to another one.
  if (const Framework::Tasks::Task* task = agent->CurrentTask(); task && task->IsCompleted()) {
    agent->OnTaskAICompleted();
    agent->SetRandomType();
  }
}

void TaskAI::OnStop() { IdleAI::OnStop(); }

void TaskAI::UpdateAI() {
  IdleAI::UpdateAI();
  if (!IsRunning()) return;  // found stuck: the recovery behaviour runs now
  LiftNpcAgent* agent = m_LiftAgent.Get();
  Framework::Tasks::Task* task = agent ? agent->CurrentTask() : nullptr;
  if (!task) return;
  const float now = Now();
  if (now > m_NextTimeMiniGame) {
    m_NextTimeMiniGame = now + agent->MiniGameFrequency().GetRandom();
    agent->OnMiniGame();
  }
  if (task->IsCompleted()) {
    agent->OnTaskAICompleted();
    agent->SetRandomType();
    return;
  }
  task->AddProgress(Engine::Time::deltaTime() * m_ProgressSpeed);
  if (task->IsCompleted()) agent->CountMachineCompleted();
}

}  // namespace Framework::AI
