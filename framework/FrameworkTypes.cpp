#include "framework/FrameworkTypes.h"

#include "camera/CameraController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "framework/AudioClipSet.h"
#include "framework/AudioManager.h"
#include "framework/BaseMode.h"
#include "framework/BaseModeData.h"
#include "framework/CharacterManager.h"
#include "framework/FrameworkData.h"
#include "framework/FrameworkManager.h"
#include "framework/FrameworkMode.h"
#include "framework/GameComponents.h"
#include "framework/GameData.h"
#include "framework/GameFinish.h"
#include "framework/LoadScreen.h"
#include "framework/Map.h"
#include "framework/MapData.h"
#include "framework/MapManager.h"
#include "framework/MapMusicPlayer.h"
#include "framework/NetworkCharacter.h"
#include "framework/NetworkManager.h"
#include "framework/NetworkPhysicsObject.h"
#include "framework/SpawnPoint.h"
#include "framework/UvScrollingAnimation.h"

void RegisterFrameworkTypes() {
  using namespace Framework;
  using Engine::TypeRegistry;

  TypeRegistry::RegisterEnum<GameFinish>({{"Win", 0}, {"Lose", 1}});

  // Driver, match access, network layer.
  TypeRegistry::Register<FrameworkManager>("Framework.FrameworkManager")
      .Field("m_NetworkPrefab", &FrameworkManager::m_NetworkPrefab)
      .Field("m_ModeData", &FrameworkManager::m_ModeData);
  TypeRegistry::Register<GameComponents>("Framework.GameComponents")
      .Field("m_CameraController", &GameComponents::m_CameraController)
      .Field("m_CharacterManager", &GameComponents::m_CharacterManager);
  TypeRegistry::Register<CharacterManager>("Framework.CharacterManager")
      .Field("m_PlayerCharacterPrefab", &CharacterManager::m_PlayerCharacterPrefab)
      .Field("m_BotCharacterPrefab", &CharacterManager::m_BotCharacterPrefab);
  TypeRegistry::Register<NetworkManager>("Framework.NetworkManager");
  TypeRegistry::Register<NetworkCharacter>("Framework.NetworkCharacter");
  TypeRegistry::Register<NetworkPhysicsObject>("Framework.NetworkPhysicsObject");
  TypeRegistry::Register<SpawnPoint>("Framework.SpawnPoint");
  TypeRegistry::Register<PlayerSpawnPoint>("Framework.PlayerSpawnPoint").Base<SpawnPoint>();
  TypeRegistry::Register<EnemySpawnPoint>("Framework.EnemySpawnPoint").Base<SpawnPoint>();

  // Modes.
  TypeRegistry::Register<BaseModeData>("Framework.BaseModeData")
      .Field("m_Index", &BaseModeData::m_Index)
      .Field("m_ModePrefab", &BaseModeData::m_ModePrefab)
      .Field("m_Sprite", &BaseModeData::m_Sprite);
  TypeRegistry::Register<FrameworkModeData>("Framework.FrameworkModeData")
      .Base<BaseModeData>()
      .Field("m_BotCount", &FrameworkModeData::m_BotCount, {0, 15});  // each bot is a character and an agent
  TypeRegistry::Register<LiftModeData>("Framework.LiftModeData").Base<FrameworkModeData>();
  TypeRegistry::Register<BaseMode>("Framework.BaseMode");
  TypeRegistry::Register<DefaultMode>("Framework.DefaultMode").Base<BaseMode>();
  TypeRegistry::Register<FrameworkMode>("Framework.FrameworkMode")
      .Base<BaseMode>()
      .Field("m_FinishAudioSource", &FrameworkMode::m_FinishAudioSource);

  // Maps, load screen, music and sound.
  TypeRegistry::Register<Maps::MapData>("Framework.Maps.MapData")
      .Field("m_Icon", &Maps::MapData::m_Icon)
      .Field("m_Title", &Maps::MapData::m_Title)
      .Field("m_SceneName", &Maps::MapData::m_SceneName)
      .Field("m_MapMusic", &Maps::MapData::m_MapMusic);
  TypeRegistry::Register<Maps::Map>("Framework.Maps.Map").Field("m_SpawnPointParent", &Maps::Map::m_SpawnPointParent);
  TypeRegistry::Register<Maps::MapManager>("Framework.Maps.MapManager")
      .Field("m_Maps", &Maps::MapManager::m_Maps)
      .Field("m_LoadScreen", &Maps::MapManager::m_LoadScreen);
  TypeRegistry::Register<UI::LoadScreen>("Framework.UI.LoadScreen")
      .Field("m_ProgressBar", &UI::LoadScreen::m_ProgressBar);
  TypeRegistry::Register<Maps::MapMusicPlayer>("Framework.Maps.MapMusicPlayer")
      .Field("m_AudioSource", &Maps::MapMusicPlayer::m_AudioSource)
      .Field("m_MenuMusic", &Maps::MapMusicPlayer::m_MenuMusic)
      .Field("m_FadeDuration", &Maps::MapMusicPlayer::m_FadeDuration);
  TypeRegistry::Register<Maps::UvScrollingAnimation>("Framework.Maps.UvScrollingAnimation")
      .Field("UvSpeed", &Maps::UvScrollingAnimation::UvSpeed);
  TypeRegistry::Register<AudioClipSet>("Framework.AudioClipSet").Field("clips", &AudioClipSet::clips);
  TypeRegistry::Register<AudioManager>("Framework.AudioManager")
      .Field("m_DefaultAudioSource", &AudioManager::m_DefaultAudioSource);

  // Global data.
  TypeRegistry::Register<FrameworkData>("Framework.FrameworkData")
      .Field("m_WinSounds", &FrameworkData::m_WinSounds)
      .Field("m_LoseSounds", &FrameworkData::m_LoseSounds)
      .Field("m_HideFinish", &FrameworkData::m_HideFinish)
      .Field("m_ABFreePowerups", &FrameworkData::m_ABFreePowerups);
  TypeRegistry::Register<GameData>("Framework.GameData");
}
