#pragma once
// The network identity on every character's scene object: always owner and authority, spawned by
// Initialize, despawned by Despawn (which destroys the character's scene object).
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "framework/INetworkCharacter.h"

namespace Framework {

class NetworkCharacter : public Engine::Component, public INetworkCharacter {
  ENGINE_TYPE(NetworkCharacter)
 public:
  bool IsOwner() const override { return true; }
  bool IsServer() const override { return true; }
  INetworkPhysicsObject* PhysicsObject() const override { return m_PhysicsObject; }
  Engine::Signal<>& OnWillDespawn() override { return m_OnWillDespawn; }
  Engine::Signal<>& OnSpawned() override { return m_OnSpawned; }
  Engine::Signal<>& OnDespawned() override { return m_OnDespawned; }
  void Initialize() override;
  void Despawn() override;

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnDeath(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer);

  // Found on creation; a component on the same object, so it lives as long as this one.
  INetworkPhysicsObject* m_PhysicsObject = nullptr;
  Engine::Signal<> m_OnSpawned;
  Engine::Signal<> m_OnWillDespawn;
  Engine::Signal<> m_OnDespawned;
};

}  // namespace Framework
