#pragma once
// The one Bullet world for the loaded scenes, as an engine system. Each fixed step it syncs moved
// transforms into Bullet, runs one Bullet step of exactly the fixed step, writes dynamic bodies back to
// their transforms and works out trigger and collision events; AfterFixedStep delivers them.
// Components find the world through Ensure(), which installs it into Application on first use.
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Math.h"

class btDiscreteDynamicsWorld;

namespace Engine {

class CharacterJoint;
class Collider;
class Rigidbody;
class Scene;

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world in use, or null when none exists.
  static PhysicsWorld* Instance();
  /// The world in use; creates one and adds it to Application when there is none.
  static PhysicsWorld& Ensure();

  // EngineSystem
  int Order() const override { return -100; }
  const char* SystemName() const override { return "Physics"; }
  void FixedStep(float dt) override;
  void AfterFixedStep() override;
  void EndFrame() override;
  void Shutdown() override;

  /// Pushes moved transforms and edited collider/body fields into Bullet.
  void SyncTransforms();
  /// FixedStep then AfterFixedStep (tools and tests that drive the world without Application).
  void Step(float dt);

  /// The Bullet world itself, for benchmarks and tools that compare with raw Bullet calls.
  btDiscreteDynamicsWorld* bulletWorld() const;
  int colliderCount() const;
  int bodyCount() const;

  // ---- Called by the components ----
  void AddCollider(Collider* c);
  /// deliverExits: false only from a destructor, when the collider can no longer be handed out.
  void RemoveCollider(Collider* c, bool deliverExits = true);
  /// The collider's shape fields, trigger flag or object changed: rebuild it in place.
  void RebuildCollider(Collider* c);
  void AddBody(Rigidbody* b);
  /// reattach: false only from a destructor (the colliders are re-homed at the next sync instead).
  void RemoveBody(Rigidbody* b, bool reattach = true);
  void ApplyBodySettings(Rigidbody* b);
  /// Teleports a body and its transform (Rigidbody::SetPosition/SetRotation).
  void TeleportBody(Rigidbody* b, const Vector3& position, const Quaternion& rotation);
  void AddJoint(CharacterJoint* j);
  void RemoveJoint(CharacterJoint* j);
  void RebuildJoint(CharacterJoint* j);
  void LayerMatrixChanged();
  /// The body's collision group changed: its pairs are worked out again.
  void CollisionGroupChanged(Rigidbody* b);
  void GravityChanged();

  struct Impl;

 private:
  friend struct PhysicsQueryAccess;
  std::unique_ptr<Impl> m;
};

}  // namespace Engine
