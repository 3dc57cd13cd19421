#include "framework/NetworkCharacter.h"

#include "engine/core/SceneObject.h"
#include "framework/INetworkPhysicsObject.h"
#include "toolkit/EventHandler.h"

namespace Framework {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

void NetworkCharacter::Awake() {
  m_PhysicsObject = GetComponent<INetworkPhysicsObject>();
  // There is no remote peer to tell of a death; the subscription keeps the identity's place on the bus.
  EventHandler::Subscribe(gameObject(), CharacterEvents::OnCharacterDeath, this, &NetworkCharacter::OnDeath);
}

void NetworkCharacter::OnDestroy() {
  EventHandler::Unsubscribe(gameObject(), CharacterEvents::OnCharacterDeath, this, &NetworkCharacter::OnDeath);
}

void NetworkCharacter::OnDeath(Engine::Vector3, Engine::Vector3, Engine::SceneObject*) {}

void NetworkCharacter::Initialize() { m_OnSpawned.Invoke(); }

void NetworkCharacter::Despawn() {
  m_OnWillDespawn.Invoke();
  Engine::Destroy(gameObject());
  m_OnDespawned.Invoke();
}

}  // namespace Framework
