#pragma once
// Physics queries and settings: ray, sphere and capsule casts, overlaps, penetration, the layer
// collision matrix and gravity. Every query takes a layer mask (bit n = layer n) and a trigger rule.
//
// Query semantics (docs/physics.md has the long version):
//  - Queries see the world as of the last sync: the start of each physics step and the end of each
//    frame, plus changes made through the physics API (enable/disable, collider setters,
//    Rigidbody::SetPosition). Physics::SyncTransforms() syncs moved transforms now.
//  - Rays report the surfaces they enter: a ray that starts inside a collider does not hit that
//    collider; mesh colliders are hit on their front faces only.
//  - A sphere or capsule cast that starts overlapping a collider and moves into it reports that
//    collider at distance 0, with normal = -direction and point = the cast's origin (point1 for
//    capsules). A cast that starts overlapping and moves away from (or along) the surface it touches
//    does not report it, so a character resting on a floor can cast sideways.
//  - Single-hit queries return the closest hit; NonAlloc queries return every collider hit once (its
//    closest hit), closest first, at most maxResults (the closest ones).
//  - Distances are clamped to kMaxQueryDistance; a zero or non-finite direction is a miss.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Collider;
class Rigidbody;
class Scene;
class SceneObject;
class Transform;

/// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  /// World-space point of contact (see the header notes for casts that start inside).
  Vector3 point{0, 0, 0};
  /// Unit surface normal at the point, pointing out of the hit collider.
  Vector3 normal{0, 0, 0};
  /// Along the query direction from its origin. [Units: world units]
  float distance = 0;
  /// The collider hit (valid for the duration of the caller's frame step; keep a Ref<Collider> longer).
  Collider* collider = nullptr;
  /// Triangle of a mesh collider; -1 for other shapes.
  int triangleIndex = -1;

  Rigidbody* rigidbody() const;
  Transform* transform() const;
  SceneObject* gameObject() const;
};

/// Colliders a query skips, e.g. a character's own capsule: up to four colliders and one rigid body
/// (every collider attached to it). Cheap to build on the stack for each query.
class QueryIgnore {
 public:
  static constexpr int kMaxColliders = 4;
  QueryIgnore() = default;
  QueryIgnore(const Collider* collider) { Add(collider); }
  QueryIgnore(const Rigidbody* body) : m_Body(body) {}
  /// Logs an error when more than kMaxColliders are added.
  QueryIgnore& Add(const Collider* collider);
  QueryIgnore& SetRigidbody(const Rigidbody* body) {
    m_Body = body;
    return *this;
  }
  bool empty() const { return m_Count == 0 && m_Body == nullptr; }
  const Rigidbody* rigidbody() const { return m_Body; }
  bool HasCollider(const Collider* c) const {
    for (int i = 0; i < m_Count; ++i)
      if (m_Colliders[i] == c) return true;
    return false;
  }

 private:
  const Collider* m_Colliders[kMaxColliders] = {};
  int m_Count = 0;
  const Rigidbody* m_Body = nullptr;
};

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int AllLayers = ~0;
  /// Every layer but "Ignore Raycast" (layer 2).
  static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  /// Longest distance a query looks. [Units: world units]
  static constexpr float kMaxQueryDistance = 10000.0f;

  /// Whether queries with QueryTriggerInteraction::UseGlobal report triggers.
  static inline bool queriesHitTriggers = true;

  // ---- Rays ----
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal,
                      const QueryIgnore& ignore = {});
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  /// Every collider along the ray, closest first; returns how many were written. [Limit: maxResults >= 0]
  static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, RaycastHit* results, int maxResults,
                             float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal,
                             const QueryIgnore& ignore = {});
  /// A ray from start to end.
  static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal,
                       const QueryIgnore& ignore = {});
  static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);

  // ---- Sweeps ----
  /// Sweeps a sphere of `radius` from origin along direction. [Limit: radius > 0]
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal,
                         const QueryIgnore& ignore = {});
  static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* results,
                                int maxResults, float maxDistance = Mathf::Infinity,
                                int layerMask = DefaultRaycastLayers,
                                QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal,
                                const QueryIgnore& ignore = {});
  /// Sweeps the capsule whose end spheres are centred on point1 and point2. [Limit: radius > 0]
  static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal,
                          const QueryIgnore& ignore = {});
  static int CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                                 RaycastHit* results, int maxResults, float maxDistance = Mathf::Infinity,
                                 int layerMask = DefaultRaycastLayers,
                                 QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal,
                                 const QueryIgnore& ignore = {});

  // ---- Overlaps ----
  /// Colliders that overlap the sphere (touching is not overlapping), in instance-id order; returns
  /// how many were written.
  static int OverlapSphere(const Vector3& position, float radius, Collider** results, int maxResults,
                           int layerMask = AllLayers, QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal,
                           const QueryIgnore& ignore = {});
  static int OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, Collider** results,
                            int maxResults, int layerMask = AllLayers,
                            QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal,
                            const QueryIgnore& ignore = {});
  static bool CheckSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                          QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  /// Whether the two colliders, placed at the given object poses (their centres and the objects'
  /// scales still apply), overlap. If so, `direction` (unit) and `distance` are the shortest move of
  /// A that separates them. Works on disabled colliders too. False for null or shapeless colliders.
  static bool ComputePenetration(const Collider* colliderA, const Vector3& positionA, const Quaternion& rotationA,
                                 const Collider* colliderB, const Vector3& positionB, const Quaternion& rotationB,
                                 Vector3& direction, float& distance);

  // ---- Contacts of kinematic movers ----
  /// Kinematic bodies meet nothing static in Bullet; a mover that collides by its own sweeps (the
  /// character motor) reports a new touch here, and both sides get OnCollisionEnter with the world's
  /// other notifications after the coming physics step. `normal` points from `other` towards `mover`;
  /// `moverVelocity` is the mover's velocity. Logged and ignored for null or equal colliders.
  static void ReportContact(Collider* mover, Collider* other, const Vector3& point, const Vector3& normal,
                            const Vector3& moverVelocity);

  // ---- Layers ----
  /// Whether bodies on the two layers collide (and triggers on them report each other).
  /// Queries are not affected: they use their own mask. [Limit: layers 0..31]
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  /// Bit n set when `layer` collides with layer n.
  static int GetLayerCollisionMask(int layer);
  /// Every layer collides with every layer again.
  static void ResetLayerCollisionMatrix();

  // ---- World ----
  static Vector3 gravity();
  static void SetGravity(const Vector3& g);
  /// Brings the world up to date with transforms moved since the last sync.
  static void SyncTransforms();

  /// World-space triangles of the enabled, solid, static colliders of `scene` (all loaded scenes when
  /// null) whose object layer is in layerMask, in instance-id order. Indices are appended with the
  /// offset of the vertices already in `vertices`.
  static void CollectStaticGeometry(Scene* sceneOrNullForAll, int layerMask, std::vector<Vector3>& vertices,
                                    std::vector<int>& indices);

  // ---- Reusing query answers ----
  /// A number that changes whenever anything a query could hit changes outside moving bodies: a
  /// collider (static or not) or a body entering or leaving the world, a static collider placed
  /// again, an object's layer or kind changing, a world made or shut down. Moving bodies (dynamic or
  /// kinematic, and triggers riding on them) do not change it: ask MovingCollidersInBox for those.
  static uint64_t StaticWorldVersion();
  /// Whether the broadphase bounds of any collision object that is not static (a body, or a trigger
  /// riding on one) overlap the box, leaving out what `ignore` skips. A query that found no moving
  /// collider (or none hit), repeated with the same arguments while StaticWorldVersion is unchanged
  /// and no moving collider is in the box it sweeps, gives the same answer.
  static bool MovingCollidersInBox(const Vector3& min, const Vector3& max, const QueryIgnore& ignore = {});

};

}  // namespace Engine
