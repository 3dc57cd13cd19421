#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ForwardRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace Engine {
namespace {

// A function-local static is built on first use, so the list exists however early a camera is
// enabled.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// GL view space looks down -z while the engine's forward is +z: the view matrix mirrors z.
const Matrix4x4 kFlipZ = glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1));

}  // namespace

bool Camera::Render(std::vector<uint8_t>* rgbaBottomUp) {
  ForwardRenderer* renderer = ForwardRenderer::current();
  return renderer && renderer->RenderCameraNow(*this, rgbaBottomUp);
}

Vector2 Camera::targetSize() const {
  if (m_TargetTexture) return Vector2(m_TargetTexture->width(), m_TargetTexture->height());
  return Vector2(Screen::width(), Screen::height());
}

Vector4 Camera::pixelRect() const {
  Vector2 size = targetSize();
  Vector4 r = glm::clamp(m_Rect, Vector4(0), Vector4(1));
  float x = r.x * size.x, y = r.y * size.y;
  // The size is cut to what is left of the target: x 0.75 with width 0.5 on 800 pixels starts at
  // 600 and is 200 wide. The minimum of 1 keeps aspect() from dividing by zero.
  float w = std::max(1.0f, std::min(r.z, 1.0f - r.x) * size.x);
  float h = std::max(1.0f, std::min(r.w, 1.0f - r.y) * size.y);
  return {x, y, w, h};
}

float Camera::aspect() const {
  Vector4 r = pixelRect();
  return r.z / r.w;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  const Transform* t = transform();
  Matrix4x4 m = glm::translate(Matrix4x4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
  // The flip stands on the right so that it acts first: the view point (0, 0, -5) becomes (0, 0,
  // 5), ahead of the camera, before it is rotated and moved.
  return m * kFlipZ;
}

Matrix4x4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

Matrix4x4 Camera::projectionMatrix() const { return ProjectionMatrix(aspect()); }

Matrix4x4 Camera::ProjectionMatrix(float aspectRatio) const {
  // Both projections divide by far minus near, so the planes must differ, and a near plane of 0
  // would give all perspective depths the same value. The fields themselves are left as set.
  float n = std::max(m_NearClipPlane, 1e-5f);
  float f = std::max(m_FarClipPlane, n + 1e-4f);
  if (m_Orthographic) {
    float h = m_OrthographicSize, w = h * aspectRatio;
    return glm::ortho(-w, w, -h, h, n, f);
  }
  return glm::perspective(Mathf::Clamp(m_FieldOfView, 1e-2f, 179.0f) * Mathf::Deg2Rad, aspectRatio, n, f);
}

const Matrix4x4& Camera::WorldToClip(Matrix4x4& worldToCamera) const {
  auto& p = m_Projection;
  const uint64_t version = transform()->Version();
  const float a = aspect();
  // Compares each input of the two matrices; the rect and the target's size count through the
  // aspect. A new input must be added here, to the struct and to the assignment below, or stale
  // matrices are returned.
  if (p.version != version || p.aspect != a || p.fov != m_FieldOfView || p.nearPlane != m_NearClipPlane ||
      p.farPlane != m_FarClipPlane || p.size != m_OrthographicSize || p.orthographic != m_Orthographic) {
    p = {version, a, m_FieldOfView, m_NearClipPlane, m_FarClipPlane, m_OrthographicSize, m_Orthographic, {}, {}};
    p.worldToCamera = worldToCameraMatrix();
    p.worldToClip = ProjectionMatrix(a) * p.worldToCamera;
  }
  worldToCamera = p.worldToCamera;
  return p.worldToClip;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Matrix4x4 worldToCamera;
  const Matrix4x4& worldToClip = WorldToClip(worldToCamera);
  Vector4 view = worldToCamera * Vector4(world, 1);
  Vector4 clip = worldToClip * Vector4(world, 1);
  // A point in the camera's plane has w = 0: keep the sign and avoid dividing by zero.
  float w = std::fabs(clip.w) < 1e-12f ? (clip.w < 0 ? -1e-12f : 1e-12f) : clip.w;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  Vector4 r = pixelRect();
  return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  Vector4 r = pixelRect();
  return {(s.x - r.x) / r.z, (s.y - r.y) / r.w, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  float nx = v.x * 2 - 1, ny = v.y * 2 - 1, z = v.z;
  // Half the height seen at distance z: at 60 degrees and z = 10 it is 10 * tan(30°), about 5.77.
  // An orthographic view is equally high at every distance.
  float halfH = m_Orthographic ? m_OrthographicSize
                               : z * std::tan(Mathf::Clamp(m_FieldOfView, 1e-2f, 179.0f) * 0.5f * Mathf::Deg2Rad);
  Vector4 view(nx * halfH * aspect(), ny * halfH, -z, 1);
  return Vector3(cameraToWorldMatrix() * view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, m_NearClipPlane});
  // Orthographic rays are parallel, so they share the forward direction; perspective rays fan out
  // from the camera's position.
  if (m_Orthographic) return Ray(nearPoint, transform()->forward());
  return Ray(nearPoint, nearPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Camera* Camera::main() {
  const auto& cams = Cameras();
  for (Camera* c : cams)
    if (c->gameObject()->tag() == "MainCamera") return c;
  return cams.empty() ? nullptr : cams.front();
}

// This is the live list: enabling or disabling a camera while looping over it invalidates the
// iterators, so copy it first if that can happen.
const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

void Camera::OnEnable() {
  // Already listed: a second entry would leave one behind when the camera is removed.
  if (m_ListIndex >= 0) return;
  m_ListIndex = static_cast<int>(Cameras().size());
  Cameras().push_back(this);
}

// A camera deleted with its scene (no OnDisable) must not stay in the list.
Camera::~Camera() { Unlist(); }

void Camera::OnDisable() { Unlist(); }

void Camera::Unlist() {
  if (m_ListIndex < 0) return;
  // Keep the enable order (main() and the draw order of equal depths depend on it): erase, renumber.
  auto& cams = Cameras();
  cams.erase(cams.begin() + m_ListIndex);
  // Cameras before the removed one keep their indices. Removing index 1 of four turns 2 and 3 into
  // 1 and 2.
  for (size_t i = m_ListIndex; i < cams.size(); ++i) cams[i]->m_ListIndex = static_cast<int>(i);
  m_ListIndex = -1;
}

}  // namespace Engine
