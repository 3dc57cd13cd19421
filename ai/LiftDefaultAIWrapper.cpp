#include "ai/LiftDefaultAIWrapper.h"

#include "ai/DefaultAI.h"
#include "ai/LiftNpcAgent.h"
#include "character/MovementAbilities.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "framework/MapManager.h"
#include "framework/NetworkManager.h"
#include "lift/LiftMap.h"
#include "lift/LiftObject.h"
#include "lift/Task.h"

namespace Framework::AI {

using Engine::Vector3;

void LiftDefaultAIWrapper::Initialize(DefaultAI* defaultAI) {
  FrameworkDefaultAIWrapper::Initialize(defaultAI);
  auto* maps = Framework::Maps::MapManager::Instance();
  m_Map = maps ? dynamic_cast<Framework::Lift::LiftMap*>(maps->CurrentMap()) : nullptr;
  m_LiftAgent = defaultAI ? dynamic_cast<LiftNpcAgent*>(defaultAI->Agent()) : nullptr;
  m_StartPosition = transform()->position();
}

void LiftDefaultAIWrapper::OnStart() { m_HasRequest = false; }

void LiftDefaultAIWrapper::WalkTo(const Vector3& target) {
  DefaultAI* ai = m_DefaultAI.Get();
  if (!ai) return;
  if (m_HasRequest && Engine::SqrMagnitude(target - m_Requested) < 0.01f) return;
  ai->SetDestination(target);
  // A request refused (the bot still dropping onto the floor, say) is made again next frame.
  const Engine::NavMeshAgent* agent = ai->NavMeshAgent();
  m_HasRequest = agent && (agent->pathPending() || agent->hasPath());
  m_Requested = target;
}

void LiftDefaultAIWrapper::UpdateAI() {
  DefaultAI* ai = m_DefaultAI.Get();
  LiftNpcAgent* agent = m_LiftAgent.Get();
  if (!ai || !agent) return;
  const float now = Framework::NetworkManager::GetTime();

  if (agent->ArrivedToFinish() && ai->HasArrived()) {
    if (!(agent->PauseDuration().Max() > 0)) {
      TrySetTarget();
      return;
    }
    if (m_DestinationReachTime < 0) {
      m_DestinationReachTime = now;
      m_PauseTime = agent->PauseDuration().GetRandom();
    }
    if (now >= m_DestinationReachTime + m_PauseTime && TrySetTarget()) m_DestinationReachTime = -1;
    return;
  }

  const Framework::Lift::LiftMap* map = m_Map.Get();
  const Framework::Lift::LiftObject* lift = map ? map->LiftObject() : nullptr;
  if (lift && lift->State() == Framework::Lift::LiftState::WaitingClose) {
    WalkTo(m_StartPosition);
    if (ai->HasArrived()) agent->OnArrivedToFinish();
    return;
  }

  const Framework::Tasks::Task* task = agent->CurrentTask();
  if (!task) return;
  WalkTo(task->transform()->position());
  // Bots run to their machines.
  if (Controller::Character::SpeedChange* speed = ai->SpeedChange(); speed && !speed->IsActive()) speed->StartAbility();
  if (ai->HasArrived()) agent->OnArrivedToTask();
}

bool LiftDefaultAIWrapper::TrySetTarget() {
  DefaultAI* ai = m_DefaultAI.Get();
  const LiftNpcAgent* agent = m_LiftAgent.Get();
  const Framework::Lift::LiftMap* map = m_Map.Get();
  const Framework::Lift::LiftObject* lift = map ? map->LiftObject() : nullptr;
  const Engine::Transform* await = lift ? lift->BotAwaitPoint() : nullptr;
  if (!ai || !agent || !await) return false;
  for (int i = 0; i < kWanderTries; ++i) {
    const Vector3 candidate = await->position() + Engine::Random::insideUnitSphere() * agent->WanderDistance().GetRandom();
    if (!ai->SamplePosition(candidate)) continue;
    WalkTo(candidate);
    return true;
  }
  return false;
}

}  // namespace Framework::AI
