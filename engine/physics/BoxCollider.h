#pragma once
// A box collider: centre and size in the object's local space (scaled by the object's scale).
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
  ENGINE_TYPE(BoxCollider)
 public:
  /// [Units: local units]
  Vector3 m_Center{0, 0, 0};
  /// Full size on each axis. [Limit: > 0] [Units: local units]
  Vector3 m_Size{1, 1, 1};

  const Vector3& center() const { return m_Center; }
  const Vector3& size() const { return m_Size; }
  /// Take effect at once.
  void SetCenter(const Vector3& c);
  void SetSize(const Vector3& s);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
  Vector3 LocalCenter() const override { return m_Center; }
  bool FieldsChanged() const override { return !Same(m_Center, m_BuiltCenter) || !Same(m_Size, m_BuiltSize); }
  void RememberFields() override {
    m_BuiltCenter = m_Center;
    m_BuiltSize = m_Size;
  }

 private:
  Vector3 m_BuiltCenter{0, 0, 0}, m_BuiltSize{1, 1, 1};
};

}  // namespace Engine
