#pragma once
// Engine math types: thin aliases over GLM, plus the handful of helpers game code expects.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

/// Linear RGBA colour with components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
}  // namespace Vec3

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
/// Angle in degrees wrapped to (-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
}  // namespace Mathf

/// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), as game code expects.
inline Quaternion Euler(float x, float y, float z) {
  return glm::angleAxis(y * Mathf::Deg2Rad, Vector3(0, 1, 0)) *
         glm::angleAxis(x * Mathf::Deg2Rad, Vector3(1, 0, 0)) *
         glm::angleAxis(z * Mathf::Deg2Rad, Vector3(0, 0, 1));
}
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
/// Euler angles in degrees in [0, 360) for the same convention as Euler().
Vector3 EulerAngles(const Quaternion& q);
/// Rotation that looks along `forward` with `up` as the up hint (identity for a zero forward).
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
/// Rotation that turns direction `from` onto direction `to`.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
/// Angle between two rotations, in degrees.
float QuaternionAngle(const Quaternion& a, const Quaternion& b);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
/// Unsigned angle between two directions, in degrees.
float Angle(const Vector3& a, const Vector3& b);
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
/// Normalised vector, or zero for a vector too short to normalise.
Vector3 SafeNormalize(const Vector3& v);
inline float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
inline float Magnitude(const Vector3& v) { return std::sqrt(glm::dot(v, v)); }

}  // namespace Engine
