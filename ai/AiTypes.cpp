#include "ai/AiTypes.h"

#include "ai/NpcAgent.h"
#include "ai/NpcEnemyAgent.h"
#include "engine/data/TypeRegistry.h"

void RegisterAiTypes() {
  using namespace Controller::AI;
  using Engine::TypeRegistry;
  TypeRegistry::Register<NpcAgent>("Controller.AI.NpcAgent");
  TypeRegistry::Register<NpcEnemyAgent>("Controller.AI.NpcEnemyAgent")
      .Field("m_IgnoreLayerMask", &NpcEnemyAgent::m_IgnoreLayerMask)
      .Field("m_WaypointPauseDuration", &NpcEnemyAgent::m_WaypointPauseDuration)
      .Field("m_TargetFollowTime", &NpcEnemyAgent::m_TargetFollowTime)
      .Field("m_TargetFindRate", &NpcEnemyAgent::m_TargetFindRate)
      .Field("m_RandomPatrol", &NpcEnemyAgent::m_RandomPatrol);
}
