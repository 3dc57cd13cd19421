#pragma once
// Hit points with damage, death and revival. Damage to a dead character is ignored; a fatal hit
// publishes "OnCharacterDeath" before "OnCharacterDamage"; a negative amount heals up to m_MaxHealth.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

namespace Engine {
class AudioSource;
}
namespace Framework {
class AudioClipSet;
class INetworkCharacter;
}  // namespace Framework

namespace Controller::Character {

/// Told of a death on the authority side. No component of the game implements it; the hook stays.
class INetworkHealthMonitor {
 public:
  virtual ~INetworkHealthMonitor() = default;
  virtual void Die(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer) = 0;
};

class Health : public Engine::Component {
  ENGINE_TYPE(Health)
 public:
  int CurrentHealth() const { return m_CurrentHealth; }
  bool IsAlive() const { return m_CurrentHealth > 0; }
  int MaxHealth() const { return m_MaxHealth; }

  /// Invoked by Revive.
  Engine::Signal<> OnReviveEvent;
  /// Invoked by every accepted hit (amount, position, force, killer).
  Engine::Signal<int, Engine::Vector3, Engine::Vector3, Engine::SceneObject*> OnDamageEvent;
  /// Invoked by Die (position, force, killer).
  Engine::Signal<Engine::Vector3, Engine::Vector3, Engine::SceneObject*> OnDeathEvent;

  /// A hit of `amount` points from `killer` (may be null) at `position` with `force`.
  virtual void Damage(int amount, Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer);
  /// Health to 0, the death sound, OnDeathEvent and "OnCharacterDeath"; nothing on a dead character
  /// unless `ignoreAlive`.
  virtual void Die(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer, bool ignoreAlive);
  /// Health back to m_MaxHealth, then OnReviveEvent.
  virtual void Revive();

  void Awake() override;

  /// Hit points after creation and after revival. [Limit: > 0] Set per character in the editor.
  int m_MaxHealth = 100;
  std::shared_ptr<Framework::AudioClipSet> m_DeathAudioClipSet;
  std::shared_ptr<Framework::AudioClipSet> m_DamageAudioClipSet;
  Engine::Ref<Engine::AudioSource> m_HealthAudioSource;

 private:
  void Play(const std::shared_ptr<Framework::AudioClipSet>& clipSet);

  int m_CurrentHealth = 0;
  // Found on creation on the same object (so they live as long as this component); may be null.
  INetworkHealthMonitor* m_NetworkHealthMonitor = nullptr;
  Engine::Ref<Engine::Component> m_NetworkHealthMonitorOwner;
  Framework::INetworkCharacter* m_NetworkCharacter = nullptr;
  Engine::Ref<Engine::Component> m_NetworkCharacterOwner;
};

/// The health component characters carry; adds nothing.
class CharacterHealth : public Health {
  ENGINE_TYPE(CharacterHealth)
};

}  // namespace Controller::Character
