/*
 * Gives the registry the names of the character core's types, with each base ahead of the types
 * derived from it; only Health exposes fields.
 */
#include "character/CharacterTypes.h"

#include "character/BaseCharacter.h"
#include "character/CharacterMonitor.h"
#include "character/CharacterSpriteRendererTransparancy.h"
#include "character/FrameworkCharacter.h"
#include "character/Health.h"
#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/audio/AudioSource.h"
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
  // Adds no fields of its own; the four of Health are reached through the Base link.
  TypeRegistry::Register<CharacterHealth>("Controller.Character.CharacterHealth").Base<Health>();
  // m_Character is not registered because it is filled when the local player spawns, not from
  // data.
  TypeRegistry::Register<CharacterMonitor>("Controller.Character.CharacterMonitor");
  TypeRegistry::Register<CharacterSpriteRendererTransparancy>("Controller.Character.CharacterSpriteRendererTransparancy");
  // This type lives outside Controller::Character, and its registered name follows its own
  // namespace, with dots in place of the colons.
  TypeRegistry::Register<Framework::Character::FrameworkCharacter>("Framework.Character.FrameworkCharacter");
}
