#include "character/BaseCharacter.h"

#include "character/Health.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/INetworkCharacter.h"
#include "toolkit/EventHandler.h"

namespace Controller::Character {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

void BaseCharacter::Awake() {
  // The motor, the locomotion handler, the skin handler, the animator monitor and the ability set are
  // looked up here, in that order around the identity and the health, as those components land.
  m_NetworkCharacter = GetComponent<Framework::INetworkCharacter>();
  m_NetworkCharacterOwner = dynamic_cast<Engine::Component*>(m_NetworkCharacter);
  m_Health = GetComponent<CharacterHealth>();

  if (Framework::INetworkCharacter* identity = NetworkCharacter()) {
    identity->OnSpawned().Add(Engine::Delegate<void()>(this, &BaseCharacter::HandleSpawned));
    identity->OnWillDespawn().Add(Engine::Delegate<void()>(this, &BaseCharacter::HandleWillDespawn));
    identity->OnDespawned().Add(Engine::Delegate<void()>(this, &BaseCharacter::HandleDespawned));
  }
  EventHandler::Subscribe(gameObject(), CharacterEvents::OnCharacterDeath, this, &BaseCharacter::HandleDeath);
  if (CharacterHealth* health = m_Health.Get())
    health->OnReviveEvent.Add(Engine::Delegate<void()>(this, &BaseCharacter::HandleRevive));
}

void BaseCharacter::OnDestroy() {
  if (Framework::INetworkCharacter* identity = NetworkCharacter()) {
    identity->OnSpawned().Remove(Engine::Delegate<void()>(this, &BaseCharacter::HandleSpawned));
    identity->OnWillDespawn().Remove(Engine::Delegate<void()>(this, &BaseCharacter::HandleWillDespawn));
    identity->OnDespawned().Remove(Engine::Delegate<void()>(this, &BaseCharacter::HandleDespawned));
  }
  EventHandler::Unsubscribe(gameObject(), CharacterEvents::OnCharacterDeath, this, &BaseCharacter::HandleDeath);
  if (CharacterHealth* health = m_Health.Get())
    health->OnReviveEvent.Remove(Engine::Delegate<void()>(this, &BaseCharacter::HandleRevive));
}

void BaseCharacter::Initialize(int actorId) {
  m_ActorId = actorId;
  m_IsInitialized = true;
  if (Framework::INetworkCharacter* identity = NetworkCharacter()) identity->Initialize();
  else Engine::Log::Error("Character '{}' has no network identity (NetworkCharacter); it never spawns", name());
}

void BaseCharacter::OnRevive() {
  // Moving the motor's body to the spine bone and re-centring the skin come with the motor, the
  // animator and the skins; the revive event is what the listeners need.
  EventHandler::Execute(gameObject(), CharacterEvents::OnCharacterRevive);
}

}  // namespace Controller::Character
