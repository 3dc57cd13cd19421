#pragma once
// Base of the HUD monitors bound to the local player: it hears "OnLocalCharacterSpawned" and keeps the character.
#include "engine/core/Component.h"

namespace Controller::Character {

class BaseCharacter;

class CharacterMonitor : public Engine::Component {
  ENGINE_TYPE(CharacterMonitor)
 public:
  BaseCharacter* Character() const { return m_Character.Get(); }

  /// Stores the character; monitors override it (and call the base).
  virtual void OnAttachCharacter(BaseCharacter* character);

  /// Subscribe and unsubscribe "OnLocalCharacterSpawned"; monitors that override them call these.
  void Awake() override;
  void OnDestroy() override;

 protected:
  Engine::Ref<BaseCharacter> m_Character;

 private:
  void HandleLocalCharacterSpawned(BaseCharacter* character) { OnAttachCharacter(character); }
};

}  // namespace Controller::Character
