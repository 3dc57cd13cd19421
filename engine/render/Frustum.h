#pragma once
// The six planes of a view volume, taken from a view-projection matrix, for culling by bounding
// spheres. A sphere that touches the volume is kept.
#include <array>

#include "engine/core/Math.h"

namespace Engine {

struct Frustum {
  /// Planes as (normal, d) with the normal pointing inside: inside when dot(n, p) + d >= 0.
  std::array<Vector4, 6> planes{};

  /// Planes of an OpenGL clip volume (-w <= x, y, z <= w) of `viewProjection`.
  static Frustum FromMatrix(const Matrix4x4& viewProjection);
  bool IntersectsSphere(const Vector3& centre, float radius) const {
    for (const Vector4& p : planes)
      if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

}  // namespace Engine
