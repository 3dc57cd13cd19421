// Physics queries over the Bullet world: rays, sphere and capsule sweeps, overlaps, penetration and
// the static geometry the navigation mesh is built from.
//
// Hot path rules: no allocation per query, no std::function; the callbacks filter on the broadphase
// proxy (layer bits in the proxy group, trigger flag in the object) before Bullet runs a narrowphase,
// and the cast shapes are cached in the world and resized per query.
//
// Sections: filter · callbacks · Physics entry points · penetration · static geometry.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace Engine {
using namespace PhysicsDetail;

// ---------------------------------------------------------------------------------------------
// Filter
// ---------------------------------------------------------------------------------------------

struct PhysicsWorld::Impl::QueryFilter {
  uint32_t mask = ~0u;
  bool triggers = true;
  const QueryIgnore* ignore = nullptr;  // null when nothing is skipped

  // Per object, before any narrowphase. Layer bits are in the proxy group: one bit for a collider's
  // own object, the union of the children's bits for a body's compound.
  bool Object(const btBroadphaseProxy* proxy) const {
    // For a compound this passes as soon as one child's layer matches, so Child() must still
    // decide about the child that was hit. With children on layers 3 and 5 the group is 0x28: mask
    // 0x20 lets the body through here, and a hit on the layer 3 child is turned down later.
    if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const int kind = o->getUserIndex();
    // The user pointer is cast to Rigidbody or Collider below, so an object tagged as neither must
    // leave before that.
    if (kind == kObjectForeign) return false;
    if (!triggers && (o->getUserIndex3() & kFlagTrigger)) return false;
    if (ignore) {
      // An ignored body drops out whole. Single ignored colliders inside its compound can't be
      // judged here, since the proxy stands for the entire body; Child() handles them.
      if (kind == kObjectBody) return static_cast<const Rigidbody*>(o->getUserPointer()) != ignore->rigidbody();
      const auto* c = static_cast<const Collider*>(o->getUserPointer());
      // A collider with its own collision object can still belong to a body, and is skipped along
      // with it. The null test on m_Body matters: when `ignore` names no body, its rigidbody() is
      // null and would otherwise equal the null m_Body of every unattached collider.
      if (ignore->HasCollider(c) || (c->m_Body && c->m_Body == ignore->rigidbody())) return false;
    }
    return true;
  }
  // Per compound child, once Bullet reports it.
  bool Child(const Collider* c) const {
    // The shift needs m_Layer in 0..31.
    if (!(mask & (1u << c->m_Layer))) return false;
    return !ignore || !ignore->HasCollider(c);
  }
  // The collider behind a hit, or null when the filter rejects it.
  const Collider* Resolve(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info, int& triangle) const {
    triangle = -1;
    // An object made from a single collider was fully checked by Object(), so Child() is not asked
    // again and the index is a real triangle index.
    if (o->getUserIndex() == kObjectCollider) {
      if (info) triangle = info->m_triangleIndex;
      return static_cast<const Collider*>(o->getUserPointer());
    }
    // For a compound, Bullet puts the child's index in m_triangleIndex. It is used to find the
    // collider and not passed on, so `triangle` stays -1.
    const Collider* c = ColliderOf(o, info ? info->m_triangleIndex : -1);
    return c && Child(c) ? c : nullptr;
  }
};

namespace {

bool HitsTriggers(QueryTriggerInteraction qti) {
  switch (qti) {
    case QueryTriggerInteraction::Ignore: return false;
    case QueryTriggerInteraction::Collide: return true;
    case QueryTriggerInteraction::UseGlobal: break;
  }
  return Physics::queriesHitTriggers;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Validates a query direction and distance; false for a query that cannot hit anything.
bool PrepareCast(const Vector3& origin, const Vector3& direction, float& maxDistance, Vector3& unitDirection) {
  // Infinity passes, because the clamp below makes it finite. Zero and negative distances are
  // misses.
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0.0f)) return false;
  float len = Magnitude(direction);
  // Shorter vectors have no dependable direction and would blow up in the division. The given
  // length has no other effect: direction (0,0,2) with distance 5 looks 5 units along (0,0,1), not
  // 10.
  if (!(len > 1e-6f)) return false;
  unitDirection = direction / len;
  // Written back through the reference, so the caller builds the end point and scales the hit
  // fractions with the same clamped length.
  maxDistance = std::min(maxDistance, Physics::kMaxQueryDistance);
  return true;
}

// Keeps the closest hit per collider, at most `max` of them (the closest). Distances hold hit
// fractions until Finish() turns them into world units.
struct HitBuffer {
  // The caller's array, filled in place, with room for `max` entries. `max` must be at least 1: at
  // 0 the buffer counts as full from the start and Offer() would read out[0]. ValidBuffer()
  // ensures this for the public queries.
  RaycastHit* out;
  int max;
  int count = 0;

  // Returns the fraction beyond which nothing can enter any more (1 while there is room).
  float Offer(const Collider* c, float fraction, const btVector3& point, const btVector3& normal, int triangle) {
    auto fill = [&](RaycastHit& h) {
      h.collider = const_cast<Collider*>(c);
      h.distance = fraction;
      h.point = ToEngine(point);
      h.normal = ToEngine(normal);
      h.triangleIndex = triangle;
    };
    // Looks for the collider first, so a mesh or a body part reported several times takes one slot
    // and keeps its nearest hit. With max 2 holding A at 0.6 and B at 0.3, a hit on C at 0.5
    // replaces A, and a later hit on B at 0.4 changes nothing.
    for (int i = 0; i < count; ++i) {
      if (out[i].collider != c) continue;
      if (fraction < out[i].distance) fill(out[i]);
      return Limit();
    }
    if (count < max) {
      fill(out[count++]);
      return Limit();
    }
    int worst = 0;
    for (int i = 1; i < count; ++i)
      if (out[i].distance > out[worst].distance) worst = i;
    // On equal fractions the hit already stored stays.
    if (fraction < out[worst].distance) fill(out[worst]);
    return Limit();
  }
  float Limit() const {
    // While there is room, a far hit must still be able to come in, so the range stays whole. Once
    // full, the farthest stored fraction is the bound: with 0.3 and 0.5 stored, Bullet may skip
    // whatever lies beyond 0.5.
    if (count < max) return 1.0f;
    float worst = 0;
    for (int i = 0; i < count; ++i) worst = std::max(worst, out[i].distance);
    return worst;
  }
  // Call once, after Bullet has finished, since a second call would scale the distances again.
  // `length` is the full length of the cast: fraction 0.25 of a 20-unit cast becomes distance 5.
  // `sweep` selects the special answer for casts that start overlapping; rays keep the point and
  // normal they were given.
  int Finish(float length, const Vector3& origin, const Vector3& direction, bool sweep) {
    for (int i = 0; i < count; ++i) {
      RaycastHit& h = out[i];
      if (sweep && h.distance <= 0.0f) {
        // Started overlapping and moving into it.
        h.distance = 0;
        h.point = origin;
        h.normal = -direction;
      } else {
        h.distance *= length;
        h.normal = SafeNormalize(h.normal);
      }
    }
    // The instance id settles ties, such as several colliders at distance 0, so equal distances
    // come out in a repeatable order.
    std::sort(out, out + count, [](const RaycastHit& a, const RaycastHit& b) {
      if (a.distance != b.distance) return a.distance < b.distance;
      return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    return count;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Callbacks
// ---------------------------------------------------------------------------------------------

struct PhysicsWorld::Impl::RayClosestCallback : btCollisionWorld::RayResultCallback {
  // Held by reference, so the filter must outlive the callback. The entry points pass a temporary
  // that lasts until the query call returns.
  const QueryFilter& filter;
  const Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};
  int triangle = -1;

  explicit RayClosestCallback(const QueryFilter& f) : filter(f) {
    // The flag acts on triangles and leaves convex shapes alone.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  // Replaces Bullet's own group and mask test, so the filter fields of the callback base play no
  // part.
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int tri;
    const Collider* c = filter.Resolve(r.m_collisionObject, r.m_localShapeInfo, tri);
    // Returning the unchanged fraction tells Bullet to carry on as if nothing was hit. If a
    // rejected child lies at 0.2 and a wanted collider at 0.7, the range stays at 1 and the second
    // is still found.
    if (!c) return m_closestHitFraction;
    // No comparison is needed: Bullet reports hits no farther than m_closestHitFraction, so the
    // latest accepted hit is the closest so far. Lowering the value is what narrows the rest of
    // the search.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    triangle = tri;
    // Some shapes report the normal in their own space. A normal has no position, so the basis
    // alone is applied and not the full transform.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct PhysicsWorld::Impl::RayAllCallback : btCollisionWorld::RayResultCallback {
  const QueryFilter& filter;
  HitBuffer& buffer;
  // The ends of the ray are kept because a ray result carries a fraction but no point; the point
  // is interpolated from them.
  btVector3 from, to;

  RayAllCallback(const QueryFilter& f, HitBuffer& b, const btVector3& a, const btVector3& z)
      : filter(f), buffer(b), from(a), to(z) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int tri;
    const Collider* c = filter.Resolve(r.m_collisionObject, r.m_localShapeInfo, tri);
    if (!c) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Takes the buffer's limit and not this hit's fraction. Using the fraction would make Bullet
    // drop everything behind the first hit: with room for four and one hit at 0.2, the limit must
    // remain 1.
    m_closestHitFraction = buffer.Offer(c, r.m_hitFraction, from.lerp(to, r.m_hitFraction), n, tri);
    return m_closestHitFraction;
  }
};

struct PhysicsWorld::Impl::SweepClosestCallback : btCollisionWorld::ConvexResultCallback {
  const QueryFilter& filter;
  const Collider* collider = nullptr;
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
  int triangle = -1;

  explicit SweepClosestCallback(const QueryFilter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int tri;
    const Collider* c = filter.Resolve(r.m_hitCollisionObject, r.m_localShapeInfo, tri);
    // As with rays, a rejected hit leaves the range alone, so an ignored collider does not hide
    // what is behind it.
    if (!c) return m_closestHitFraction;
    // Later hits can only be as near or nearer, so the fields below are simply overwritten.
    m_closestHitFraction = r.m_hitFraction;
    collider = c;
    triangle = tri;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    point = r.m_hitPointLocal;  // Bullet reports the sweep's hit point in world space
    return r.m_hitFraction;
  }
};

struct PhysicsWorld::Impl::SweepAllCallback : btCollisionWorld::ConvexResultCallback {
  const QueryFilter& filter;
  HitBuffer& buffer;

  SweepAllCallback(const QueryFilter& f, HitBuffer& b) : filter(f), buffer(b) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int tri;
    const Collider* c = filter.Resolve(r.m_hitCollisionObject, r.m_localShapeInfo, tri);
    if (!c) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A sweep result brings its own contact point, already in world space, so this callback needs
    // no copy of the path as RayAllCallback does.
    m_closestHitFraction = buffer.Offer(c, r.m_hitFraction, r.m_hitPointLocal, n, tri);
    return m_closestHitFraction;
  }
};

struct PhysicsWorld::Impl::OverlapCollect : btCollisionWorld::ContactResultCallback {
  const QueryFilter& filter;
  // The object being tested, used to tell which side of a reported pair is the other one.
  const btCollisionObject* query;
  Collider** out;
  int max;
  int count = 0;

  OverlapCollect(const QueryFilter& f, const btCollisionObject* q, Collider** o, int m)
      : filter(f), query(q), out(o), max(m) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet also reports pairs that are merely close, with a distance of zero or more; a negative
    // distance is real depth.
    if (!(cp.getDistance() < 0)) return 0;  // touching is not overlapping
    // The pair can arrive in either order.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
    Collider* c = ColliderOf(other);
    if (!c) return 0;
    // The proxy test covered the body as a whole, so the child's own layer and the ignore list are
    // checked here. A single-collider object has passed both already.
    if (other->getCollisionObject()->getUserIndex() == kObjectBody && !filter.Child(c)) return 0;
    // One collider can produce several contact points, but takes one slot. The return value does
    // not stop a contact test, so later contacts keep arriving even when the buffer is full.
    for (int i = 0; i < count; ++i)
      if (out[i] == c) return 0;
    if (count < max) {
      out[count++] = c;
      return 0;
    }
    // Full: keep the lowest instance ids, so the answer does not depend on Bullet's visiting order.
    int worst = 0;
    for (int i = 1; i < count; ++i)
      if (out[i]->GetInstanceID() > out[worst]->GetInstanceID()) worst = i;
    // With room for two and ids 7 and 12 stored, id 9 replaces 12, while id 20 would be dropped.
    if (c->GetInstanceID() < out[worst]->GetInstanceID()) out[worst] = c;
    return 0;
  }
};

struct PhysicsWorld::Impl::DeepestContact : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* a;
  // Holds the most negative distance so far. Starting from 0 means that contacts which touch or
  // stay apart are not recorded, and Penetration() reads a remaining 0 as no overlap.
  float deepest = 0;
  btVector3 direction{0, 0, 0};

  explicit DeepestContact(const btCollisionObject* objectA) : a(objectA) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float d = cp.getDistance();
    // One contact decides the answer: depths -0.02, -0.15 and -0.08 leave -0.15 and its normal.
    // Summing them would overstate the move when several points describe the same overlap.
    if (d < deepest) {
      deepest = d;
      // The normal points from the second object towards the first: A moves along it to get out.
      direction = w0->getCollisionObject() == a ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
};

// ---------------------------------------------------------------------------------------------
// Impl query bodies
// ---------------------------------------------------------------------------------------------

bool PhysicsWorld::Impl::Raycast(const btVector3& from, const btVector3& to, const QueryFilter& filter,
                                 RaycastHit& hit) {
  // On a miss `hit` is left untouched, so a caller must go by the return value.
  RayClosestCallback cb(filter);
  world.rayTest(from, to, cb);
  if (!cb.collider) return false;
  hit.collider = const_cast<Collider*>(cb.collider);
  hit.point = ToEngine(from.lerp(to, cb.m_closestHitFraction));
  hit.normal = SafeNormalize(ToEngine(cb.normal));
  // The fraction covers the whole segment: 0.3 of a 50-unit ray is 15 units.
  hit.distance = cb.m_closestHitFraction * (to - from).length();
  hit.triangleIndex = cb.triangle;
  return true;
}

int PhysicsWorld::Impl::RaycastAll(const btVector3& from, const btVector3& to, const QueryFilter& filter,
                                   RaycastHit* results, int maxResults) {
  HitBuffer buffer{results, maxResults};
  RayAllCallback cb(filter, buffer, from, to);
  world.rayTest(from, to, cb);
  // With `false` for a ray, Finish() makes no use of the origin and direction passed here.
  return buffer.Finish((to - from).length(), ToEngine(from), ToEngine((to - from).normalized()), false);
}

bool PhysicsWorld::Impl::Sweep(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                               const Vector3& origin, const Vector3& direction, float distance,
                               const QueryFilter& filter, RaycastHit& hit) {
  // `distance` must be the length between `from` and `to`, since it turns the fraction into units.
  // `origin` is passed separately because a capsule's transform sits midway between its end
  // spheres, while a hit at distance 0 has to report point1.
  SweepClosestCallback cb(filter);
  world.convexSweepTest(shape, from, to, cb);
  if (!cb.collider) return false;
  hit.collider = const_cast<Collider*>(cb.collider);
  hit.triangleIndex = cb.triangle;
  // At fraction 0 there was no travel to a surface, so a fixed point and normal replace what
  // Bullet gave. SweepAll() gets the same result through Finish().
  if (cb.m_closestHitFraction <= 0.0f) {
    // Started overlapping and moving into it: Bullet stops at once.
    hit.distance = 0;
    hit.point = origin;
    hit.normal = -direction;
  } else {
    hit.distance = cb.m_closestHitFraction * distance;
    hit.point = ToEngine(cb.point);
    hit.normal = SafeNormalize(ToEngine(cb.normal));
  }
  return true;
}

int PhysicsWorld::Impl::SweepAll(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                                 const Vector3& origin, const Vector3& direction, float distance,
                                 const QueryFilter& filter, RaycastHit* results, int maxResults) {
  HitBuffer buffer{results, maxResults};
  SweepAllCallback cb(filter, buffer);
  world.convexSweepTest(shape, from, to, cb);
  // `true` turns on the distance 0 answer for sweeps, which uses the origin and direction given
  // here.
  return buffer.Finish(distance, origin, direction, true);
}

int PhysicsWorld::Impl::Overlap(btCollisionShape* shape, const btTransform& pose, const QueryFilter& filter,
                                Collider** results, int maxResults) {
  // One scratch object serves the overlap queries, so shape and pose must both be set before the
  // test; otherwise those of the previous query would be used. Two overlaps can't run at the same
  // time on one world.
  queryObject.setCollisionShape(shape);
  queryObject.setWorldTransform(pose);
  OverlapCollect cb(filter, &queryObject, results, maxResults);
  world.contactTest(&queryObject, cb);
  // Contacts arrive in Bullet's order, so the ids are sorted here to give the documented order.
  std::sort(results, results + cb.count,
            [](const Collider* x, const Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
  return cb.count;
}

// ---------------------------------------------------------------------------------------------
// Physics entry points
// ---------------------------------------------------------------------------------------------

namespace {

void SetCapsule(QueryCapsuleShape& capsule, const Vector3& point1, const Vector3& point2, float radius,
                btTransform& pose) {
  Vector3 axis = point2 - point1;
  float length = Magnitude(axis);
  // Set() takes half the distance between the sphere centres, without the round ends. Points
  // (0,0,0) and (0,2,0) give 1, with the pose centred on (0,1,0).
  capsule.Set(radius, length * 0.5f);
  // When the points coincide there is no axis to turn towards and the division would fail. The
  // capsule is then just a sphere, so a fixed rotation does.
  Quaternion q = length > 1e-6f ? FromToRotation(Vec3::up, axis / length) : Quaternion(1, 0, 0, 0);
  pose = ToBt((point1 + point2) * 0.5f, q);
}

bool ValidRadius(float radius) { return std::isfinite(radius) && radius > 0.0f; }

bool ValidBuffer(const void* results, int maxResults, const char* what) {
  // Checked before the pointer, so a null buffer with no room asked for gives an empty answer and
  // no error.
  if (maxResults <= 0) return false;
  if (!results) {
    Log::Error("{}: the results buffer is null", what);
    return false;
  }
  return true;
}

}  // namespace

// The one place that reaches into the world for Physics (a friend of PhysicsWorld).
struct PhysicsQueryAccess {
  // Null when no world exists. The queries then report no hit instead of creating a world just to
  // find it empty.
  static PhysicsWorld::Impl* Get() {
    PhysicsWorld* w = PhysicsWorld::Instance();
    return w ? w->m.get() : nullptr;
  }
  static PhysicsWorld::Impl* Ensure() { return PhysicsWorld::Ensure().m.get(); }
};

namespace {
PhysicsWorld::Impl* WorldImpl() { return PhysicsQueryAccess::Get(); }

PhysicsWorld::Impl::QueryFilter MakeFilter(int layerMask, QueryTriggerInteraction qti, const QueryIgnore& ignore) {
  PhysicsWorld::Impl::QueryFilter f;
  // The cast keeps the bit pattern, so AllLayers (-1) becomes 32 set bits.
  f.mask = static_cast<uint32_t>(layerMask);
  f.triggers = HitsTriggers(qti);
  // Stores the address of the caller's object, so the filter must not outlive that argument. An
  // empty one becomes null, which lets Object() and Child() skip the ignore tests.
  f.ignore = ignore.empty() ? nullptr : &ignore;
  return f;
}
}  // namespace

uint64_t Physics::StaticWorldVersion() { return staticWorldVersion; }

// Brings the tree of moving objects' bounds up to date. It runs on demand, from
// MovingCollidersInBox(), when the stamp shows a change, so steps after which nobody asks cost
// nothing here.
void PhysicsWorld::Impl::RefreshMovingTree() {
  // The moving objects in the order of the world's list; while that list is the same, the leaves are
  // only moved (most steps move one or two objects), otherwise the tree is built again.
  auto volumeOf = [](const btBroadphaseProxy* p) { return btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax); };
  movingProxies.clear();
  const btCollisionObjectArray& objects = world.getCollisionObjectArray();
  // Objects without a proxy have no bounds to store. Kinematic objects carry a different flag from
  // static ones, so they stay in.
  for (int i = 0; i < objects.size(); ++i)
    if (btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        proxy && !(objects[i]->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT))
      movingProxies.push_back(proxy);
  // Compares lengths as well as entries, so an added or removed object counts as a difference. So
  // does a mere change of order, because leaves are matched by position.
  const bool same = std::equal(movingProxies.begin(), movingProxies.end(), movingLeaves.begin(), movingLeaves.end(),
                               [](const btBroadphaseProxy* p, const auto& leaf) { return p == leaf.first; });
  if (same) {
    for (auto& [proxy, leaf] : movingLeaves) {
      btDbvtVolume volume = volumeOf(proxy);
      // Moving a leaf means putting it into the tree again, so objects whose bounds are exactly
      // the same are passed over.
      if (!(volume.Mins() == leaf->volume.Mins() && volume.Maxs() == leaf->volume.Maxs())) movingTree.update(leaf, volume);
    }
  } else {
    // Clearing the tree frees its nodes, and movingLeaves points at them, so the two must be
    // emptied together.
    movingTree.clear();
    movingLeaves.clear();
    // The proxy is stored as the leaf's data, which Process() casts back when a leaf overlaps the
    // box.
    for (btBroadphaseProxy* proxy : movingProxies) movingLeaves.emplace_back(proxy, movingTree.insert(volumeOf(proxy), proxy));
  }
  // Recorded so that further calls with the same stamp reuse the tree.
  movingTreeStamp = PhysicsDetail::movingWorldStamp;
}

bool Physics::MovingCollidersInBox(const Vector3& min, const Vector3& max, const QueryIgnore& ignore) {
  PhysicsWorld::Impl* w = WorldImpl();
  if (!w) return false;
  if (w->movingTreeStamp != PhysicsDetail::movingWorldStamp) w->RefreshMovingTree();
  // Every layer and triggers too: a moving object the query would skip still counts (the answer
  // only has to be safe).
  const PhysicsWorld::Impl::QueryFilter filter = MakeFilter(~0, QueryTriggerInteraction::Collide, ignore);
  struct Found : btDbvt::ICollide {
    const PhysicsWorld::Impl::QueryFilter& filter;
    bool any = false;
    explicit Found(const PhysicsWorld::Impl::QueryFilter& f) : filter(f) {}
    void Process(const btDbvtNode* leaf) override {
      // The traversal has no early exit, so once something is found the remaining leaves are
      // visited but no longer filtered.
      if (!any && filter.Object(static_cast<const btBroadphaseProxy*>(leaf->data))) any = true;
    }
  } found(filter);
  // Needs min <= max on each axis. Bounds that just touch the box count as overlapping, and an
  // empty tree finds nothing.
  w->movingTree.collideTV(w->movingTree.m_root, btDbvtVolume::FromMM(ToBt(min), ToBt(max)), found);
  return found.any;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction qti, const QueryIgnore& ignore) {
  Vector3 dir;
  PhysicsWorld::Impl* w = WorldImpl();
  if (!w || !PrepareCast(origin, direction, maxDistance, dir)) return false;
  // Must come after PrepareCast(), which has made maxDistance finite. With the default of infinity
  // the end lies 10000 units away; an unclamped one would have no usable coordinates.
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  return w->Raycast(from, to, MakeFilter(layerMask, qti, ignore), hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction qti) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, qti);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, RaycastHit* results, int maxResults,
                             float maxDistance, int layerMask, QueryTriggerInteraction qti,
                             const QueryIgnore& ignore) {
  Vector3 dir;
  PhysicsWorld::Impl* w = WorldImpl();
  if (!w || !ValidBuffer(results, maxResults, "Physics::RaycastNonAlloc") ||
      !PrepareCast(origin, direction, maxDistance, dir))
    return 0;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  return w->RaycastAll(from, to, MakeFilter(layerMask, qti, ignore), results, maxResults);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction qti, const QueryIgnore& ignore) {
  // The unnormalized difference is fine as a direction, since PrepareCast() scales it. Equal
  // points give length 0 and so a miss, and a line of 20000 units is searched over its first
  // 10000.
  return Raycast(start, end - start, hit, Magnitude(end - start), layerMask, qti, ignore);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction qti) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, qti);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction qti, const QueryIgnore& ignore) {
  Vector3 dir;
  PhysicsWorld::Impl* w = WorldImpl();
  if (!w || !ValidRadius(radius) || !PrepareCast(origin, direction, maxDistance, dir)) return false;
  // The sphere is shared by the queries on this world and keeps the last radius, so it has to be
  // resized before use.
  w->querySphere.setUnscaledRadius(radius);
  // A sphere looks the same in any rotation, so identity at both ends makes this a pure
  // translation.
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
  return w->Sweep(&w->querySphere, from, to, origin, dir, maxDistance, MakeFilter(layerMask, qti, ignore), hit);
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* results,
                                int maxResults, float maxDistance, int layerMask, QueryTriggerInteraction qti,
                                const QueryIgnore& ignore) {
  Vector3 dir;
  PhysicsWorld::Impl* w = WorldImpl();
  if (!w || !ValidBuffer(results, maxResults, "Physics::SphereCastNonAlloc") || !ValidRadius(radius) ||
      !PrepareCast(origin, direction, maxDistance, dir))
    return 0;
  w->querySphere.setUnscaledRadius(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
  // `dir` and the clamped maxDistance go along so that Finish() can fill in distances and the
  // answer for overlapping starts.
  return w->SweepAll(&w->querySphere, from, to, origin, dir, maxDistance, MakeFilter(layerMask, qti, ignore), results,
                     maxResults);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction qti,
                          const QueryIgnore& ignore) {
  Vector3 dir;
  PhysicsWorld::Impl* w = WorldImpl();
  // PrepareCast() checks point1 as the origin, so point2 needs its own finite test.
  if (!w || !ValidRadius(radius) || !Finite(point2) || !PrepareCast(point1, direction, maxDistance, dir)) return false;
  btTransform from;
  SetCapsule(w->queryCapsule, point1, point2, radius, from);
  // Reuses the start's basis so that the capsule slides without turning; a different one would
  // make Bullet sweep a rotation too.
  btTransform to(from.getBasis(), from.getOrigin() + ToBt(dir * maxDistance));
  return w->Sweep(&w->queryCapsule, from, to, point1, dir, maxDistance, MakeFilter(layerMask, qti, ignore), hit);
}

int Physics::CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                                 RaycastHit* results, int maxResults, float maxDistance, int layerMask,
                                 QueryTriggerInteraction qti, const QueryIgnore& ignore) {
  Vector3 dir;
  PhysicsWorld::Impl* w = WorldImpl();
  if (!w || !ValidBuffer(results, maxResults, "Physics::CapsuleCastNonAlloc") || !ValidRadius(radius) ||
      !Finite(point2) || !PrepareCast(point1, direction, maxDistance, dir))
    return 0;
  btTransform from;
  SetCapsule(w->queryCapsule, point1, point2, radius, from);
  btTransform to(from.getBasis(), from.getOrigin() + ToBt(dir * maxDistance));
  // Passes point1 and not the capsule's centre, as that is the point reported for a cast that
  // starts overlapping.
  return w->SweepAll(&w->queryCapsule, from, to, point1, dir, maxDistance, MakeFilter(layerMask, qti, ignore),
                     results, maxResults);
}

int Physics::OverlapSphere(const Vector3& position, float radius, Collider** results, int maxResults, int layerMask,
                           QueryTriggerInteraction qti, const QueryIgnore& ignore) {
  PhysicsWorld::Impl* w = WorldImpl();
  // There is no direction and so no PrepareCast() call, which is why the position is tested here.
  if (!w || !ValidBuffer(results, maxResults, "Physics::OverlapSphere") || !ValidRadius(radius) || !Finite(position))
    return 0;
  w->querySphere.setUnscaledRadius(radius);
  btTransform pose(btQuaternion::getIdentity(), ToBt(position));
  return w->Overlap(&w->querySphere, pose, MakeFilter(layerMask, qti, ignore), results, maxResults);
}

int Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, Collider** results,
                            int maxResults, int layerMask, QueryTriggerInteraction qti, const QueryIgnore& ignore) {
  PhysicsWorld::Impl* w = WorldImpl();
  if (!w || !ValidBuffer(results, maxResults, "Physics::OverlapCapsule") || !ValidRadius(radius) || !Finite(point0) ||
      !Finite(point1))
    return 0;
  btTransform pose;
  SetCapsule(w->queryCapsule, point0, point1, radius, pose);
  return w->Overlap(&w->queryCapsule, pose, MakeFilter(layerMask, qti, ignore), results, maxResults);
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction qti) {
  Collider* any = nullptr;
  // One slot is enough to tell whether anything overlaps; which collider it holds doesn't matter.
  return OverlapSphere(position, radius, &any, 1, layerMask, qti) > 0;
}

// ---------------------------------------------------------------------------------------------
// Penetration
// ---------------------------------------------------------------------------------------------

bool PhysicsWorld::Impl::Penetration(const Collider* a, const Vector3& posA, const Quaternion& rotA, const Collider* b,
                                     const Vector3& posB, const Quaternion& rotB, Vector3& direction,
                                     float& distance) {
  const btCollisionShape* shapeA = a->CurrentShape();
  const btCollisionShape* shapeB = b->CurrentShape();
  if (!shapeA || !shapeB) return false;
  // Bullet has no contact algorithm for two triangle meshes and would report no contacts, which
  // would look like no overlap.
  if (shapeA->isConcave() && shapeB->isConcave()) {
    Log::Error("Physics::ComputePenetration: two mesh colliders ('{}', '{}') cannot be tested against each other",
               a->name(), b->name());
    return false;
  }
  Vector3 pa, pb;
  Quaternion qa, qb;
  // Turns the object's pose into that of the shape, so that the collider's centre is taken into
  // account.
  a->ShapePoseAt(posA, rotA, pa, qa);
  b->ShapePoseAt(posB, rotB, pb, qb);
  // Two scratch objects borrow the shapes, so the colliders' own objects in the world are neither
  // moved nor needed. The const_cast is there because Bullet's setter takes a non-const pointer.
  penetrationA.setCollisionShape(const_cast<btCollisionShape*>(shapeA));
  penetrationB.setCollisionShape(const_cast<btCollisionShape*>(shapeB));
  penetrationA.setWorldTransform(ToBt(pa, qa));
  penetrationB.setWorldTransform(ToBt(pb, qb));
  DeepestContact cb(&penetrationA);
  world.contactPairTest(&penetrationA, &penetrationB, cb);
  if (!(cb.deepest < 0)) return false;
  direction = SafeNormalize(ToEngine(cb.direction));
  // The deepest distance is negative, so -0.15 becomes a move of 0.15.
  distance = -cb.deepest;
  // A contact without a usable normal gives no way out, so it is reported as no overlap even
  // though `distance` has been set.
  return direction != Vec3::zero;
}

bool Physics::ComputePenetration(const Collider* colliderA, const Vector3& positionA, const Quaternion& rotationA,
                                 const Collider* colliderB, const Vector3& positionB, const Quaternion& rotationB,
                                 Vector3& direction, float& distance) {
  // Cleared first, so calls turned down by the checks below leave zeros and not old values.
  direction = Vec3::zero;
  distance = 0;
  if (!Exists(colliderA) || !Exists(colliderB) || colliderA == colliderB) return false;
  if (!Finite(positionA) || !Finite(positionB)) return false;
  PhysicsWorld::Impl* w = WorldImpl();
  // Unlike the other queries this one creates a missing world: it needs the shapes and the world's
  // scratch objects, not colliders placed in it, so an empty world is enough.
  if (!w) w = PhysicsQueryAccess::Ensure();
  return w->Penetration(colliderA, positionA, rotationA, colliderB, positionB, rotationB, direction, distance);
}

// ---------------------------------------------------------------------------------------------
// Contacts reported by kinematic movers
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::Impl::QueueContact(Collider* mover, Collider* other, const Vector3& point, const Vector3& normal,
                                      const Vector3& moverVelocity) {
  const bool moverIsA = mover->GetInstanceID() < other->GetInstanceID();
  Event e;
  e.kind = EventKind::CollisionEnter;
  e.a = moverIsA ? mover : other;
  e.b = moverIsA ? other : mover;
  e.idA = e.a.Get()->GetInstanceID();
  e.idB = e.b.Get()->GetInstanceID();
  e.contactsBegin = eventContacts.size();
  e.contactCount = 1;
  ContactPoint cp;
  cp.point = point;
  cp.normal = moverIsA ? normal : -normal;  // seen from a: from b towards a
  cp.thisCollider = e.a.Get();
  cp.otherCollider = e.b.Get();
  eventContacts.push_back(cp);
  const Rigidbody* otherBody = other->attachedRigidbody();
  const Vector3 otherVelocity = otherBody ? otherBody->velocity() : Vec3::zero;
  e.relativeVelocity = moverIsA ? otherVelocity - moverVelocity : moverVelocity - otherVelocity;
  events.push_back(std::move(e));
}

void Physics::ReportContact(Collider* mover, Collider* other, const Vector3& point, const Vector3& normal,
                            const Vector3& moverVelocity) {
  if (!Exists(mover) || !Exists(other) || mover == other) {
    Log::Error("Physics::ReportContact: needs two different colliders");
    return;
  }
  PhysicsWorld::Impl* w = WorldImpl();
  if (!w || !mover->IsInWorld() || !other->IsInWorld()) return;  // out of the world: nothing meets
  w->QueueContact(mover, other, point, normal, moverVelocity);
}

// ---------------------------------------------------------------------------------------------
// Static geometry (navigation mesh input)
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::Impl::CollectStatic(Scene* scene, int layerMask, std::vector<Vector3>& vertices,
                                       std::vector<int>& indices) {
  std::vector<const Collider*> picked;
  for (const Collider* c : colliders) {
    // Leaves out colliders with no collision object of their own, those attached to a body, which
    // may move, and triggers, which block nothing.
    if (!c->m_Object || c->m_Body || c->m_InWorldAsTrigger) continue;
    if (!(static_cast<uint32_t>(layerMask) & (1u << c->m_Layer))) continue;
    // The scene is read from the root object, so a nested collider counts towards the scene its
    // top parent is in.
    if (scene && c->transform()->root()->gameObject()->scene() != scene) continue;
    picked.push_back(c);
  }
  // Sorting makes the vertex and index order independent of the order in which `colliders` is
  // stored.
  std::sort(picked.begin(), picked.end(),
            [](const Collider* x, const Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
  // The vectors are not cleared, so geometry from earlier calls stays and new triangles follow it.
  for (const Collider* c : picked) c->AppendTriangles(vertices, indices);
}

void Physics::CollectStaticGeometry(Scene* sceneOrNullForAll, int layerMask, std::vector<Vector3>& vertices,
                                    std::vector<int>& indices) {
  // Without a world both vectors stay as they were.
  if (PhysicsWorld::Impl* w = WorldImpl()) w->CollectStatic(sceneOrNullForAll, layerMask, vertices, indices);
}

}  // namespace Engine
