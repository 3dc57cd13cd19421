/*
 * Runs a character's hit points from full health to death and back. Damage lowers the count and
 * hands a fatal hit to Die, which empties it and tells listeners; Revive refills it. Hits and
 * deaths are announced first through the component's own signal, then through the object's event.
 * Until Awake has filled the count it is 0, so hits are ignored.
 */
#include "character/Health.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "framework/AudioManager.h"
#include "framework/INetworkCharacter.h"
#include "toolkit/EventHandler.h"

namespace Controller::Character {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

void Health::Awake() {
  m_NetworkCharacter = GetComponent<Framework::INetworkCharacter>();
  // The plain interface pointer cannot show that its component is gone, so Die tests this
  // reference before using it.
  m_NetworkCharacterOwner = dynamic_cast<Engine::Component*>(m_NetworkCharacter);
  m_NetworkHealthMonitor = GetComponent<INetworkHealthMonitor>();
  m_NetworkHealthMonitorOwner = dynamic_cast<Engine::Component*>(m_NetworkHealthMonitor);
  m_CurrentHealth = m_MaxHealth;
}

void Health::Damage(int amount, Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer) {
  if (m_CurrentHealth < 1) return;
  // With 30 points left, a hit of 50 gives -20 and one of 30 gives 0; both are fatal. An amount of
  // -20 at 90 of 100 gives 110, cut to 100.
  int remaining = m_CurrentHealth - amount;
  if (remaining < 0) {
    m_CurrentHealth = 0;
    // The count is already 0, so without the true flag Die would return at once.
    Die(position, force, killer, true);
  } else {
    m_CurrentHealth = std::min(remaining, m_MaxHealth);
    if (m_CurrentHealth > 0) Play(m_DamageAudioClipSet);
    else Die(position, force, killer, true);
  }
  OnDamageEvent.Invoke(amount, position, force, killer);
  EventHandler::Execute<int, Engine::Vector3, Engine::Vector3, Engine::SceneObject*>(
      gameObject(), CharacterEvents::OnCharacterDamage, amount, position, force, killer);
}

void Health::Die(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer, bool ignoreAlive) {
  if (m_CurrentHealth <= 0 && !ignoreAlive) return;
  // Mended fault: a character without its network identity would fail here; the monitor step is
  // skipped instead (it is only ever told on the authority side, which needs the identity to ask).
  Framework::INetworkCharacter* identity = m_NetworkCharacterOwner ? m_NetworkCharacter : nullptr;
  if (identity && identity->IsServer() && m_NetworkHealthMonitorOwner)
    m_NetworkHealthMonitor->Die(position, force, killer);
  // Emptied before the events go out, so listeners already see a dead character and a further hit
  // from one of them is dropped.
  m_CurrentHealth = 0;
  Play(m_DeathAudioClipSet);
  OnDeathEvent.Invoke(position, force, killer);
  EventHandler::Execute<Engine::Vector3, Engine::Vector3, Engine::SceneObject*>(
      gameObject(), CharacterEvents::OnCharacterDeath, position, force, killer);
}

void Health::Revive() {
  m_CurrentHealth = m_MaxHealth;
  OnReviveEvent.Invoke();
}

void Health::Play(const std::shared_ptr<Framework::AudioClipSet>& clipSet) {
  Engine::AudioSource* source = m_HealthAudioSource.Get();
  if (!source || !clipSet) return;
  if (Framework::AudioManager* audio = Framework::AudioManager::Instance()) audio->PlayAudioClipSet(source, clipSet.get());
}

}  // namespace Controller::Character
