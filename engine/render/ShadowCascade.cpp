/*
 * Fits the shadow box in four steps: find the eight corners of the camera slice, wrap them in a
 * sphere, look at its centre along the light, then shift the projection to whole texels. The
 * result is a RenderView that RenderQueue can cull with like a camera's.
 */
#include "engine/render/ShadowCascade.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Engine {

ShadowCascade ShadowCascade::Fit(const Camera& camera, float aspect, const Vector3& lightDirection, float distance,
                                 int mapSize, float pullBack) {
  const Transform* t = camera.transform();
  const Vector3 pos = t->position(), fwd = t->forward(), right = t->right(), up = t->up();
  const float nearD = camera.nearClipPlane();
  // The slice ends at the nearer of far plane and shadow distance, but stays at least 0.01 deep.
  const float farD = std::max(nearD + 0.01f, std::min(camera.farClipPlane(), distance));
  const float tanHalf = std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad);

  Vector3 corners[8];
  int k = 0;
  for (float d : {nearD, farD}) {
    const float halfH = camera.orthographic() ? camera.orthographicSize() : d * tanHalf;
    const float halfW = halfH * aspect;
    for (float sy : {-1.0f, 1.0f})
      for (float sx : {-1.0f, 1.0f}) corners[k++] = pos + fwd * d + right * (sx * halfW) + up * (sy * halfH);
  }
  Vector3 centre(0);
  for (const Vector3& c : corners) centre += c / 8.0f;
  float radius = 0;
  for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - centre));
  // Whole sixteenths: rounding error must not change the box (and the texel size) between frames.
  radius = std::ceil(radius * 16.0f) / 16.0f;

  Vector3 dir = SafeNormalize(lightDirection);
  if (dir == Vector3(0)) dir = Vec3::down;
  // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
  // light uses forward instead.
  const Vector3 hint = std::fabs(dir.y) > 0.99f ? Vec3::forward : Vec3::up;
  // With radius 10 and pullBack 60 the eye sits 70 before the centre, and the box reaches 80 deep,
  // to the sphere's far side.
  const Vector3 eye = centre - dir * (radius + pullBack);
  const Matrix4x4 view = glm::lookAt(eye, centre, hint);
  Matrix4x4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2 * radius + pullBack);

  // Snap: move the projection so the world origin falls on a texel corner.
  const float half = mapSize * 0.5f;
  Vector4 origin = proj * view * Vector4(0, 0, 0, 1);
  Vector2 texels = Vector2(origin) * half;
  Vector2 offset = (glm::round(texels) - texels) / half;
  // Column 3 holds the translation. The shift must come before viewProjection and the frustum are
  // derived below, or culling and drawing would use the unsnapped box.
  proj[3][0] += offset.x;
  proj[3][1] += offset.y;

  ShadowCascade s;
  s.view.view = view;
  s.view.projection = proj;
  s.view.viewProjection = proj * view;
  s.view.frustum = Frustum::FromMatrix(s.view.viewProjection);
  s.view.position = eye;
  s.view.forward = dir;
  s.view.rotation = LookRotation(dir, hint);
  s.view.shadowPass = true;
  s.texelWorldSize = 2 * radius / static_cast<float>(mapSize);
  return s;
}

}  // namespace Engine
