/*
 * Both calls pass their own template and the pose to NetworkManager::Spawn and return its result
 * directly; they differ only in the template and the component type asked for.
 */
#include "framework/CharacterManager.h"

#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "framework/NetworkManager.h"

namespace Framework {

Controller::Character::PlayerCharacter* CharacterManager::CreatePlayer(const Engine::Vector3& position,
                                                                       const Engine::Quaternion& rotation,
                                                                       Engine::Transform*) {
  return NetworkManager::Spawn<Controller::Character::PlayerCharacter>(m_PlayerCharacterPrefab, position, rotation);
}

Controller::Character::NpcCharacter* CharacterManager::CreateBot(const Engine::Vector3& position,
                                                                 const Engine::Quaternion& rotation,
                                                                 Engine::Transform*) {
  // The type argument has to agree with the component on the template's root, since that component
  // is what the caller receives.
  return NetworkManager::Spawn<Controller::Character::NpcCharacter>(m_BotCharacterPrefab, position, rotation);
}

}  // namespace Framework
