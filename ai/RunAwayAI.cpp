#include "ai/RunAwayAI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "framework/MapManager.h"
#include "lift/LiftMap.h"
#include "lift/LiftObject.h"

namespace Framework::AI {

void RunAwayAI::Initialize(FrameworkNpcAgent* agent, Framework::FrameworkMode* mode) {
  BaseAI::Initialize(agent, mode);
  auto* maps = Framework::Maps::MapManager::Instance();
  auto* map = maps ? dynamic_cast<Framework::Lift::LiftMap*>(maps->CurrentMap()) : nullptr;
  m_LiftObject = map ? map->LiftObject() : nullptr;
}

void RunAwayAI::OnStart() {
  BaseAI::OnStart();
  m_Requested = false;
}

void RunAwayAI::UpdateAI() {
  BaseAI::UpdateAI();
  if (!IsRunning()) return;  // found stuck: the recovery behaviour runs now
  const Framework::Lift::LiftObject* lift = m_LiftObject.Get();
  if (!lift) return;
  // The elevator stands still: asking again only when the path is lost (a knock-down, say) keeps the
  // path, where asking every frame would re-plan it every frame.
  const Engine::NavMeshAgent* agent = NavMeshAgent();
  if (!m_Requested || (agent && !agent->pathPending() && !agent->hasPath())) {
    SetDestination(lift->transform()->position());
    m_Requested = true;
  }
}

}  // namespace Framework::AI
