#pragma once
// The character class on every character's scene object (player, bots, enemies): its actor id, the
// components it finds on its object, and the hooks the network identity's callbacks reach.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Framework {
class INetworkCharacter;
}
namespace Controller::Character {

// Components of the character on the same object. The skin handler's header lands with the skins.
class CharacterLocomotion;
class CharacterLocomotionHandler;
class CharacterSkinHandler;
class AnimatorMonitor;
class CharacterAbilities;
class CharacterHealth;

class BaseCharacter : public Engine::Component {
  ENGINE_TYPE(BaseCharacter)
 public:
  int ActorId() const { return m_ActorId; }
  Character::CharacterLocomotion* CharacterLocomotion() const { return m_CharacterLocomotion; }
  Character::CharacterLocomotionHandler* CharacterLocomotionHandler() const { return m_CharacterLocomotionHandler; }
  CharacterSkinHandler* SkinHandler() const { return m_SkinHandler; }
  Framework::INetworkCharacter* NetworkCharacter() const { return m_NetworkCharacterOwner ? m_NetworkCharacter : nullptr; }
  CharacterHealth* Health() const { return m_Health.Get(); }
  Character::AnimatorMonitor* AnimatorMonitor() const { return m_AnimatorMonitor; }
  Character::CharacterAbilities* CharacterAbilities() const { return m_CharacterAbilities; }
  /// Not written by game logic; the displayed nickname is FrameworkCharacter's.
  const std::string& Nickname() const { return m_Nickname; }
  bool IsInitialized() const { return m_IsInitialized; }

  /// Stores the actor id, marks the character initialised and initialises the network identity (whose
  /// OnSpawned reaches OnNetworkCharacterSpawned).
  virtual void Initialize(int actorId);
  virtual void OnNetworkCharacterSpawned() {}
  virtual void OnNetworkCharacterWillDespawn() {}
  virtual void OnNetworkCharacterDespawned() {}
  /// Subscribed to "OnCharacterDeath" on the own object; nothing here.
  virtual void OnDeath(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer) {}
  /// Reached through the health's OnReviveEvent: puts the body on the ground under the animator's spine
  /// bone, publishes "OnCharacterRevive".
  virtual void OnRevive();
  /// How far below the spine the ground is looked for on revival. [Units: m]
  static constexpr float kReviveGroundSearch = 2.0f;

  /// Find the components and connect the hooks / disconnect them; overrides call these first.
  void Awake() override;
  void OnDestroy() override;

 private:
  // Handlers bound to this object; they forward to the virtual hooks so overrides are reached.
  void HandleSpawned() { OnNetworkCharacterSpawned(); }
  void HandleWillDespawn() { OnNetworkCharacterWillDespawn(); }
  void HandleDespawned() { OnNetworkCharacterDespawned(); }
  void HandleDeath(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer) {
    OnDeath(position, force, killer);
  }
  void HandleRevive() { OnRevive(); }

  int m_ActorId = 0;
  // Components on the same object, found on creation; they live as long as the character.
  Character::CharacterLocomotion* m_CharacterLocomotion = nullptr;
  Character::CharacterLocomotionHandler* m_CharacterLocomotionHandler = nullptr;
  CharacterSkinHandler* m_SkinHandler = nullptr;
  Framework::INetworkCharacter* m_NetworkCharacter = nullptr;
  Engine::Ref<Engine::Component> m_NetworkCharacterOwner;  // the identity as a component: null once destroyed
  Engine::Ref<CharacterHealth> m_Health;
  Character::AnimatorMonitor* m_AnimatorMonitor = nullptr;
  Character::CharacterAbilities* m_CharacterAbilities = nullptr;
  std::string m_Nickname;
  bool m_IsInitialized = false;
};

}  // namespace Controller::Character
