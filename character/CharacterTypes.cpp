#include "character/CharacterTypes.h"

#include "character/BaseCharacter.h"
#include "character/BaseSkin.h"
#include "character/CharacterFootEffects.h"
#include "character/CharacterMonitor.h"
#include "character/CharacterSkin.h"
#include "character/CharacterSkinHandler.h"
#include "character/LocalLookSource.h"
#include "character/SkinData.h"
#include "character/SkinManager.h"
#include "character/CharacterSpriteRendererTransparancy.h"
#include "character/FrameworkCharacter.h"
#include "character/Health.h"
#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "framework/AudioClipSet.h"

void RegisterCharacterTypes() {
  using namespace Controller::Character;
  using Engine::TypeRegistry;

  TypeRegistry::Register<BaseCharacter>("Controller.Character.BaseCharacter");
  TypeRegistry::Register<PlayerCharacter>("Controller.Character.PlayerCharacter").Base<BaseCharacter>();
  TypeRegistry::Register<NpcCharacter>("Controller.Character.NpcCharacter").Base<BaseCharacter>();
  TypeRegistry::Register<Health>("Controller.Character.Health")
      .Field("m_MaxHealth", &Health::m_MaxHealth)
      .Field("m_DeathAudioClipSet", &Health::m_DeathAudioClipSet)
      .Field("m_DamageAudioClipSet", &Health::m_DamageAudioClipSet)
      .Field("m_HealthAudioSource", &Health::m_HealthAudioSource);
  TypeRegistry::Register<CharacterHealth>("Controller.Character.CharacterHealth").Base<Health>();
  TypeRegistry::Register<CharacterMonitor>("Controller.Character.CharacterMonitor");
  TypeRegistry::Register<CharacterSpriteRendererTransparancy>("Controller.Character.CharacterSpriteRendererTransparancy");
  TypeRegistry::Register<Framework::Character::FrameworkCharacter>("Framework.Character.FrameworkCharacter");
  // Skins and the catalogue.
  TypeRegistry::Register<BaseSkin>("Controller.Character.BaseSkin");
  TypeRegistry::Register<CharacterSkin>("Controller.Character.CharacterSkin").Base<BaseSkin>();
  TypeRegistry::Register<CharacterSkinHandler>("Controller.Character.CharacterSkinHandler")
      .Field("m_SkinParent", &CharacterSkinHandler::m_SkinParent);
  TypeRegistry::Register<LocalLookSource>("Controller.Character.LocalLookSource")
      .Field("m_LookTransform", &LocalLookSource::m_LookTransform);
  TypeRegistry::Register<Framework::Skins::SkinData>("Framework.Skins.SkinData")
      .Field("m_SkinPrefab", &Framework::Skins::SkinData::m_SkinPrefab)
      .Field("m_Price", &Framework::Skins::SkinData::m_Price)
      .Field("m_SortIndex", &Framework::Skins::SkinData::m_SortIndex)
      .Field("m_Icon", &Framework::Skins::SkinData::m_Icon);
  TypeRegistry::Register<Framework::Skins::SkinManager>("Framework.Skins.SkinManager");
  TypeRegistry::Register<CharacterFootEffects>("Controller.Character.CharacterFootEffects")
      .Field("m_MoveDirectionFrameCount", &CharacterFootEffects::m_MoveDirectionFrameCount)
      .Field("m_AudioSource", &CharacterFootEffects::m_AudioSource)
      .Field("m_StepClipSet", &CharacterFootEffects::m_StepClipSet)
      .Field("m_LandClipSet", &CharacterFootEffects::m_LandClipSet)
      .Field("m_WalkSpreadDistance", &CharacterFootEffects::m_WalkSpreadDistance)
      .Field("m_RunSpreadDistance", &CharacterFootEffects::m_RunSpreadDistance)
      .Field("m_CrouchSpreadDistance", &CharacterFootEffects::m_CrouchSpreadDistance)
      .Field("m_PoseFeetWhileUnseen", &CharacterFootEffects::m_PoseFeetWhileUnseen);
}
