/*
 * Keeps the layer collision matrix and gravity as shared global state, and works out which body,
 * transform or object a hit belongs to. The setters store the new value first and then notify the
 * PhysicsWorld if there is one, so settings can be made before a world exists. Layer changes
 * notify the world when a mask really changed, while SetGravity does so for any finite vector.
 * Nothing here locks the state.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {
// Bit n of entry L is set when layers L and n collide. The matrix must stay symmetric, because
// GetIgnoreLayerCollision reads one half.
std::array<uint32_t, 32> g_LayerMasks = [] {
  std::array<uint32_t, 32> a{};
  a.fill(~0u);
  return a;
}();
Vector3 g_Gravity(0.0f, -9.81f, 0.0f);

bool ValidLayer(int layer, const char* what) {
  if (layer >= 0 && layer < 32) return true;
  Log::Error("{}: layer {} is outside 0..31", what, layer);
  return false;
}
}  // namespace

// ---- Hits and collisions ----

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
// Prefers the body's transform, whereas gameObject() gives the collider's own object, so the two
// can differ for a child collider.
Transform* RaycastHit::transform() const {
  if (!collider) return nullptr;
  Rigidbody* rb = collider->attachedRigidbody();
  return rb ? rb->transform() : collider->transform();
}
SceneObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

SceneObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

QueryIgnore& QueryIgnore::Add(const Collider* collider) {
  // Duplicates leave before the capacity check, so adding a collider again to a full list logs
  // nothing.
  if (!collider || HasCollider(collider)) return *this;
  if (m_Count == kMaxColliders) {
    Log::Error("QueryIgnore holds at most {} colliders; '{}' is not skipped", kMaxColliders, collider->name());
    return *this;
  }
  m_Colliders[m_Count++] = collider;
  return *this;
}

// ---- Layers ----

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1, "Physics::IgnoreLayerCollision") || !ValidLayer(layer2, "Physics::IgnoreLayerCollision"))
    return;
  const uint32_t before1 = g_LayerMasks[layer1], before2 = g_LayerMasks[layer2];
  if (ignore) {
    // Ignoring 3 and 5 clears bit 5 (0x20) in entry 3 and bit 3 (0x08) in entry 5.
    g_LayerMasks[layer1] &= ~(1u << layer2);
    g_LayerMasks[layer2] &= ~(1u << layer1);
  } else {
    g_LayerMasks[layer1] |= 1u << layer2;
    g_LayerMasks[layer2] |= 1u << layer1;
  }
  if (before1 == g_LayerMasks[layer1] && before2 == g_LayerMasks[layer2]) return;
  if (PhysicsWorld* w = PhysicsWorld::Instance()) w->LayerMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (!ValidLayer(layer1, "Physics::GetIgnoreLayerCollision") || !ValidLayer(layer2, "Physics::GetIgnoreLayerCollision"))
    return false;
  return (g_LayerMasks[layer1] & (1u << layer2)) == 0;
}

// Wraps instead of logging: layer 33 reads entry 1.
int Physics::GetLayerCollisionMask(int layer) { return static_cast<int>(g_LayerMasks[layer & 31]); }

void Physics::ResetLayerCollisionMatrix() {
  bool changed = std::any_of(g_LayerMasks.begin(), g_LayerMasks.end(), [](uint32_t m) { return m != ~0u; });
  g_LayerMasks.fill(~0u);
  if (changed)
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->LayerMatrixChanged();
}

// ---- World ----

Vector3 Physics::gravity() { return g_Gravity; }

void Physics::SetGravity(const Vector3& g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
    Log::Error("Physics::SetGravity: gravity is not a number");
    return;
  }
  g_Gravity = g;
  if (PhysicsWorld* w = PhysicsWorld::Instance()) w->GravityChanged();
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::Instance()) w->SyncTransforms();
}

}  // namespace Engine
