#include "character/CharacterPushTypes.h"

#include "character/PushCharacter.h"
#include "character/PushableCharacter.h"
#include "character/Ragdoll.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "framework/AudioClipSet.h"

void RegisterCharacterPushTypes() {
  using namespace Controller::Character;
  using Engine::TypeRegistry;

  TypeRegistry::Register<PushCharacter>("Controller.Character.PushCharacter")
      .Base<DetectObjectBase>()
      .Field("CanPushPlayer", &PushCharacter::CanPushPlayer)
      .Field("m_CheckAngle", &PushCharacter::m_CheckAngle)
      .Field("m_Force", &PushCharacter::m_Force)
      .Field("m_AudioSource", &PushCharacter::m_AudioSource)
      .Field("m_PushClipSet", &PushCharacter::m_PushClipSet);
  TypeRegistry::Register<PushableCharacter>("Controller.Character.PushableCharacter")
      .Base<Ability>()
      .Field("m_RagdollStopDelay", &PushableCharacter::m_RagdollStopDelay)
      .Field("m_HideWhenPushed", &PushableCharacter::m_HideWhenPushed)
      .Field("m_GroundMask", &PushableCharacter::m_GroundMask);
  TypeRegistry::Register<Ragdoll>("Controller.Character.Ragdoll")
      .Base<Ability>()
      .Field("m_StartOnDeath", &Ragdoll::m_StartOnDeath)
      .Field("m_SetCameraType", &Ragdoll::m_SetCameraType)
      .Field("m_StartDelay", &Ragdoll::m_StartDelay)
      .Field("m_DeathForceMultiplier", &Ragdoll::m_DeathForceMultiplier);
}
