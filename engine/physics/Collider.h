#pragma once
// Base of every collider: a shape on a scene object that bodies collide with and queries hit.
// A collider moves with the nearest Rigidbody on its object or a parent (its attachedRigidbody);
// without one it is static. Colliders join the physics world in OnEnable and leave it in OnDisable.
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

class btCollisionShape;
class btCollisionObject;

namespace Engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
  ENGINE_TYPE(Collider)
 public:
  Collider();
  ~Collider() override;

  /// A trigger reports overlaps (OnTriggerEnter/Exit) and never pushes anything.
  bool m_IsTrigger = false;

  bool isTrigger() const { return m_IsTrigger; }
  /// Takes effect at once.
  void SetIsTrigger(bool value);

  /// The rigid body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  /// World-space box around the shape; empty (zero extents at the object's position) without a shape.
  Bounds bounds() const;
  /// True while the collider takes part in the simulation (enabled, object active, valid shape, and
  /// not a mesh collider under a Rigidbody).
  bool IsInWorld() const;

  /// Appends the shape's triangles in world space. Winding: cross(b - a, c - a) points out of the
  /// shape (up for a floor). Round shapes are tessellated coarsely (good enough for navigation).
  virtual void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

  /// Applies edits of the m_ fields now. Edited fields of box, sphere and capsule colliders are also
  /// picked up at the next physics step; mesh data only through Refresh().
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  /// Builds the shape at the object's absolute scale; null (error logged) when the data cannot make one.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
  /// Centre of the shape in the object's local space, before scale.
  virtual Vector3 LocalCenter() const { return Vec3::zero; }
  /// True when the m_ fields differ from those the current shape was built from.
  virtual bool FieldsChanged() const = 0;
  /// Records the m_ fields as the ones the shape is built from.
  virtual void RememberFields() = 0;
  /// Concave shapes cannot ride on a rigid body.
  virtual bool StaticOnly() const { return false; }

  /// Bitwise comparison for FieldsChanged: a field holding NaN still equals itself.
  static bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
  static bool Same(const Vector3& a, const Vector3& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }

  /// Rebuilds the shape now if the collider is in the world (setters call this).
  void ShapeEdited();

  /// The shape, built lazily from the m_ fields and the object's scale. It persists while the collider
  /// is out of the world, so ComputePenetration and AppendTriangles work on disabled colliders too.
  const btCollisionShape* CurrentShape() const;
  /// World pose of the shape: the object's pose with the scaled centre applied.
  void ShapePose(Vector3& position, Quaternion& rotation) const;
  void ShapePoseAt(const Vector3& objectPosition, const Quaternion& objectRotation, Vector3& position,
                   Quaternion& rotation) const;

 private:
  friend class PhysicsWorld;

  // Whether Bullet holds the shape right now (then it changes only through the world).
  bool ShapeInUse() const { return m_Object != nullptr || m_Body != nullptr; }

  mutable std::unique_ptr<btCollisionShape> m_Shape;
  mutable Vector3 m_ShapeScale{1, 1, 1};
  mutable bool m_ShapeFailed = false;  // the fields could not make a shape (logged once)
  bool m_ShapeDirty = false;           // rebuild even though the fields compare equal (mesh data)
  bool m_NeedsAttach = false;          // lost its body without being re-homed; the next sync does it
  // Own object for static colliders and triggers; null while the collider is a compound child.
  std::unique_ptr<btCollisionObject> m_Object;
  PhysicsWorld* m_World = nullptr;
  Rigidbody* m_Body = nullptr;
  uint64_t m_SyncedVersion = 0;
  Transform* m_SyncedParent = nullptr;
  int m_Layer = 0;
  bool m_InWorldAsTrigger = false;
  bool m_ReportedStaticOnly = false;
  int m_WorldIndex = -1;
};

}  // namespace Engine
