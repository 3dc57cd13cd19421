#pragma once
// An axis-aligned box in world space (a collider's bounds).
#include "engine/core/Math.h"

namespace Engine {

struct Bounds {
  Vector3 center{0, 0, 0};
  /// Half the size on each axis. [Limit: >= 0] [Units: world units]
  Vector3 extents{0, 0, 0};

  Bounds() = default;
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Contains(const Vector3& p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool Intersects(const Bounds& o) const {
    Vector3 d = glm::abs(o.center - center), e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  void Encapsulate(const Vector3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
};

}  // namespace Engine
