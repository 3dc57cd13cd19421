#include "ai/AiTypes.h"

#include "ai/AITypeData.h"
#include "ai/AntiStackAI.h"
#include "ai/BaseAI.h"
#include "ai/ChattingAI.h"
#include "ai/CrouchAI.h"
#include "ai/DefaultAI.h"
#include "ai/FollowCharacterAI.h"
#include "ai/FrameworkDefaultAIWrapper.h"
#include "ai/FrameworkNpcAgent.h"
#include "ai/IdleAI.h"
#include "ai/JumpAI.h"
#include "ai/LiftDefaultAIWrapper.h"
#include "ai/LiftNpcAgent.h"
#include "ai/NpcAgent.h"
#include "ai/NpcEnemyAgent.h"
#include "ai/PowerUpAIData.h"
#include "ai/RunAwayAI.h"
#include "ai/TaskAI.h"
#include "engine/data/TypeRegistry.h"

void RegisterAiTypes() {
  using namespace Controller::AI;
  using namespace Framework::AI;
  using Engine::TypeRegistry;
  TypeRegistry::Register<NpcAgent>("Controller.AI.NpcAgent");
  TypeRegistry::Register<NpcEnemyAgent>("Controller.AI.NpcEnemyAgent")
      .Field("m_IgnoreLayerMask", &NpcEnemyAgent::m_IgnoreLayerMask)
      .Field("m_WaypointPauseDuration", &NpcEnemyAgent::m_WaypointPauseDuration)
      .Field("m_TargetFollowTime", &NpcEnemyAgent::m_TargetFollowTime)
      .Field("m_TargetFindRate", &NpcEnemyAgent::m_TargetFindRate)
      .Field("m_RandomPatrol", &NpcEnemyAgent::m_RandomPatrol);

  // The bots' agents and behaviours.
  TypeRegistry::RegisterStruct<AITypeData>("Framework.AI.AITypeData")
      .Field("name", &AITypeData::name)
      .Field("m_AI", &AITypeData::m_AI)
      .Field("m_Weight", &AITypeData::m_Weight);
  TypeRegistry::RegisterStruct<PowerUpAIData>("Framework.AI.PowerUpAIData")
      .Field("m_PowerUp", &PowerUpAIData::m_PowerUp)
      .Field("m_Weight", &PowerUpAIData::m_Weight);
  TypeRegistry::Register<FrameworkNpcAgent>("Framework.AI.FrameworkNpcAgent")
      .Base<NpcAgent>()
      .Field("m_StartAfkTime", &FrameworkNpcAgent::m_StartAfkTime)
      .Field("m_ChangeAITypeTime", &FrameworkNpcAgent::m_ChangeAITypeTime)
      .Field("m_AITypes", &FrameworkNpcAgent::m_AITypes)
      .Field("m_StackMaxDistance", &FrameworkNpcAgent::m_StackMaxDistance)
      .Field("m_StackCheckFrequency", &FrameworkNpcAgent::m_StackCheckFrequency)
      .Field("m_PowerUps", &FrameworkNpcAgent::m_PowerUps)
      .Field("m_PowerUpUseProbability", &FrameworkNpcAgent::m_PowerUpUseProbability)
      .Field("m_PowerUpUseRate", &FrameworkNpcAgent::m_PowerUpUseRate);
  TypeRegistry::Register<LiftNpcAgent>("Framework.AI.LiftNpcAgent")
      .Base<FrameworkNpcAgent>()
      .Field("m_TaskTime", &LiftNpcAgent::m_TaskTime)
      .Field("m_MiniGameFrequency", &LiftNpcAgent::m_MiniGameFrequency)
      .Field("m_MiniGameFailChance", &LiftNpcAgent::m_MiniGameFailChance)
      .Field("m_WanderDistance", &LiftNpcAgent::m_WanderDistance)
      .Field("m_PauseDuration", &LiftNpcAgent::m_PauseDuration);
  TypeRegistry::Register<BaseAI>("Framework.AI.BaseAI")
      .Field("m_CheckStack", &BaseAI::m_CheckStack)
      .Field("m_StoppingDistance", &BaseAI::m_StoppingDistance);
  TypeRegistry::Register<IdleAI>("Framework.AI.IdleAI").Base<BaseAI>();
  TypeRegistry::Register<ChattingAI>("Framework.AI.ChattingAI").Base<IdleAI>();
  TypeRegistry::Register<DefaultAI>("Framework.AI.DefaultAI").Base<BaseAI>();
  TypeRegistry::Register<CrouchAI>("Framework.AI.CrouchAI").Base<DefaultAI>().Field("m_Frequency", &CrouchAI::m_Frequency);
  TypeRegistry::Register<JumpAI>("Framework.AI.JumpAI").Base<DefaultAI>().Field("m_Frequency", &JumpAI::m_Frequency);
  TypeRegistry::Register<AntiStackAI>("Framework.AI.AntiStackAI")
      .Base<JumpAI>()
      .Field("m_OvercomeDistance", &AntiStackAI::m_OvercomeDistance);
  TypeRegistry::Register<FollowCharacterAI>("Framework.AI.FollowCharacterAI")
      .Base<BaseAI>()
      .Field("m_MaxSearchRadius", &FollowCharacterAI::m_MaxSearchRadius);
  TypeRegistry::Register<TaskAI>("Framework.AI.TaskAI").Base<IdleAI>().Field("m_ProgressSpeed", &TaskAI::m_ProgressSpeed);
  TypeRegistry::Register<RunAwayAI>("Framework.AI.RunAwayAI").Base<BaseAI>();
  TypeRegistry::Register<FrameworkDefaultAIWrapper>("Framework.AI.FrameworkDefaultAIWrapper");
  TypeRegistry::Register<LiftDefaultAIWrapper>("Framework.AI.LiftDefaultAIWrapper").Base<FrameworkDefaultAIWrapper>();
}
