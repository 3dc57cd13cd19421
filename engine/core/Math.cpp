/*
 * Stateless vector and rotation helpers that take and return angles in degrees. Zero-length input
 * gets a defined result, such as identity, zero or the unchanged vector, instead of a division by
 * zero.
 */
#include "engine/core/Math.h"

namespace Engine {

Vector3 EulerAngles(const Quaternion& q) {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]
  float sx = -m[2][1];
  // Rounding can push the sine just past 1, where asin returns NaN.
  sx = Mathf::Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near a pitch of 90 or -90 degrees yaw and roll turn about the same axis, so roll is set to 0
  // and yaw takes the whole turn: Euler(90, 30, 10) reads back as (90, 20, 0).
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
    if (deg >= 360.0f) deg -= 360.0f;
    return deg;
  };
  return {wrap(x * Mathf::Rad2Deg), wrap(y * Mathf::Rad2Deg), wrap(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = SafeNormalize(forward);
  if (f == Vec3::zero) return Quaternion(1, 0, 0, 0);
  Vector3 r = glm::cross(up, f);
  // A zero up hint ends up here too.
  if (SqrMagnitude(r) < 1e-12f) {
    // Looking straight along the up hint: pick any perpendicular right.
    r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3::right : Vec3::forward, f);
    r = glm::cross(f, r);
    r = glm::cross(r, f);
  }
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = SafeNormalize(from), b = SafeNormalize(to);
  if (a == Vec3::zero || b == Vec3::zero) return Quaternion(1, 0, 0, 0);
  return glm::rotation(a, b);
}

float QuaternionAngle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  // The dot product is the cosine of half the angle: 0.7071 gives 45, doubled to 90. Angles under
  // about 0.16 degrees read as exactly 0, which RotateTowards relies on before dividing.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = QuaternionAngle(from, to);
  if (angle == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(const Vector3& a, const Vector3& b) {
  float denom = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(Mathf::Clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float angle = Angle(from, to);
  // Opposite directions have a zero cross product and give +180.
  float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
  return angle * sign;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
  float sq = SqrMagnitude(normal);
  if (sq < Mathf::Epsilon) return v;
  // Dividing by the squared length allows a normal of any length: (1, 2, 3) with normal (0, 2, 0)
  // gives (1, 0, 3).
  return v - normal * (glm::dot(v, normal) / sq);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float sq = SqrMagnitude(v);
  if (sq > maxLength * maxLength) return v * (maxLength / std::sqrt(sq));
  return v;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  Vector3 d = target - current;
  float len = Magnitude(d);
  // Returning the target itself avoids overshoot and rounding drift.
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

Vector3 SafeNormalize(const Vector3& v) {
  float len = Magnitude(v);
  return len > 1e-5f ? v / len : Vec3::zero;
}

}  // namespace Engine
