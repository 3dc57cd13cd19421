// The physics world: registration of colliders, bodies and joints, the fixed step, and trigger and
// collision events. Queries live in PhysicsQueries.cpp.
//
// Sections: world lifetime · pair filter · colliders · bodies · joints · sync · step and write-back ·
// events · delivery.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace Engine {
using namespace PhysicsDetail;

namespace {
PhysicsWorld* g_Current = nullptr;

int LayerBit(int layer) { return static_cast<int>(1u << (layer & 31)); }

btTransform ObjectPose(const Transform* t) { return ToBt(t->position(), t->rotation()); }

Vector3 AbsScale(const Transform* t) { return glm::abs(t->lossyScale()); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// World lifetime
// ---------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld* owner)
    : self(owner),
      dispatcher(&config),
      world(&dispatcher, &broadphase, &solver, &config) {
  world.setGravity(ToBt(Physics::gravity()));
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  // Static objects sleep; the world updates their bounds when they move (Sync), not every step.
  world.setForceUpdateAllAabbs(false);
  queryObject.setCollisionShape(&querySphere);
  StaticWorldChanged();
}

PhysicsWorld::Impl::~Impl() {
  DetachAll();
  StaticWorldChanged();
}

PhysicsWorld::PhysicsWorld() : m(std::make_unique<Impl>(this)) {
  if (g_Current && g_Current != this)
    Log::Warning("A second PhysicsWorld was created; queries and new colliders use the newest one");
  g_Current = this;
}

PhysicsWorld::~PhysicsWorld() {
  m.reset();
  if (g_Current == this) g_Current = nullptr;
}

PhysicsWorld* PhysicsWorld::Instance() { return g_Current; }

PhysicsWorld& PhysicsWorld::Ensure() {
  if (!g_Current) {
    auto world = std::make_shared<PhysicsWorld>();
    Application::AddSystem(world);
  }
  return *g_Current;
}

void PhysicsWorld::Shutdown() {
  m->DetachAll();
  if (g_Current == this) g_Current = nullptr;
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const { return &m->world; }
int PhysicsWorld::colliderCount() const { return static_cast<int>(m->colliders.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(m->bodies.size()); }

// Takes every component out of Bullet and forgets it; the components stay usable (they rejoin a
// world when enabled again).
void PhysicsWorld::Impl::DetachAll() {
  for (CharacterJoint* j : joints) {
    TearDownJoint(j);
    j->m_World = nullptr;
    j->m_WorldIndex = -1;
  }
  joints.clear();
  for (Collider* c : colliders) {
    Detach(c);
    c->m_World = nullptr;
    c->m_WorldIndex = -1;
  }
  colliders.clear();
  for (Rigidbody* b : bodies) {
    if (b->m_InBulletWorld) world.removeRigidBody(b->m_Body.get());
    b->m_InBulletWorld = false;
    b->m_Body.reset();
    b->m_MotionState.reset();
    b->m_Compound.reset();
    b->m_Colliders.clear();
    b->m_World = nullptr;
    b->m_WorldIndex = -1;
  }
  bodies.clear();
  writeOrder.clear();
  triggerPairs.clear();
  contactPairs.clear();
  events.clear();
  eventContacts.clear();
}

// ---------------------------------------------------------------------------------------------
// Pair filter
// ---------------------------------------------------------------------------------------------

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  if (a->getUserIndex() == kObjectForeign || b->getUserIndex() == kObjectForeign) {
    // Objects someone else put into the world keep Bullet's own rule.
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
  }
  const int fa = a->getUserIndex3(), fb = b->getUserIndex3();
  const bool movingA = fa & (kFlagDynamic | kFlagKinematic), movingB = fb & (kFlagDynamic | kFlagKinematic);
  if ((fa | fb) & kFlagTrigger) {
    if (!movingA && !movingB) return false;  // static-static stays out
  } else if (!((fa | fb) & kFlagDynamic)) {
    return false;  // kinematic and static solids do not push each other
  }
  // A body never collides with its own triggers.
  auto bodyOf = [](const btCollisionObject* o) -> const Rigidbody* {
    if (o->getUserIndex() == kObjectBody) return static_cast<const Rigidbody*>(o->getUserPointer());
    return static_cast<const Collider*>(o->getUserPointer())->m_Body;
  };
  const Rigidbody* ba = bodyOf(a);
  const Rigidbody* bb = bodyOf(b);
  if (ba && ba == bb) return false;
  if (ba && bb && ba->m_CollisionGroup != 0 && ba->m_CollisionGroup == bb->m_CollisionGroup) return false;
  // Layer bits live in userIndex2; the matrix is symmetric.
  const int layerA = std::countr_zero(static_cast<unsigned>(a->getUserIndex2()));
  return (Physics::GetLayerCollisionMask(layerA) & b->getUserIndex2()) != 0;
}

void PhysicsWorld::Impl::SetObjectFilter(btCollisionObject* o, int layer, int flags) {
  StaticWorldChanged();
  o->setUserIndex2(LayerBit(layer));
  o->setUserIndex3(flags);
}

// The broadphase only filters pairs when they are made: after a layer or kind change the object is
// taken out and put back so its pairs are decided again.
void PhysicsWorld::Impl::ReinsertObject(btCollisionObject* o) {
  btBroadphaseProxy* proxy = o->getBroadphaseHandle();
  if (!proxy) return;
  StaticWorldChanged();
  const int group = proxy->m_collisionFilterGroup;
  if (auto* rb = btRigidBody::upcast(o)) {
    world.removeRigidBody(rb);
    world.addRigidBody(rb, group, -1);
  } else {
    world.removeCollisionObject(o);
    world.addCollisionObject(o, group, -1);
  }
}

void PhysicsWorld::LayerMatrixChanged() {
  for (Rigidbody* b : m->bodies)
    if (b->m_InBulletWorld) m->ReinsertObject(b->m_Body.get());
  for (Collider* c : m->colliders)
    if (c->m_Object) m->ReinsertObject(c->m_Object.get());
}

void PhysicsWorld::GravityChanged() {
  m->world.setGravity(ToBt(Physics::gravity()));
  for (Rigidbody* b : m->bodies) ApplyBodySettings(b);
}

// ---------------------------------------------------------------------------------------------
// Colliders
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
  if (!c || c->m_World) return;
  c->m_World = this;
  c->m_WorldIndex = static_cast<int>(m->colliders.size());
  m->colliders.push_back(c);
  m->Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider* c, bool deliverExits) {
  if (!c || c->m_World != this) return;
  m->Detach(c);
  int i = c->m_WorldIndex;
  if (i >= 0 && i < static_cast<int>(m->colliders.size()) && m->colliders[i] == c) {
    m->colliders[i] = m->colliders.back();
    m->colliders[i]->m_WorldIndex = i;
    m->colliders.pop_back();
  }
  c->m_World = nullptr;
  c->m_WorldIndex = -1;
  m->RemovePairsOf(c, deliverExits);
}

void PhysicsWorld::RebuildCollider(Collider* c) {
  if (!c || c->m_World != this) return;
  m->Detach(c);
  m->Attach(c);
}

bool PhysicsWorld::Impl::EnsureShape(Collider* c) {
  Vector3 scale = AbsScale(c->transform());
  const bool same = !c->m_ShapeDirty && !c->FieldsChanged() && scale == c->m_ShapeScale;
  if (same && (c->m_Shape || c->m_ShapeFailed)) return c->m_Shape != nullptr;  // bad data is logged once
  c->m_Shape.reset();  // before building: a mesh's new shape reuses the mesh buffers
  c->m_ShapeScale = scale;
  c->m_ShapeDirty = false;
  c->RememberFields();
  c->m_Shape = c->BuildShape(scale);
  c->m_ShapeFailed = !c->m_Shape;
  if (c->m_Shape) c->m_Shape->setUserPointer(c);
  return c->m_Shape != nullptr;
}

Rigidbody* PhysicsWorld::Impl::FindOwnerBody(const Collider* c) const {
  for (const SceneObject* o = c->gameObject(); o; o = o->Parent()) {
    for (const auto& comp : o->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb->m_World == self && rb->m_Body) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::Impl::ColliderLocalToBody(const Collider* c, const Rigidbody* b, btTransform& out) const {
  Vector3 p;
  Quaternion q;
  c->ShapePose(p, q);
  out = ObjectPose(b->transform()).inverseTimes(ToBt(p, q));
}

btTransform PhysicsWorld::Impl::BodyTargetPose(const Rigidbody* b) const {
  btTransform pose = b->m_Body->getWorldTransform();
  if (b->m_HasMovePosition) pose.setOrigin(ToBt(b->m_MovePosition));
  if (b->m_HasMoveRotation) pose.setRotation(ToBt(b->m_MoveRotation));
  return pose;
}

// Places a collider's own object: at the object pose for static colliders, riding on the body pose
// for triggers attached to a body.
void PhysicsWorld::Impl::PlaceColliderObject(Collider* c, const btTransform& bodyPose) {
  btCollisionObject* o = c->m_Object.get();
  if (!o) return;
  if (c->m_Body) {
    btTransform local;
    ColliderLocalToBody(c, c->m_Body, local);
    o->setWorldTransform(bodyPose * local);
  } else {
    Vector3 p;
    Quaternion q;
    c->ShapePose(p, q);
    o->setWorldTransform(ToBt(p, q));
    StaticWorldChanged();
  }
  o->setInterpolationWorldTransform(o->getWorldTransform());
  if (o->getBroadphaseHandle()) UpdateAabb(o);
}

void PhysicsWorld::Impl::Attach(Collider* c) {
  StaticWorldChanged();
  c->m_NeedsAttach = false;
  Transform* t = c->transform();
  c->m_SyncedVersion = t->Version();
  c->m_SyncedParent = t->parent();
  c->m_Layer = c->gameObject()->layer();
  c->m_Body = nullptr;
  if (!EnsureShape(c)) return;  // logged by BuildShape; stays registered without a Bullet presence
  Rigidbody* body = FindOwnerBody(c);
  if (body && c->StaticOnly()) {
    if (!c->m_ReportedStaticOnly) {
      Log::Error("{} on '{}' is under the Rigidbody of '{}': mesh colliders are static only, so it is left "
                 "out of the physics world",
                 c->TypeName(), c->name(), body->name());
      c->m_ReportedStaticOnly = true;
    }
    return;
  }
  c->m_Body = body;
  if (body) PlaceDormant(body);  // it meets things from now on: from where it stands
  c->m_InWorldAsTrigger = c->m_IsTrigger;
  if (body && !c->m_IsTrigger) {
    btTransform local;
    ColliderLocalToBody(c, body, local);
    body->m_Compound->addChildShape(local, c->m_Shape.get());
    body->m_Colliders.push_back(c);
    RefreshBodyShape(body);
    return;
  }
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(c->m_Shape.get());
  o->setUserPointer(c);
  o->setUserIndex(kObjectCollider);
  int flags = c->m_IsTrigger ? kFlagTrigger : 0;
  int collisionFlags = c->m_IsTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (body) {
    flags |= kFlagKinematic;  // rides on its body
    collisionFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o->setActivationState(DISABLE_DEACTIVATION);
  } else {
    collisionFlags |= btCollisionObject::CF_STATIC_OBJECT;
    o->setActivationState(ISLAND_SLEEPING);
  }
  o->setCollisionFlags(collisionFlags);
  SetObjectFilter(o.get(), c->m_Layer, flags);
  c->m_Object = std::move(o);
  PlaceColliderObject(c, body ? BodyTargetPose(body) : btTransform::getIdentity());
  world.addCollisionObject(c->m_Object.get(), LayerBit(c->m_Layer), -1);
  if (body) body->m_Colliders.push_back(c);
}

void PhysicsWorld::Impl::Detach(Collider* c) {
  StaticWorldChanged();
  if (c->m_Object) {
    if (c->m_Object->getBroadphaseHandle()) world.removeCollisionObject(c->m_Object.get());
    c->m_Object.reset();
  } else if (c->m_Body && c->m_Body->m_Compound && c->m_Shape) {
    Rigidbody* b = c->m_Body;
    b->m_Compound->removeChildShape(c->m_Shape.get());
    RefreshBodyShape(b);
  }
  if (Rigidbody* b = c->m_Body) std::erase(b->m_Colliders, c);
  c->m_Body = nullptr;
}

// After the compound changed: bounds, the query layer bits, mass and inertia, and the cached
// collision algorithms (they were built for the old children).
void PhysicsWorld::Impl::RefreshBodyShape(Rigidbody* b) {
  btCompoundShape* compound = b->m_Compound.get();
  compound->recalculateLocalAabb();
  int group = 0;
  for (Collider* c : b->m_Colliders)
    if (!c->m_Object) group |= LayerBit(c->m_Layer);
  btRigidBody* body = b->m_Body.get();
  if (btBroadphaseProxy* proxy = body->getBroadphaseHandle()) {
    proxy->m_collisionFilterGroup = group;
    world.getPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
  }
  b->m_AppliedMass = -1;  // inertia depends on the shape
  self->ApplyBodySettings(b);
  if (body->getBroadphaseHandle()) UpdateAabb(body);
}

void PhysicsWorld::Impl::RemovePairsOf(Collider* c, bool deliverExits) {
  const int64_t id = c->GetInstanceID();
  std::vector<Pair> exits;
  for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
    if (it->idA == id || it->idB == id) {
      exits.push_back(*it);
      it = triggerPairs.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(contactPairs, [id](const Pair& p) { return p.idA == id || p.idB == id; });
  if (!deliverExits || exits.empty()) return;
  // The removed collider still exists during its OnDisable/OnDestroy, so the other side gets a valid
  // pointer. Its own side hears of it only when the collider alone was disabled (the object stays
  // active); a deactivated or destroyed object receives nothing.
  const bool ownSideListens = !c->enabled() && c->gameObject()->activeInHierarchy() && c->gameObject()->IsAlive();
  for (const Pair& p : exits) {
    Collider* other = p.a == c ? p.b : p.a;
    auto send = [](Collider* receiver, Collider* arg) {
      SceneObject* objects[2] = {receiver->gameObject(), nullptr};
      if (Rigidbody* rb = receiver->attachedRigidbody(); rb && rb->gameObject() != objects[0])
        objects[1] = rb->gameObject();
      Ref<Collider> argRef(arg);
      for (SceneObject* o : objects) {
        if (!o || !o->activeInHierarchy() || !o->IsAlive()) continue;
        std::vector<Ref<Component>> comps;
        for (const auto& comp : o->components()) comps.emplace_back(comp.get());
        for (auto& r : comps) {
          Component* comp = r.Get();
          if (!argRef) return;
          if (comp && comp->isActiveAndEnabled()) comp->OnTriggerExit(arg);
        }
      }
    };
    if (Exists(other) && other->IsInWorld()) send(other, c);
    if (ownSideListens && Exists(other)) send(c, other);
  }
}

// ---------------------------------------------------------------------------------------------
// Bodies
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody* b) {
  if (!b || b->m_World) return;
  b->m_World = this;
  b->m_WorldIndex = static_cast<int>(m->bodies.size());
  m->bodies.push_back(b);
  m->writeOrderDirty = true;

  Transform* t = b->transform();
  b->m_Layer = b->gameObject()->layer();
  b->m_Depth = 0;
  for (Transform* p = t->parent(); p; p = p->parent()) ++b->m_Depth;
  b->m_Compound = std::make_unique<btCompoundShape>(true, 0);
  b->m_MotionState = std::make_unique<btDefaultMotionState>(ObjectPose(t));
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, b->m_MotionState.get(), b->m_Compound.get());
  b->m_Body = std::make_unique<btRigidBody>(info);
  btRigidBody* body = b->m_Body.get();
  body->setUserPointer(b);
  body->setUserIndex(kObjectBody);
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b->m_AppliedMass = -1;
  b->m_AppliedConstraints = -1;
  b->m_AppliedIterations = -1;
  b->m_InBulletWorld = false;
  b->m_Dormant = false;
  ApplyBodySettings(b);
  m->world.addRigidBody(body, 0, -1);
  StaticWorldChanged();
  b->m_InBulletWorld = true;
  b->m_SyncedVersion = t->Version();

  // Colliders already in the world that now belong to this body move into it.
  for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>(false)) {
    if (c->m_World != this || c->m_Body == b) continue;
    if (m->FindOwnerBody(c) != b) continue;
    m->Detach(c);
    m->Attach(c);
  }
  if (b->m_PendingVelocity != Vec3::zero || b->m_PendingAngularVelocity != Vec3::zero) {
    if (!b->m_IsKinematic) {
      body->setLinearVelocity(ToBt(b->m_PendingVelocity));
      body->setAngularVelocity(ToBt(b->m_PendingAngularVelocity));
    }
    b->m_PendingVelocity = b->m_PendingAngularVelocity = Vec3::zero;
  }
  m->jointsPending = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* b, bool reattach) {
  if (!b || b->m_World != this) return;
  m->TearDownJointsOf(b);
  std::vector<Collider*> moved = b->m_Colliders;
  for (Collider* c : moved) m->Detach(c);
  if (b->m_InBulletWorld) m->world.removeRigidBody(b->m_Body.get());
  StaticWorldChanged();
  b->m_InBulletWorld = false;
  b->m_Body.reset();
  b->m_MotionState.reset();
  b->m_Compound.reset();
  b->m_Colliders.clear();
  int i = b->m_WorldIndex;
  if (i >= 0 && i < static_cast<int>(m->bodies.size()) && m->bodies[i] == b) {
    m->bodies[i] = m->bodies.back();
    m->bodies[i]->m_WorldIndex = i;
    m->bodies.pop_back();
  }
  b->m_World = nullptr;
  b->m_WorldIndex = -1;
  b->m_Dormant = false;
  b->m_HasMovePosition = b->m_HasMoveRotation = false;
  m->writeOrderDirty = true;
  // Its colliders become static or join a body further up.
  for (Collider* c : moved) {
    if (c->m_World != this) continue;
    if (reattach) m->Attach(c);
    else c->m_NeedsAttach = true;
  }
  m->jointsPending = true;
}

void PhysicsWorld::ApplyBodySettings(Rigidbody* b) {
  btRigidBody* body = b->m_Body.get();
  if (!body) return;
  m->PlaceDormant(b);  // the settings below start from the body's pose
  const bool kinematicChanged = b->m_AppliedKinematic != b->m_IsKinematic;
  float mass = b->m_Mass;
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Error("Rigidbody on '{}': mass {} is not positive; using 0.001", b->name(), mass);
    mass = b->m_Mass = 0.001f;
  }
  if (b->m_IsKinematic) {
    // Bullet reads a kinematic body's pose from its motion state: start it where the body is.
    if (kinematicChanged) b->m_MotionState->setWorldTransform(body->getWorldTransform());
    body->setMassProps(0, btVector3(0, 0, 0));
    body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
    body->forceActivationState(DISABLE_DEACTIVATION);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (b->m_Compound->getNumChildShapes() > 0) b->m_Compound->calculateLocalInertia(mass, inertia);
    body->setCollisionFlags(body->getCollisionFlags() &
                            ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
    if (kinematicChanged || body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
    body->activate(true);
  }
  const bool gravity = b->m_UseGravity && !b->m_IsKinematic;
  body->setGravity(gravity ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
  // Damping per second as a factor per step: the speed falls by 1 / (1 + dt * drag) each step.
  const float dt = std::max(Time::fixedDeltaTime(), 1e-4f);
  auto damping = [dt](float drag) {
    if (!(drag > 0.0f)) return 0.0f;
    return Mathf::Clamp01(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt));
  };
  body->setDamping(damping(b->m_Drag), damping(b->m_AngularDrag));
  const int k = b->m_Constraints;
  body->setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
  body->setAngularFactor(btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));
  // Bullet applies the factors to forces and impulses only; frozen axes also lose their velocity.
  body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
  body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
  if (b->m_SolverVelocityIterations < 1 || b->m_SolverVelocityIterations > 255) {
    Log::Error("Rigidbody on '{}': {} solver iterations is out of 1..255", b->name(), b->m_SolverVelocityIterations);
    b->m_SolverVelocityIterations = std::clamp(b->m_SolverVelocityIterations, 1, 255);
  }
  m->SetObjectFilter(body, b->m_Layer, b->m_IsKinematic ? kFlagKinematic : kFlagDynamic);
  // Continuous: a sphere inside the shape is swept from pose to pose once the body moves more than
  // half of it in a step (Bullet's CCD); its radius is the compound's smallest half extent.
  float ccdRadius = 0;
  if (b->m_CollisionDetectionMode == CollisionDetectionMode::Continuous && b->m_Compound->getNumChildShapes() > 0) {
    btVector3 lo, hi;
    b->m_Compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    ccdRadius = std::max(0.005f, std::min({half.x(), half.y(), half.z()}) * 0.8f);
  }
  body->setSleepingThresholds(std::max(0.0f, b->m_SleepLinearThreshold), std::max(0.0f, b->m_SleepAngularThreshold));
  body->setCcdSweptSphereRadius(ccdRadius);
  body->setCcdMotionThreshold(ccdRadius * 0.5f);

  b->m_AppliedMass = mass;
  b->m_AppliedKinematic = b->m_IsKinematic;
  b->m_AppliedGravity = b->m_UseGravity;
  b->m_AppliedDrag = b->m_Drag;
  b->m_AppliedAngularDrag = b->m_AngularDrag;
  b->m_AppliedConstraints = b->m_Constraints;
  b->m_AppliedIterations = b->m_SolverVelocityIterations;
  b->m_AppliedDetection = b->m_CollisionDetectionMode;
  b->m_AppliedSleepLinear = b->m_SleepLinearThreshold;
  b->m_AppliedSleepAngular = b->m_SleepAngularThreshold;
  // Kinematic and dynamic bodies sit in different Bullet lists and pass different pair rules.
  if (kinematicChanged && b->m_InBulletWorld) m->ReinsertObject(body);
}

void PhysicsWorld::CollisionGroupChanged(Rigidbody* b) {
  btRigidBody* body = b->m_Body.get();
  if (btBroadphaseProxy* proxy = body ? body->getBroadphaseHandle() : nullptr)
    m->world.getPairCache()->cleanProxyFromPairs(proxy, &m->dispatcher);
}

void PhysicsWorld::TeleportBody(Rigidbody* b, const Vector3& position, const Quaternion& rotation) {
  Transform* t = b->transform();
  t->SetPositionAndRotation(position, rotation);
  if (!b->m_Body) return;
  btTransform pose = ToBt(position, glm::normalize(rotation));
  btRigidBody* body = b->m_Body.get();
  body->setWorldTransform(pose);
  body->setInterpolationWorldTransform(pose);
  b->m_MotionState->setWorldTransform(pose);
  if (body->getBroadphaseHandle()) m->UpdateAabb(body);
  if (!b->m_IsKinematic) {
    body->activate(true);
  } else {
    m->SleepWhileStill(b, true);  // placed by hand: awake for the pairs it now makes
  }
  b->m_SyncedVersion = t->Version();
  b->m_Dormant = false;
  for (Collider* c : b->m_Colliders) {
    m->PlaceColliderObject(c, pose);
    c->m_SyncedVersion = c->transform()->Version();
  }
}

// ---------------------------------------------------------------------------------------------
// Joints
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(CharacterJoint* j) {
  if (!j || j->m_World) return;
  j->m_World = this;
  j->m_WorldIndex = static_cast<int>(m->joints.size());
  m->joints.push_back(j);
  m->BuildJoint(j);
}

void PhysicsWorld::RemoveJoint(CharacterJoint* j) {
  if (!j || j->m_World != this) return;
  m->TearDownJoint(j);
  int i = j->m_WorldIndex;
  if (i >= 0 && i < static_cast<int>(m->joints.size()) && m->joints[i] == j) {
    m->joints[i] = m->joints.back();
    m->joints[i]->m_WorldIndex = i;
    m->joints.pop_back();
  }
  j->m_World = nullptr;
  j->m_WorldIndex = -1;
}

void PhysicsWorld::RebuildJoint(CharacterJoint* j) {
  if (!j || j->m_World != this) return;
  m->TearDownJoint(j);
  m->BuildJoint(j);
}

void PhysicsWorld::Impl::BuildJoint(CharacterJoint* j) {
  if (j->m_Constraint) return;
  Rigidbody* a = j->GetComponent<Rigidbody>();
  if (!a) {
    if (!j->m_ReportedNoBody)
      Log::Error("CharacterJoint on '{}' needs a Rigidbody on the same object", j->name());
    j->m_ReportedNoBody = true;
    return;
  }
  j->m_ReportedNoBody = false;
  Rigidbody* connected = j->connectedBody();
  if (!a->m_Body || a->m_World != self) return;                           // waits for its body
  if (connected && (!connected->m_Body || connected->m_World != self)) return;  // and the other
  if (connected == a) {
    Log::Error("CharacterJoint on '{}' is connected to its own Rigidbody", j->name());
    return;
  }
  Vector3 axis = SafeNormalize(j->m_Axis);
  if (axis == Vec3::zero) axis = Vec3::right;
  Vector3 swing = ProjectOnPlane(j->m_SwingAxis, axis);
  if (SqrMagnitude(swing) < 1e-8f) swing = ProjectOnPlane(std::fabs(axis.y) < 0.9f ? Vec3::up : Vec3::forward, axis);
  swing = glm::normalize(swing);
  // Bullet's frame: twist along X, swing 1 about Z, swing 2 about Y.
  Vector3 z = swing, y = glm::cross(z, axis);
  btMatrix3x3 basis(axis.x, y.x, z.x, axis.y, y.y, z.y, axis.z, y.z, z.z);
  const Transform* ta = a->transform();
  btTransform poseA = a->m_Body->getWorldTransform();
  Vector3 anchorWorld = ta->TransformPoint(j->m_Anchor);
  btTransform frameA(basis, poseA.inverse() * ToBt(anchorWorld));
  btConeTwistConstraint* c;
  if (connected) {
    btTransform frameB = connected->m_Body->getWorldTransform().inverseTimes(poseA * frameA);
    c = new btConeTwistConstraint(*a->m_Body, *connected->m_Body, frameA, frameB);
  } else {
    // Bullet's one-body form pins the frame to the world origin; pin it where the anchor is instead.
    c = new btConeTwistConstraint(*a->m_Body, btTypedConstraint::getFixedBody(), frameA, poseA * frameA);
  }
  auto rad = [](float deg) { return Mathf::Clamp(deg, 0.0f, 180.0f) * Mathf::Deg2Rad; };
  c->setLimit(rad(j->m_Swing1Limit), rad(j->m_Swing2Limit), rad(j->m_TwistLimit));
  world.addConstraint(c, !j->m_EnableCollision);
  j->m_Constraint = c;
  j->m_BuiltBodyA = a;
  j->m_BuiltBodyB = connected;
}

void PhysicsWorld::Impl::TearDownJoint(CharacterJoint* j) {
  if (!j->m_Constraint) return;
  world.removeConstraint(j->m_Constraint);
  delete j->m_Constraint;
  j->m_Constraint = nullptr;
  j->m_BuiltBodyA = j->m_BuiltBodyB = nullptr;
}

void PhysicsWorld::Impl::TearDownJointsOf(Rigidbody* b) {
  for (CharacterJoint* j : joints)
    if (j->m_Constraint && (j->m_BuiltBodyA == b || j->m_BuiltBodyB == b)) TearDownJoint(j);
}

// ---------------------------------------------------------------------------------------------
// Sync: transforms and edited fields into Bullet
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() { m->Sync(); }

// A kinematic body that stays where it is sleeps: Bullet's step then skips it (no velocity from its
// motion state, no new bounds, no narrowphase against static or sleeping objects, whose contacts stay as
// they were). Any move, a placement by hand, or a change of the static world (a collider that appears
// around it must be met) wakes it before the step.
void PhysicsWorld::Impl::SleepWhileStill(Rigidbody* b, bool wake) {
  btRigidBody* body = b->m_Body.get();
  if (wake) {
    b->m_StillSyncs = 0;
    if (body->getActivationState() != DISABLE_DEACTIVATION) body->forceActivationState(DISABLE_DEACTIVATION);
  } else if (++b->m_StillSyncs >= kStillSyncsToSleep && body->getActivationState() != ISLAND_SLEEPING) {
    body->forceActivationState(ISLAND_SLEEPING);
  }
}

void PhysicsWorld::Impl::PlaceDormant(Rigidbody* b) {
  if (!b->m_Dormant || !b->m_Body) return;
  b->m_Dormant = false;
  Transform* t = b->transform();
  const btTransform pose = ObjectPose(t);
  btRigidBody* body = b->m_Body.get();
  b->m_MotionState->setWorldTransform(pose);
  body->setWorldTransform(pose);
  body->setInterpolationWorldTransform(pose);  // a kinematic body's velocity comes from its moves: this is none
  if (body->getBroadphaseHandle()) UpdateAabb(body);
  b->m_SyncedVersion = t->Version();
  if (b->m_AppliedKinematic) SleepWhileStill(b, true);
  else body->activate(true);
}

void PhysicsWorld::Impl::Sync() {
  PhysicsDetail::MovingWorldChanged();
  // Bodies first: their colliders' poses are relative to them.
  for (Rigidbody* b : bodies) {
    if (!b->m_Body) continue;
    if (b->gameObject()->layer() != b->m_Layer) {
      b->m_Layer = b->gameObject()->layer();
      b->m_AppliedMass = -1;  // re-applies the filter below
    }
    if (b->SettingsChanged()) {
      const bool relayer = b->m_AppliedMass < 0;
      self->ApplyBodySettings(b);
      if (relayer && b->m_InBulletWorld) ReinsertObject(b->m_Body.get());
    }
    btRigidBody* body = b->m_Body.get();
    // A kinematic body without a collider meets nothing: the animator may move it every frame (a
    // standing character's ragdoll bones), and neither this sync nor Bullet's step need follow.
    if (b->m_IsKinematic && b->m_Colliders.empty() && !b->m_HasMovePosition && !b->m_HasMoveRotation) {
      if (!b->m_Dormant) {
        b->m_Dormant = true;
        body->forceActivationState(ISLAND_SLEEPING);
        b->m_PreStepVelocity = Vec3::zero;
      }
      continue;
    }
    PlaceDormant(b);
    Transform* t = b->transform();
    bool kinematicMoves = false;
    if (b->m_IsKinematic && (b->m_HasMovePosition || b->m_HasMoveRotation)) {
      // Bullet reads the target from the motion state and derives the body's velocity from it.
      const btTransform target = BodyTargetPose(b);
      kinematicMoves = !(target == body->getWorldTransform());
      b->m_MotionState->setWorldTransform(target);
    } else if (t->Version() != b->m_SyncedVersion) {
      kinematicMoves = true;
      btTransform pose = ObjectPose(t);
      if (b->m_HasMovePosition) pose.setOrigin(ToBt(b->m_MovePosition));
      if (b->m_HasMoveRotation) pose.setRotation(ToBt(b->m_MoveRotation));
      b->m_MotionState->setWorldTransform(pose);
      if (!b->m_IsKinematic) {
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        body->activate(true);
      } else {
        // Moving a kinematic transform by hand: the body goes there in the coming step.
        body->setWorldTransform(pose);
      }
      UpdateAabb(body);
      b->m_SyncedVersion = t->Version();
    } else if (!b->m_IsKinematic && (b->m_HasMovePosition || b->m_HasMoveRotation)) {
      btTransform pose = BodyTargetPose(b);
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
      body->activate(true);
      UpdateAabb(body);
    }
    if (!b->m_IsKinematic) {
      b->m_HasMovePosition = b->m_HasMoveRotation = false;
    } else {
      SleepWhileStill(b, kinematicMoves || staticSeen != staticWorldVersion);
    }
    b->m_PreStepVelocity = ToEngine(body->getLinearVelocity());
  }
  staticSeen = staticWorldVersion;

  // Colliders: edited fields, scale, layer or parent changes rebuild; moves update the pose.
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider* c = colliders[i];
    Transform* t = c->transform();
    const bool moved = t->Version() != c->m_SyncedVersion;
    bool rebuild = c->m_NeedsAttach || c->m_ShapeDirty || c->FieldsChanged() || c->m_IsTrigger != c->m_InWorldAsTrigger ||
                   c->gameObject()->layer() != c->m_Layer || t->parent() != c->m_SyncedParent;
    if (!rebuild && moved && AbsScale(t) != c->m_ShapeScale) rebuild = true;
    if (rebuild) {
      self->RebuildCollider(c);  // keeps the collider at index i
      continue;
    }
    if (!moved) continue;
    c->m_SyncedVersion = t->Version();
    if (!c->m_Shape) continue;
    if (c->m_Object) {
      PlaceColliderObject(c, c->m_Body ? BodyTargetPose(c->m_Body) : btTransform::getIdentity());
    } else if (Rigidbody* b = c->m_Body) {
      btCompoundShape* compound = b->m_Compound.get();
      for (int k = 0; k < compound->getNumChildShapes(); ++k) {
        if (compound->getChildShape(k) != c->m_Shape.get()) continue;
        btTransform local;
        ColliderLocalToBody(c, b, local);
        if (!(local == compound->getChildTransform(k))) {
          compound->updateChildTransform(k, local, true);
          UpdateAabb(b->m_Body.get());
        }
        break;
      }
    }
  }

  // Kinematic move targets also carry their triggers into place before the step.
  for (Rigidbody* b : bodies) {
    if (!b->m_IsKinematic || !(b->m_HasMovePosition || b->m_HasMoveRotation)) continue;
    btTransform pose = BodyTargetPose(b);
    for (Collider* c : b->m_Colliders) PlaceColliderObject(c, pose);
  }

  if (jointsPending) {
    jointsPending = false;
    for (CharacterJoint* j : joints) BuildJoint(j);
  }
}

void PhysicsWorld::Impl::UpdateSolverIterations() {
  int iterations = 10;
  if (!bodies.empty()) {
    iterations = 1;
    for (Rigidbody* b : bodies) iterations = std::max(iterations, b->m_SolverVelocityIterations);
  }
  world.getSolverInfo().m_numIterations = iterations;
}

// ---------------------------------------------------------------------------------------------
// Step and write-back
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
  if (!(dt > 0.0f)) return;
  m->Sync();
  m->UpdateSolverIterations();
  m->world.stepSimulation(dt, 0, dt);
  PhysicsDetail::MovingWorldChanged();
  m->WriteBack();
  m->FindEvents();
}

void PhysicsWorld::AfterFixedStep() { m->Deliver(); }

void PhysicsWorld::EndFrame() { m->Sync(); }

void PhysicsWorld::Step(float dt) {
  FixedStep(dt);
  AfterFixedStep();
}

void PhysicsWorld::Impl::WriteBack() {
  if (writeOrderDirty) {
    writeOrder = bodies;
    std::stable_sort(writeOrder.begin(), writeOrder.end(), [](const Rigidbody* x, const Rigidbody* y) {
      if (x->m_Depth != y->m_Depth) return x->m_Depth < y->m_Depth;
      return x->GetInstanceID() < y->GetInstanceID();
    });
    writeOrderDirty = false;
  }
  // Parents before children, so a child's world pose is written after its parent has moved; the
  // versions are read only once every pose is written.
  written.clear();
  for (Rigidbody* b : writeOrder) {
    btRigidBody* body = b->m_Body.get();
    const bool moving = b->m_IsKinematic ? (b->m_HasMovePosition || b->m_HasMoveRotation) : body->isActive();
    if (!moving) continue;
    const btTransform& pose = body->getWorldTransform();
    const Vector3 position = ToEngine(pose.getOrigin());
    const Quaternion rotation = ToEngine(pose.getRotation());
    Transform* t = b->transform();
    // A body at rest (a character standing still) writes the pose its root transform already holds:
    // leave the transform, its version and its subtree's cached matrices alone.
    if (t->parent() || t->localPosition() != position || t->localRotation() != glm::normalize(rotation))
      t->SetPositionAndRotation(position, rotation);
    written.push_back(b);
  }
  for (Rigidbody* b : written) {
    b->m_SyncedVersion = b->transform()->Version();
    b->m_HasMovePosition = b->m_HasMoveRotation = false;
    const btTransform& pose = b->m_Body->getWorldTransform();
    for (Collider* c : b->m_Colliders) {
      if (c->m_Object) PlaceColliderObject(c, pose);
      c->m_SyncedVersion = c->transform()->Version();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Events: which pairs overlap or touch after the step, compared with the step before
// ---------------------------------------------------------------------------------------------

bool PhysicsWorld::Impl::PairStillCurrent(const std::vector<Pair>& set, int64_t idA, int64_t idB) const {
  Pair key;
  key.idA = idA;
  key.idB = idB;
  return std::binary_search(set.begin(), set.end(), key);
}

void PhysicsWorld::Impl::FindEvents() {
  stepTriggers.clear();
  stepContacts.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
    const int n = mf->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = mf->getBody0();
    const btCollisionObject* o1 = mf->getBody1();
    if (o0->getUserIndex() == kObjectForeign || o1->getUserIndex() == kObjectForeign) continue;
    const bool trigger = ((o0->getUserIndex3() | o1->getUserIndex3()) & kFlagTrigger) != 0;
    // Every point of one manifold belongs to the same pair of colliders (compounds make one
    // manifold per child pair); only the deepest point matters here.
    float deepest = mf->getContactPoint(0).getDistance();
    for (int k = 1; k < n; ++k) deepest = std::min(deepest, mf->getContactPoint(k).getDistance());
    const btManifoldPoint& pt = mf->getContactPoint(0);
    Collider* c0 = ColliderOf(o0, pt.m_index0);
    Collider* c1 = ColliderOf(o1, pt.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    if (!(Physics::GetLayerCollisionMask(c0->m_Layer) & LayerBit(c1->m_Layer))) continue;
    Pair p;
    if (c0->GetInstanceID() < c1->GetInstanceID()) {
      p.a = c0, p.b = c1;
    } else {
      p.a = c1, p.b = c0;
    }
    p.idA = p.a->GetInstanceID();
    p.idB = p.b->GetInstanceID();
    p.manifold = mf;
    if (trigger) {
      // The pair cache only compares bounds: a trigger pair counts once the shapes really overlap.
      if (deepest < 0) stepTriggers.push_back(p);
    } else {
      // Enter on real touch; stay while the manifold keeps points (no flicker while resting).
      if (deepest < 0 || PairStillCurrent(contactPairs, p.idA, p.idB)) stepContacts.push_back(p);
    }
  }
  auto sortUnique = [](std::vector<Pair>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
  };
  sortUnique(stepTriggers);
  sortUnique(stepContacts);

  // Exits, then enters, then collision enters, each in pair order (instance ids).
  auto push = [this](EventKind kind, const Pair& p) {
    Event e;
    e.kind = kind;
    e.a = p.a;
    e.b = p.b;
    e.idA = p.idA;
    e.idB = p.idB;
    events.push_back(std::move(e));
  };
  {
    size_t i = 0, k = 0;
    while (i < triggerPairs.size() || k < stepTriggers.size()) {
      if (k == stepTriggers.size() || (i < triggerPairs.size() && triggerPairs[i] < stepTriggers[k])) {
        push(EventKind::TriggerExit, triggerPairs[i++]);
      } else if (i == triggerPairs.size() || stepTriggers[k] < triggerPairs[i]) {
        ++k;
      } else {
        ++i, ++k;
      }
    }
    i = k = 0;
    while (k < stepTriggers.size()) {
      if (i == triggerPairs.size() || stepTriggers[k] < triggerPairs[i]) {
        push(EventKind::TriggerEnter, stepTriggers[k++]);
      } else if (triggerPairs[i] < stepTriggers[k]) {
        ++i;
      } else {
        ++i, ++k;
      }
    }
  }
  {
    size_t i = 0;
    for (const Pair& p : stepContacts) {
      while (i < contactPairs.size() && contactPairs[i] < p) ++i;
      if (i < contactPairs.size() && contactPairs[i] == p) continue;
      // New contact: gather its points, seen from a (normal from b towards a).
      push(EventKind::CollisionEnter, p);
      Event& e = events.back();
      e.contactsBegin = eventContacts.size();
      const btPersistentManifold* mf = p.manifold;
      const bool aIsBody0 = ColliderOf(mf->getBody0(), mf->getContactPoint(0).m_index0) == p.a;
      Vector3 impulse(0);
      for (int k = 0; k < mf->getNumContacts(); ++k) {
        const btManifoldPoint& pt = mf->getContactPoint(k);
        ContactPoint cp;
        cp.point = ToEngine((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        Vector3 normalOnB = ToEngine(pt.m_normalWorldOnB);  // from body1 towards body0
        cp.normal = aIsBody0 ? normalOnB : -normalOnB;
        cp.separation = pt.getDistance();
        cp.thisCollider = p.a;
        cp.otherCollider = p.b;
        impulse += cp.normal * pt.getAppliedImpulse();
        eventContacts.push_back(cp);
      }
      e.contactCount = eventContacts.size() - e.contactsBegin;
      e.impulse = impulse;
      Rigidbody* ra = p.a->m_Body;
      Rigidbody* rb = p.b->m_Body;
      Vector3 va = ra ? ra->m_PreStepVelocity : Vec3::zero;
      Vector3 vb = rb ? rb->m_PreStepVelocity : Vec3::zero;
      e.relativeVelocity = vb - va;
    }
  }
  triggerPairs.swap(stepTriggers);
  contactPairs.swap(stepContacts);
  for (Pair& p : contactPairs) p.manifold = nullptr;  // valid for this step only
}

// ---------------------------------------------------------------------------------------------
// Delivery
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::Impl::Deliver() {
  if (events.empty()) return;
  std::vector<Event> pending;
  pending.swap(events);
  std::vector<ContactPoint> contacts;
  contacts.swap(eventContacts);

  std::vector<Ref<Component>> comps;
  for (const Event& e : pending) {
    // Handlers may disable or destroy anything; each call re-checks that the event still holds.
    auto holds = [&]() {
      Collider* a = e.a.Get();
      Collider* b = e.b.Get();
      if (!a || !b || a->m_World != self || b->m_World != self) return false;
      if (e.kind == EventKind::TriggerEnter) return PairStillCurrent(triggerPairs, e.idA, e.idB);
      if (e.kind == EventKind::TriggerExit) return !PairStillCurrent(triggerPairs, e.idA, e.idB);
      return true;
    };
    // Receivers: the collider's object, then its body's object; side a (lower id) first.
    for (int side = 0; side < 2; ++side) {
      if (!holds()) break;
      Collider* self_ = side == 0 ? e.a.Get() : e.b.Get();
      Collider* other = side == 0 ? e.b.Get() : e.a.Get();
      SceneObject* objects[2] = {self_->gameObject(), nullptr};
      if (self_->m_Body && self_->m_Body->gameObject() != objects[0]) objects[1] = self_->m_Body->gameObject();
      Collision collision;
      if (e.kind == EventKind::CollisionEnter) {
        collision.collider = other;
        collision.rigidbody = other->m_Body;
        const float sign = side == 0 ? 1.0f : -1.0f;
        collision.relativeVelocity = e.relativeVelocity * sign;
        collision.impulse = e.impulse * sign;
        collision.contacts.reserve(e.contactCount);
        for (size_t k = 0; k < e.contactCount; ++k) {
          ContactPoint cp = contacts[e.contactsBegin + k];
          cp.normal *= sign;
          cp.thisCollider = self_;
          cp.otherCollider = other;
          collision.contacts.push_back(cp);
        }
      }
      for (SceneObject* o : objects) {
        if (!o) continue;
        comps.clear();
        for (const auto& comp : o->components()) comps.emplace_back(comp.get());
        for (auto& r : comps) {
          if (!holds()) break;
          Component* comp = r.Get();
          if (!comp || !comp->isActiveAndEnabled()) continue;
          switch (e.kind) {
            case EventKind::TriggerEnter: comp->OnTriggerEnter(other); break;
            case EventKind::TriggerExit: comp->OnTriggerExit(other); break;
            case EventKind::CollisionEnter: comp->OnCollisionEnter(collision); break;
          }
        }
      }
    }
  }
}

}  // namespace Engine
