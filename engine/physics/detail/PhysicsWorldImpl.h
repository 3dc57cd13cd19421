#pragma once
// Private to engine/physics: the inside of PhysicsWorld, shared by PhysicsWorld.cpp (registration,
// sync, step, events) and PhysicsQueries.cpp (queries).
//
// Sections: Bullet objects · registered components · trigger and contact pair sets · pending events ·
// cached query shapes · member functions (defined in the two .cpp files).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {

namespace PhysicsDetail {
/// Physics::StaticWorldVersion: one counter for the process, so a new world never repeats a number.
inline uint64_t staticWorldVersion = 1;
/// Bumped whenever a moving object's broadphase box may have changed (or objects came or went): the
/// moving-object tree of MovingCollidersInBox is rebuilt on the next query after a change.
inline uint64_t movingWorldStamp = 1;
inline void MovingWorldChanged() { ++movingWorldStamp; }
inline void StaticWorldChanged() {
  ++staticWorldVersion;
  MovingWorldChanged();
}
}  // namespace PhysicsDetail

class CharacterJoint;

/// A capsule for sweeps and overlaps whose size is set per query (no allocation).
class QueryCapsuleShape : public btCapsuleShape {
 public:
  QueryCapsuleShape() : btCapsuleShape(0.5f, 1.0f) {}
  void Set(float radius, float halfHeight) {
    m_implicitShapeDimensions.setValue(radius, halfHeight, radius);
    m_collisionMargin = radius;
  }
};

struct PhysicsWorld::Impl {
  // Decides which object pairs the broadphase keeps: layer matrix, trigger rule, no static-static.
  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  /// Two colliders that overlap (triggers) or touch (contacts); a has the lower instance id.
  struct Pair {
    int64_t idA = 0, idB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    const btPersistentManifold* manifold = nullptr;  // this step's manifold (contacts only)
    bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool operator==(const Pair& o) const { return idA == o.idA && idB == o.idB; }
  };

  enum class EventKind { TriggerExit, TriggerEnter, CollisionEnter };
  struct Event {
    EventKind kind;
    Ref<Collider> a, b;
    int64_t idA, idB;
    // Collision enter, seen from a: contacts [contactsBegin, contactsBegin + contactCount) of eventContacts.
    size_t contactsBegin = 0, contactCount = 0;
    Vector3 relativeVelocity{0, 0, 0};  // b's velocity relative to a
    Vector3 impulse{0, 0, 0};           // on a
  };

  /// A collision enter reported by a kinematic mover (Physics::ReportContact), delivered with the rest.
  void QueueContact(Collider* mover, Collider* other, const Vector3& point, const Vector3& normal,
                    const Vector3& moverVelocity);

  explicit Impl(PhysicsWorld* owner);
  ~Impl();

  PhysicsWorld* self;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  PairFilter pairFilter;

  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::vector<CharacterJoint*> joints;
  std::vector<Rigidbody*> writeOrder;  // bodies by hierarchy depth (parents first)
  std::vector<Rigidbody*> written;     // scratch of WriteBack
  bool writeOrderDirty = true;
  bool jointsPending = false;

  std::vector<Pair> triggerPairs, contactPairs;  // as of the last step, sorted
  std::vector<Pair> stepTriggers, stepContacts;  // being built
  std::vector<Event> events;
  std::vector<ContactPoint> eventContacts;

  // Cached shapes and objects for queries (set per query, never allocated per query).
  btSphereShape querySphere{0.5f};
  QueryCapsuleShape queryCapsule;
  btCollisionObject queryObject;
  btCollisionObject penetrationA, penetrationB;

  // ---- Registration (PhysicsWorld.cpp) ----
  void Attach(Collider* c);
  void Detach(Collider* c);
  Rigidbody* FindOwnerBody(const Collider* c) const;
  bool EnsureShape(Collider* c);
  void RefreshBodyShape(Rigidbody* b);
  void SetObjectFilter(btCollisionObject* o, int layer, int flags);
  void ReinsertObject(btCollisionObject* o);
  void BuildJoint(CharacterJoint* j);
  void TearDownJoint(CharacterJoint* j);
  void TearDownJointsOf(Rigidbody* b);
  void ColliderLocalToBody(const Collider* c, const Rigidbody* b, btTransform& out) const;
  btTransform BodyTargetPose(const Rigidbody* b) const;
  void PlaceColliderObject(Collider* c, const btTransform& bodyPose);
  void RemovePairsOf(Collider* c, bool deliverExits);
  /// Updates an object's broadphase box (and marks the moving-object tree stale).
  void UpdateAabb(btCollisionObject* o) {
    world.updateSingleAabb(o);
    PhysicsDetail::MovingWorldChanged();
  }
  /// The broadphase boxes of every object that is not static, for MovingCollidersInBox: a handful of
  /// characters and doors among hundreds of static pieces, so a box test there skips the static tree.
  btDbvt movingTree;
  std::vector<std::pair<btBroadphaseProxy*, btDbvtNode*>> movingLeaves;  // in the world's list order
  std::vector<btBroadphaseProxy*> movingProxies;                         // scratch of RefreshMovingTree
  uint64_t movingTreeStamp = 0;
  void RefreshMovingTree();
  /// Kinematic bodies that stay put sleep (see Sync); `staticSeen` is the static world version the
  /// last sync saw.
  static constexpr int kStillSyncsToSleep = 4;
  uint64_t staticSeen = 0;
  void SleepWhileStill(Rigidbody* b, bool wake);
  /// Puts a dormant body at its transform's pose (no velocity from the jump) and wakes it.
  void PlaceDormant(Rigidbody* b);

  // ---- Queries (PhysicsQueries.cpp) ----
  struct QueryFilter;
  struct RayClosestCallback;
  struct RayAllCallback;
  struct SweepClosestCallback;
  struct SweepAllCallback;
  struct OverlapCollect;
  struct DeepestContact;
  bool Raycast(const btVector3& from, const btVector3& to, const QueryFilter& filter, RaycastHit& hit);
  int RaycastAll(const btVector3& from, const btVector3& to, const QueryFilter& filter, RaycastHit* results,
                 int maxResults);
  bool Sweep(const btConvexShape* shape, const btTransform& from, const btTransform& to, const Vector3& origin,
             const Vector3& direction, float distance, const QueryFilter& filter, RaycastHit& hit);
  int SweepAll(const btConvexShape* shape, const btTransform& from, const btTransform& to, const Vector3& origin,
               const Vector3& direction, float distance, const QueryFilter& filter, RaycastHit* results,
               int maxResults);
  int Overlap(btCollisionShape* shape, const btTransform& pose, const QueryFilter& filter, Collider** results,
              int maxResults);
  bool Penetration(const Collider* a, const Vector3& posA, const Quaternion& rotA, const Collider* b,
                   const Vector3& posB, const Quaternion& rotB, Vector3& direction, float& distance);
  void CollectStatic(Scene* scene, int layerMask, std::vector<Vector3>& vertices, std::vector<int>& indices);

  // ---- Step (PhysicsWorld.cpp) ----
  void Sync();
  void WriteBack();
  void FindEvents();
  void Deliver();
  bool PairStillCurrent(const std::vector<Pair>& set, int64_t idA, int64_t idB) const;
  void UpdateSolverIterations();
  void DetachAll();
};

}  // namespace Engine
