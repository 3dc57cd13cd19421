#pragma once
// A half-line in world space: where a screen point looks into the scene (Camera::ScreenPointToRay).
#include "engine/core/Math.h"

namespace Engine {

struct Ray {
  Vector3 origin{0, 0, 0};
  /// Unit length (the constructor normalises; a zero direction stays zero).
  Vector3 direction{0, 0, 1};

  Ray() = default;
  Ray(const Vector3& o, const Vector3& d) : origin(o), direction(SafeNormalize(d)) {}
  /// The point `distance` along the ray [Units: world units].
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
