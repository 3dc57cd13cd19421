#pragma once
// A camera: where the scene is seen from, how (perspective or orthographic, clip planes), which layers
// it draws and in what order it draws among the other cameras. The maths (projection, screen and
// viewport points, rays) work headless: the pixel size is the screen's (Screen) or, for a camera that
// draws into a RenderTexture, the texture's.
//
// Conventions: screen points are pixels from the bottom-left corner of the screen; viewport points are
// 0..1 over the camera's rect; the z of a screen or viewport point is the distance in front of the
// camera along its forward axis [Units: world units] (negative behind it).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace Engine {

class RenderTexture;

class Camera : public Component {
  ENGINE_TYPE(Camera)
 public:
  /// What is cleared before the camera draws. Depth keeps the colour of the cameras drawn before
  /// (an overlay camera drawing the first-person arms over the world).
  enum class ClearFlags : uint8_t { SolidColor, Depth, Nothing };

  /// Vertical field of view. [Limit: 1..179] [Units: degrees]
  float m_FieldOfView = 60;
  /// [Limit: > 0] [Units: world units]
  float m_NearClipPlane = 0.3f;
  /// [Limit: > near] [Units: world units]
  float m_FarClipPlane = 1000;
  bool m_Orthographic = false;
  /// Half the view's height in orthographic mode. [Units: world units]
  float m_OrthographicSize = 5;
  ClearFlags m_ClearFlags = ClearFlags::SolidColor;
  Color m_BackgroundColor{0.19f, 0.30f, 0.47f, 1};
  /// Bit n set: objects on layer n are drawn. Everything by default.
  int m_CullingMask = -1;
  /// Cameras draw in ascending depth (ties in the order they were enabled); later ones draw on top.
  float m_Depth = 0;
  /// The part of the screen (or target) drawn: x, y, width, height in 0..1 from the bottom-left.
  Vector4 m_Rect{0, 0, 1, 1};
  /// Draws into this texture instead of the screen (null: the screen).
  std::shared_ptr<RenderTexture> m_TargetTexture;

  // --- Properties.
  float fieldOfView() const { return m_FieldOfView; }
  void SetFieldOfView(float degrees) { m_FieldOfView = Mathf::Clamp(degrees, 1e-2f, 179.0f); }
  float nearClipPlane() const { return m_NearClipPlane; }
  void SetNearClipPlane(float d) { m_NearClipPlane = d; }
  float farClipPlane() const { return m_FarClipPlane; }
  void SetFarClipPlane(float d) { m_FarClipPlane = d; }
  bool orthographic() const { return m_Orthographic; }
  void SetOrthographic(bool v) { m_Orthographic = v; }
  float orthographicSize() const { return m_OrthographicSize; }
  void SetOrthographicSize(float v) { m_OrthographicSize = v; }
  ClearFlags clearFlags() const { return m_ClearFlags; }
  void SetClearFlags(ClearFlags f) { m_ClearFlags = f; }
  const Color& backgroundColor() const { return m_BackgroundColor; }
  void SetBackgroundColor(const Color& c) { m_BackgroundColor = c; }
  int cullingMask() const { return m_CullingMask; }
  void SetCullingMask(int mask) { m_CullingMask = mask; }
  float depth() const { return m_Depth; }
  void SetDepth(float d) { m_Depth = d; }
  const Vector4& rect() const { return m_Rect; }
  void SetRect(const Vector4& r) { m_Rect = r; }
  const std::shared_ptr<RenderTexture>& targetTexture() const { return m_TargetTexture; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> t) { m_TargetTexture = std::move(t); }

  /// Size of the target (the screen or the target texture) [Units: pixels].
  Vector2 targetSize() const;
  /// The camera's rect in target pixels: x, y, width, height (at least 1 x 1).
  Vector4 pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().z); }
  int pixelHeight() const { return static_cast<int>(pixelRect().w); }
  /// Width over height of the pixel rect.
  float aspect() const;

  /// World to view space (OpenGL view space: the camera looks down -z). Ignores the transform's scale.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  /// View to clip space for the current aspect (OpenGL clip conventions, depth -1..1).
  Matrix4x4 projectionMatrix() const;
  /// Projection for an explicit aspect (a renderer drawing into a target of another size).
  Matrix4x4 ProjectionMatrix(float aspectRatio) const;

  // --- Points and rays.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  /// From the near plane through the screen point (perspective: away from the camera's position).
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  /// Draws the camera into its target texture at once, outside the frame's own drawing (a disabled
  /// camera too), and with `rgbaBottomUp` reads the picture back, rows bottom to top. False headless
  /// or without a target texture.
  bool Render(std::vector<uint8_t>* rgbaBottomUp = nullptr);

  // --- The cameras that exist.
  /// The enabled camera tagged "MainCamera" (the first enabled), else the first enabled camera; null
  /// when there is none.
  static Camera* main();
  /// Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Unlist();
  /// World to clip space, kept while the pose (transform version) and the projection's inputs are the
  /// same: markers project several points a frame through the same camera.
  const Matrix4x4& WorldToClip(Matrix4x4& worldToCamera) const;
  int m_ListIndex = -1;
  mutable struct {
    uint64_t version = 0;
    float aspect = 0, fov = 0, nearPlane = 0, farPlane = 0, size = 0;
    bool orthographic = false;
    Matrix4x4 worldToCamera{1.0f}, worldToClip{1.0f};
  } m_Projection;
};

}  // namespace Engine
