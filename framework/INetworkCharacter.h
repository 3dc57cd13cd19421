#pragma once
// The network identity of a character, as the rest of the game sees it. In this single-player game
// every character is owned locally and the device is the authority: IsOwner and IsServer are true.
#include "engine/core/Delegate.h"

namespace Framework {

class INetworkPhysicsObject;

class INetworkCharacter {
 public:
  virtual ~INetworkCharacter() = default;
  virtual bool IsOwner() const = 0;
  virtual bool IsServer() const = 0;
  /// The physics facade on the same scene object, or null.
  virtual INetworkPhysicsObject* PhysicsObject() const = 0;
  virtual Engine::Signal<>& OnWillDespawn() = 0;
  virtual Engine::Signal<>& OnSpawned() = 0;
  virtual Engine::Signal<>& OnDespawned() = 0;
  /// Raises OnSpawned.
  virtual void Initialize() = 0;
  /// Raises OnWillDespawn, requests destruction of the character's scene object, raises OnDespawned.
  virtual void Despawn() = 0;
};

}  // namespace Framework
