#include "ai/DefaultAI.h"

#include "ai/FrameworkDefaultAIWrapper.h"
#include "ai/FrameworkNpcAgent.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Framework::AI {

void DefaultAI::Initialize(FrameworkNpcAgent* agent, Framework::FrameworkMode* mode) {
  BaseAI::Initialize(agent, mode);
  m_Wrapper = agent ? agent->GetComponent<FrameworkDefaultAIWrapper>() : nullptr;
  if (FrameworkDefaultAIWrapper* wrapper = m_Wrapper.Get()) wrapper->Initialize(this);
  if (Engine::NavMeshAgent* navAgent = NavMeshAgent())
    if (navAgent->isOnNavMesh()) navAgent->SetIsStopped(false);
}

void DefaultAI::OnStart() {
  BaseAI::OnStart();
  if (FrameworkDefaultAIWrapper* wrapper = m_Wrapper.Get()) wrapper->OnStart();
}

void DefaultAI::OnStop() {
  if (FrameworkDefaultAIWrapper* wrapper = m_Wrapper.Get()) wrapper->OnStop();
}

void DefaultAI::UpdateAI() {
  BaseAI::UpdateAI();
  // Found stuck: the recovery behaviour has taken over and steers from its own update.
  if (!IsRunning()) return;
  if (FrameworkDefaultAIWrapper* wrapper = m_Wrapper.Get()) wrapper->UpdateAI();
}

bool DefaultAI::CanUpdateAI() const {
  const FrameworkDefaultAIWrapper* wrapper = m_Wrapper.Get();
  return BaseAI::CanUpdateAI() && (!wrapper || wrapper->CanUpdateAI());
}

}  // namespace Framework::AI
