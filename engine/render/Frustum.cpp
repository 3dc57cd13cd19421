#include "engine/render/Frustum.h"

namespace Engine {

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
  // Gribb and Hartmann: each clip-space inequality is a row combination of the matrix.
  auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Frustum f;
  f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (Vector4& p : f.planes) {
    float len = glm::length(Vector3(p));
    if (len > 0) p /= len;
  }
  return f;
}

}  // namespace Engine
