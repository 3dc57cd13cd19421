#include "engine/ui/imgui/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UiGeometry {

Vector2 Quad::At(float u, float v) const {
  // corner: 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right.
  const Vector2 lower = corner[0] + (corner[3] - corner[0]) * u;
  const Vector2 upper = corner[1] + (corner[2] - corner[1]) * u;
  return lower + (upper - lower) * v;
}

Vector2 Quad::min() const { return glm::min(glm::min(corner[0], corner[1]), glm::min(corner[2], corner[3])); }
Vector2 Quad::max() const { return glm::max(glm::max(corner[0], corner[1]), glm::max(corner[2], corner[3])); }

Quad ScreenQuad(const RectTransform& rt, float screenHeight) {
  Vector3 world[4];
  rt.GetWorldCorners(world);
  Quad q;
  for (int i = 0; i < 4; ++i) q.corner[i] = ToImGui(Vector2(world[i]), screenHeight);
  return q;
}

Quad WorldCanvasQuad(const RectTransform& rt, const Transform& canvas, const WorldCanvasPlacement& placement,
                     float screenHeight) {
  Vector3 world[4];
  rt.GetWorldCorners(world);
  // Back into the canvas's space, which undoes its rotation and scale: the canvas is drawn upright.
  const Matrix4x4 toCanvas = canvas.worldToLocalMatrix();
  Quad q;
  for (int i = 0; i < 4; ++i) {
    const Vector2 local(toCanvas * Vector4(world[i], 1));
    q.corner[i] = ToImGui(placement.pivot + local * placement.pixelsPerUnit, screenHeight);
  }
  return q;
}

WorldCanvasView ViewOf(const Camera& camera) {
  WorldCanvasView v;
  v.worldToCamera = camera.worldToCameraMatrix();
  v.worldToClip = camera.projectionMatrix() * v.worldToCamera;
  v.pixelRect = camera.pixelRect();
  v.orthographic = camera.orthographic();
  v.fieldOfView = camera.fieldOfView();
  v.orthographicSize = camera.orthographicSize();
  v.nearClip = camera.nearClipPlane();
  v.farClip = camera.farClipPlane();
  return v;
}

namespace {

Vector2 Rotate(Vector2 v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Where a ray from `c` (inside or on the unit square) along `d` leaves the square.
Vector2 Exit(Vector2 c, Vector2 d) {
  float t = Mathf::Infinity;
  for (int i = 0; i < 2; ++i) {
    if (std::abs(d[i]) < 1e-7f) continue;
    t = std::min(t, ((d[i] > 0 ? 1.0f : 0.0f) - c[i]) / d[i]);
  }
  return c + d * std::max(0.0f, t);
}

// Angle from `from` to `to` turning in the direction `sign` (+1 counter-clockwise), in [0, 2 pi).
float TurnAngle(Vector2 from, Vector2 to, float sign) {
  float a = std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)) * sign;
  if (a < 0) a += 2 * Mathf::PI;
  return a;
}

struct Pivot {
  Vector2 centre, inward;
};

Pivot RadialPivot(Image::FillMethod method, int origin) {
  const int o = ((origin % 4) + 4) % 4;
  switch (method) {
    case Image::FillMethod::Radial90: {
      static const Pivot p[4] = {{{0, 0}, {1, 1}}, {{0, 1}, {1, -1}}, {{1, 1}, {-1, -1}}, {{1, 0}, {-1, 1}}};
      return {p[o].centre, glm::normalize(p[o].inward)};
    }
    case Image::FillMethod::Radial180: {
      static const Pivot p[4] = {{{0.5f, 0}, {0, 1}}, {{0, 0.5f}, {1, 0}}, {{0.5f, 1}, {0, -1}}, {{1, 0.5f}, {-1, 0}}};
      return p[o];
    }
    default: {
      // Radial360: the inward direction from the origin edge (the sweep starts pointing at that edge).
      static const Vector2 inward[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
      return {{0.5f, 0.5f}, inward[o]};
    }
  }
}

float MaxSweep(Image::FillMethod method) {
  switch (method) {
    case Image::FillMethod::Radial90: return Mathf::PI * 0.5f;
    case Image::FillMethod::Radial180: return Mathf::PI;
    default: return Mathf::PI * 2;
  }
}

}  // namespace

std::vector<Vector2> FillPolygon(Image::FillMethod method, int origin, float amount, bool clockwise) {
  amount = Mathf::Clamp01(amount);
  if (amount <= 0) return {};
  const bool fromFar = origin % 2 == 1;  // linear fills: 1 starts at the right or the top
  switch (method) {
    case Image::FillMethod::Horizontal: {
      const float a = fromFar ? 1 - amount : 0, b = fromFar ? 1 : amount;
      return {{a, 0}, {b, 0}, {b, 1}, {a, 1}};
    }
    case Image::FillMethod::Vertical: {
      const float a = fromFar ? 1 - amount : 0, b = fromFar ? 1 : amount;
      return {{0, a}, {1, a}, {1, b}, {0, b}};
    }
    default: break;
  }
  const Pivot pivot = RadialPivot(method, origin);
  const float maxSweep = MaxSweep(method);
  const float sweep = amount * maxSweep;
  // On screen (y up) clockwise is the negative turn; the sweep starts half the full sweep back from
  // the inward direction, so a full fill covers the square.
  const float sign = clockwise ? -1.0f : 1.0f;
  const Vector2 start = Rotate(pivot.inward, -sign * maxSweep * 0.5f);

  std::vector<float> angles{0, sweep};
  const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Vector2& k : corners) {
    const Vector2 to = k - pivot.centre;
    if (glm::length(to) < 1e-6f) continue;
    const float a = TurnAngle(start, glm::normalize(to), sign);
    if (a > 1e-6f && a < sweep - 1e-6f) angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  std::vector<Vector2> poly{pivot.centre};
  for (float a : angles) poly.push_back(Exit(pivot.centre, Rotate(start, sign * a)));
  return poly;
}

float PolygonArea(const std::vector<Vector2>& p) {
  float twice = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2& a = p[i];
    const Vector2& b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) * 0.5f;
}

}  // namespace Engine::UiGeometry
