#include "ai/AntiStackAI.h"

#include "ai/FrameworkNpcAgent.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Framework::AI {

void AntiStackAI::OnStart() {
  JumpAI::OnStart();
  m_StartPosition = transform()->position();
}

void AntiStackAI::Update() {
  if (CanUpdateAI()) JumpAI::UpdateAI();
  // Only the running recovery may end itself (an update above may have handed over already).
  if (!IsRunning()) return;
  if (Engine::SqrMagnitude(transform()->position() - m_StartPosition) >= m_OvercomeDistance * m_OvercomeDistance)
    if (FrameworkNpcAgent* agent = Agent()) agent->SetRandomType();
}

}  // namespace Framework::AI
