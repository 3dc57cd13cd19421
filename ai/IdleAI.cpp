#include "ai/IdleAI.h"

#include "engine/navigation/NavMeshAgent.h"

namespace Framework::AI {

void IdleAI::OnStart() {
  BaseAI::OnStart();
  if (Engine::NavMeshAgent* agent = NavMeshAgent())
    if (agent->isOnNavMesh()) agent->SetIsStopped(true);
}

void IdleAI::OnStop() {
  if (Engine::NavMeshAgent* agent = NavMeshAgent())
    if (agent->isOnNavMesh()) agent->SetIsStopped(false);
}

}  // namespace Framework::AI
