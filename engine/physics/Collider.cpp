/*
 * Manages a collider's shape and its place in the physics world. Enabling adds it to the world,
 * and edits made there go through RebuildCollider. CurrentShape() supplies the shape for bounds
 * and triangle export, building it on demand through the subclass's BuildShape() when Bullet does
 * not hold one. The cached shape, its scale and the remembered fields must change together, or a
 * stale shape would be reused.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletBridge.h"

namespace Engine {
using namespace PhysicsDetail;

Collider::Collider() = default;

Collider::~Collider() {
  // Normally gone from the world in OnDisable; this covers objects freed without being destroyed.
  if (m_World) m_World->RemoveCollider(this, false);
}

void Collider::OnEnable() { PhysicsWorld::Ensure().AddCollider(this); }

void Collider::OnDisable() {
  if (m_World) m_World->RemoveCollider(this);
}

void Collider::OnDestroy() {
  if (m_World) m_World->RemoveCollider(this);
}

bool Collider::IsInWorld() const { return m_World != nullptr && ShapeInUse(); }

void Collider::SetIsTrigger(bool value) {
  if (m_IsTrigger == value) return;
  m_IsTrigger = value;
  if (m_World) m_World->RebuildCollider(this);
}

void Collider::ShapeEdited() {
  // Set even outside the world, so the next CurrentShape() call rebuilds although the fields may
  // compare equal.
  m_ShapeDirty = true;
  if (m_World) m_World->RebuildCollider(this);
}

void Collider::Refresh() { ShapeEdited(); }

Rigidbody* Collider::attachedRigidbody() const {
  // In the world the recorded body is the answer; outside it, the hierarchy is searched for the
  // body it would ride on.
  if (m_World) return m_Body;
  SceneObject* o = gameObject();
  if (!o || !o->activeInHierarchy() || StaticOnly()) return nullptr;
  return o->GetComponentInParent<Rigidbody>();
}

const btCollisionShape* Collider::CurrentShape() const {
  // A shape Bullet holds is returned as it is, even if fields have been edited since.
  if (ShapeInUse()) return m_Shape.get();
  if (!gameObject()) return nullptr;
  Vector3 scale = glm::abs(transform()->lossyScale());
  const bool same = !FieldsChanged() && !m_ShapeDirty && scale == m_ShapeScale;
  // A failed build is cached too, so bad fields are not rebuilt, and their error not logged, on
  // every call.
  if (same && (m_Shape || m_ShapeFailed)) return m_Shape.get();
  auto* self = const_cast<Collider*>(this);
  // The old shape must go before BuildShape() runs, because a mesh collider's build replaces the
  // buffers its shape reads.
  m_Shape.reset();
  m_ShapeScale = scale;
  self->RememberFields();
  self->m_ShapeDirty = false;
  m_Shape = BuildShape(scale);
  m_ShapeFailed = !m_Shape;
  if (m_Shape) m_Shape->setUserPointer(self);
  return m_Shape.get();
}

void Collider::ShapePose(Vector3& position, Quaternion& rotation) const {
  const Transform* t = transform();
  rotation = t->rotation();
  position = t->TransformPoint(LocalCenter());
}

void Collider::ShapePoseAt(const Vector3& objectPosition, const Quaternion& objectRotation, Vector3& position,
                           Quaternion& rotation) const {
  rotation = glm::normalize(objectRotation);
  // Only position and rotation are hypothetical; the scale is the object's current one. A centre
  // of (0, 1, 0) at scale 2 lies 2 units along the rotated Y axis.
  position = objectPosition + rotation * (LocalCenter() * transform()->lossyScale());
}

Bounds Collider::bounds() const {
  const btCollisionShape* shape = CurrentShape();
  if (!shape) return Bounds(transform()->position(), Vec3::zero);
  btTransform pose;
  // With an own Bullet object, its pose is used rather than the transform's; a compound child has
  // none and takes the transform path.
  if (m_Object) {
    pose = m_Object->getWorldTransform();
  } else {
    Vector3 p;
    Quaternion q;
    ShapePose(p, q);
    pose = ToBt(p, q);
  }
  btVector3 mn, mx;
  // Box, sphere, capsule and mesh shapes keep their margin inside their size: these bounds are exact.
  shape->getAabb(pose, mn, mx);
  return Bounds::FromMinMax(ToEngine(mn), ToEngine(mx));
}

void Collider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
  const btCollisionShape* shape = CurrentShape();
  if (!shape || !shape->isConvex()) return;
  btShapeHull hull(static_cast<const btConvexShape*>(shape));
  if (!hull.buildHull(0) || hull.numTriangles() == 0) return;
  Vector3 p;
  Quaternion q;
  ShapePose(p, q);
  // Hull indices start at 0, so they are shifted past the vertices already in the list: with 10
  // present, hull index 3 becomes 13.
  const int base = static_cast<int>(vertices.size());
  Vector3 centre(0);
  for (int i = 0; i < hull.numVertices(); ++i) {
    Vector3 v = p + q * ToEngine(hull.getVertexPointer()[i]);
    vertices.push_back(v);
    centre += v;
  }
  // The mean of a convex hull's vertices lies within it, which makes it a valid reference for the
  // winding test below.
  centre /= static_cast<float>(hull.numVertices());
  const unsigned int* idx = hull.getIndexPointer();
  for (int t = 0; t < hull.numTriangles(); ++t) {
    int a = static_cast<int>(idx[t * 3]), b = static_cast<int>(idx[t * 3 + 1]), c = static_cast<int>(idx[t * 3 + 2]);
    // These references stay valid because the loop grows only indices, not vertices.
    const Vector3& va = vertices[base + a];
    const Vector3& vb = vertices[base + b];
    const Vector3& vc = vertices[base + c];
    // The hull is convex, so outward means away from its centre.
    if (glm::dot(glm::cross(vb - va, vc - va), va - centre) < 0) std::swap(b, c);
    indices.push_back(base + a);
    indices.push_back(base + b);
    indices.push_back(base + c);
  }
}

}  // namespace Engine
