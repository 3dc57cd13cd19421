#include "lift/LiftTypes.h"

#include "ai/NpcEnemyAgent.h"

#include "character/NpcCharacter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AudioClipSet.h"
#include "lift/EnemyHitTrigger.h"
#include "lift/LiftCharacter.h"
#include "lift/LiftDoors.h"
#include "lift/LiftGameData.h"
#include "lift/LiftGameManager.h"
#include "lift/LiftMap.h"
#include "lift/LiftMapData.h"
#include "lift/LiftMode.h"
#include "lift/LiftObject.h"
#include "lift/LiftState.h"
#include "lift/MiniGame.h"
#include "lift/OffsetAnimation.h"
#include "lift/QteMiniGame.h"
#include "lift/RandomTint.h"
#include "lift/RespawnCollider.h"
#include "lift/Task.h"
#include "lift/TaskProgressDisplay.h"
#include "lift/TaskSpawnPoint.h"
#include "lift/UIFloorCounter.h"
#include "lift/UILiftTimer.h"
#include "lift/UITask.h"
#include "lift/UITaskCount.h"
#include "lift/UITimer.h"
#include "lift/Waypoint.h"
#include "ui/OffScreenIndicator.h"

void RegisterLiftTypes() {
  using namespace Framework::Lift;
  using Engine::TypeRegistry;
  namespace Tasks = Framework::Tasks;
  namespace UI = Framework::UI;

  TypeRegistry::RegisterEnum<LiftState>({{"WaitingOpen", 0}, {"Opened", 1}, {"WaitingClose", 2}, {"Closed", 3}});

  // Mode, map and data.
  TypeRegistry::Register<LiftMode>("Framework.Lift.LiftMode")
      .Base<Framework::FrameworkMode>()
      .Field("m_MatchTime", &LiftMode::m_MatchTime)
      .Field("m_OffScreenIndicator", &LiftMode::m_OffScreenIndicator)
      .Field("m_EnemyPrefab", &LiftMode::m_EnemyPrefab)
      .Field("m_Timer", &LiftMode::m_Timer)
      .Field("m_TimerParent", &LiftMode::m_TimerParent);
  TypeRegistry::Register<LiftMap>("Framework.Lift.LiftMap")
      .Base<Framework::Maps::Map>()
      .Field("m_LiftObject", &LiftMap::m_LiftObject)
      .Field("m_TasksParent", &LiftMap::m_TasksParent)
      .Field("m_EnemySpawnPointsParent", &LiftMap::m_EnemySpawnPointsParent)
      .Field("m_WaypointsParent", &LiftMap::m_WaypointsParent);
  TypeRegistry::Register<LiftMapData>("Framework.Lift.LiftMapData")
      .Base<Framework::Maps::MapData>()
      .Field("m_TaskCount", &LiftMapData::m_TaskCount, {0, 32})
      .Field("m_EnemyCount", &LiftMapData::m_EnemyCount, {0, 16});
  TypeRegistry::Register<LiftGameData>("Framework.Lift.LiftGameData")
      .Base<Framework::GameData>()
      .Field("m_MiniGameSuccessSounds", &LiftGameData::m_MiniGameSuccessSounds)
      .Field("m_MiniGameFailSounds", &LiftGameData::m_MiniGameFailSounds);
  TypeRegistry::Register<LiftGameManager>("Framework.Lift.LiftGameManager");
  TypeRegistry::Register<LiftCharacter>("Framework.Lift.LiftCharacter")
      .Base<Framework::Character::FrameworkCharacter>();
  TypeRegistry::Register<Controller::AI::Waypoint>("Controller.AI.Waypoint");

  // The elevator and the floor's hazards.
  TypeRegistry::Register<LiftObject>("Framework.Lift.LiftObject")
      .Field("m_LiftOpenTime", &LiftObject::m_LiftOpenTime)
      .Field("m_LiftCloseTime", &LiftObject::m_LiftCloseTime)
      .Field("m_BotAwaitPoint", &LiftObject::m_BotAwaitPoint)
      .Field("m_IndicatorPrefab", &LiftObject::m_IndicatorPrefab);
  TypeRegistry::Register<EnemyHitTrigger>("Framework.Lift.EnemyHitTrigger")
      .Field("m_EnemyAgent", &EnemyHitTrigger::m_EnemyAgent)
      .Field("m_HitTime", &EnemyHitTrigger::m_HitTime)
      .Field("m_Force", &EnemyHitTrigger::m_Force);
  TypeRegistry::Register<RespawnCollider>("Framework.Lift.RespawnCollider");

  // How the floor looks: the elevator's doors, a machine's progress, a character's colour.
  TypeRegistry::Register<LiftDoors>("Framework.Lift.LiftDoors")
      .Field("m_Lift", &LiftDoors::m_Lift)
      .Field("m_LeftDoor", &LiftDoors::m_LeftDoor)
      .Field("m_RightDoor", &LiftDoors::m_RightDoor)
      .Field("m_OpenDistance", &LiftDoors::m_OpenDistance)
      .Field("m_Duration", &LiftDoors::m_Duration)
      .Field("m_Ease", &LiftDoors::m_Ease)
      .Field("m_Lamp", &LiftDoors::m_Lamp)
      .Field("m_LampOpenColor", &LiftDoors::m_LampOpenColor)
      .Field("m_LampClosedColor", &LiftDoors::m_LampClosedColor);
  TypeRegistry::Register<Tasks::TaskProgressDisplay>("Framework.Tasks.TaskProgressDisplay")
      .Field("m_Task", &Tasks::TaskProgressDisplay::m_Task)
      .Field("m_Bar", &Tasks::TaskProgressDisplay::m_Bar)
      .Field("m_Screen", &Tasks::TaskProgressDisplay::m_Screen)
      .Field("m_Lamp", &Tasks::TaskProgressDisplay::m_Lamp)
      .Field("m_EmptyColor", &Tasks::TaskProgressDisplay::m_EmptyColor)
      .Field("m_HalfColor", &Tasks::TaskProgressDisplay::m_HalfColor)
      .Field("m_FullColor", &Tasks::TaskProgressDisplay::m_FullColor)
      .Field("m_LampIdleColor", &Tasks::TaskProgressDisplay::m_LampIdleColor)
      .Field("m_LampWorkingColor", &Tasks::TaskProgressDisplay::m_LampWorkingColor)
      .Field("m_LampCompletedColor", &Tasks::TaskProgressDisplay::m_LampCompletedColor);
  TypeRegistry::Register<RandomTint>("Framework.Lift.RandomTint")
      .Field("m_Material", &RandomTint::m_Material)
      .Field("m_Palette", &RandomTint::m_Palette);

  // Machines and mini-games.
  TypeRegistry::Register<Tasks::Task>("Framework.Tasks.Task")
      .Field("m_UseMiniGame", &Tasks::Task::m_UseMiniGame)
      .Field("m_MiniGameType", &Tasks::Task::m_MiniGameType)
      .Field("m_MiniGameFrequency", &Tasks::Task::m_MiniGameFrequency)
      .Field("m_SuccessMiniGameProgress", &Tasks::Task::m_SuccessMiniGameProgress)
      .Field("m_ProgressSpeed", &Tasks::Task::m_ProgressSpeed)
      .Field("m_MiniGameSource", &Tasks::Task::m_MiniGameSource)
      .Field("m_IndicatorPrefab", &Tasks::Task::m_IndicatorPrefab);
  TypeRegistry::Register<Tasks::TaskSpawnPoint>("Framework.Tasks.TaskSpawnPoint")
      .Base<Framework::SpawnPoint>()
      .Field("m_Prefab", &Tasks::TaskSpawnPoint::m_Prefab);
  TypeRegistry::Register<Tasks::MiniGame>("Framework.Tasks.MiniGame");
  TypeRegistry::Register<Tasks::QteMiniGame>("Framework.Tasks.QteMiniGame")
      .Base<Tasks::MiniGame>()
      .Field("m_Speed", &Tasks::QteMiniGame::m_Speed)
      .Field("m_UseButton", &Tasks::QteMiniGame::m_UseButton)
      .Field("m_BackgroundRect", &Tasks::QteMiniGame::m_BackgroundRect)
      .Field("m_RangeRect", &Tasks::QteMiniGame::m_RangeRect)
      .Field("m_ValueRect", &Tasks::QteMiniGame::m_ValueRect);

  // The elevator HUD.
  TypeRegistry::Register<UI::UITimer>("Framework.UI.UITimer")
      .Field("changeStep", &UI::UITimer::changeStep)
      .Field("endValue", &UI::UITimer::endValue);
  TypeRegistry::Register<UI::UILiftTimer>("Framework.UI.UILiftTimer").Base<UI::UITimer>();
  TypeRegistry::Register<UI::UIFloorCounter>("Framework.UI.UIFloorCounter")
      .Field("m_FloorText", &UI::UIFloorCounter::m_FloorText);
  TypeRegistry::Register<UI::UITaskCount>("Framework.UI.UITaskCount")
      .Field("m_CounterText", &UI::UITaskCount::m_CounterText)
      .Field("m_ProgressBar", &UI::UITaskCount::m_ProgressBar);
  TypeRegistry::Register<UI::UITask>("Framework.UI.UITask")
      .Field("m_ProgressBar", &UI::UITask::m_ProgressBar)
      .Field("m_MiniGamesParent", &UI::UITask::m_MiniGamesParent);
  TypeRegistry::Register<UI::OffsetAnimation>("Framework.UI.OffsetAnimation")
      .Field("delay", &UI::OffsetAnimation::delay)
      .Field("startDelay", &UI::OffsetAnimation::startDelay);
}
