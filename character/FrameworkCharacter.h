#pragma once
// The game-level companion on every character: its nickname, the skin choice at spawn, the power-ups,
// and the despawn when the match ends.
#include <string>

#include "engine/core/Component.h"
#include "framework/GameMatch.h"

namespace Controller::Character {
class BaseCharacter;
}

namespace Framework::Character {

class FrameworkCharacter : public Engine::Component {
  ENGINE_TYPE(FrameworkCharacter)
 public:
  Controller::Character::BaseCharacter* BaseCharacter() const { return m_Character.Get(); }
  /// The nickname drawn on creation. A placeholder: the nickname database arrives with the social
  /// layer, whose FakeNickname record (name and language) replaces this plain text.
  const std::string& FakeNicknameText() const { return m_FakeNickname; }

  /// Chooses the skin and initialises the power-ups. The skin catalogue and the power-ups arrive in
  /// their own parts; until then this has nothing to choose from.
  virtual void OnSpawned();
  /// Despawns the character through its network identity.
  virtual void OnMatchEnded(Framework::GameMatch::GameMatchResult result);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::Ref<Controller::Character::BaseCharacter> m_Character;
  std::string m_FakeNickname;
};

}  // namespace Framework::Character
