#pragma once
// A sphere collider: centre in the object's local space; the radius scales with the largest axis scale.
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
  ENGINE_TYPE(SphereCollider)
 public:
  /// [Units: local units]
  Vector3 m_Center{0, 0, 0};
  /// [Limit: > 0] [Units: local units]
  float m_Radius = 0.5f;

  const Vector3& center() const { return m_Center; }
  float radius() const { return m_Radius; }
  /// Take effect at once.
  void SetCenter(const Vector3& c);
  void SetRadius(float r);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  Vector3 LocalCenter() const override { return m_Center; }
  bool FieldsChanged() const override { return !Same(m_Center, m_BuiltCenter) || !Same(m_Radius, m_BuiltRadius); }
  void RememberFields() override {
    m_BuiltCenter = m_Center;
    m_BuiltRadius = m_Radius;
  }

 private:
  Vector3 m_BuiltCenter{0, 0, 0};
  float m_BuiltRadius = 0.5f;
};

}  // namespace Engine
