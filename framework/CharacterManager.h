#pragma once
// The character templates of the game (player and bot) and the two creation calls the spawn routine uses.
#include <memory>

#include "engine/core/Component.h"
#include "engine/data/Template.h"

namespace Controller::Character {
class PlayerCharacter;
class NpcCharacter;
}  // namespace Controller::Character

namespace Framework {

class CharacterManager : public Engine::Component {
  ENGINE_TYPE(CharacterManager)
 public:
  /// A player from m_PlayerCharacterPrefab at the pose; `parent` is accepted and not used.
  Controller::Character::PlayerCharacter* CreatePlayer(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                                       Engine::Transform* parent = nullptr);
  /// A bot from m_BotCharacterPrefab at the pose; `parent` is accepted and not used.
  Controller::Character::NpcCharacter* CreateBot(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                                 Engine::Transform* parent = nullptr);

  /// Template whose root carries a PlayerCharacter. Set in the editor.
  std::shared_ptr<Engine::Template> m_PlayerCharacterPrefab;
  /// Template whose root carries an NpcCharacter. Set in the editor.
  std::shared_ptr<Engine::Template> m_BotCharacterPrefab;
};

}  // namespace Framework
