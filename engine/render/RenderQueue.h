#pragma once
// The CPU half of drawing one view: walk the registered renderers, drop those the view cannot see
// (inactive or disabled renderers are never registered; layers outside the culling mask; bounding
// spheres outside the frustum), collect their draws, and sort them: opaque by material then front to
// back, transparent by sorting layer, sorting order, then back to front. Needs no GPU, so culling
// and ordering are tested headless; the GL backend draws the lists as they come.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Frustum.h"

namespace Engine {

class Camera;
class Material;
class Mesh;
class Renderer;
class Texture2D;

/// What a view looks from, as renderers need it while collecting (billboards face it).
struct RenderView {
  Matrix4x4 view{1.0f};
  Matrix4x4 projection{1.0f};
  Matrix4x4 viewProjection{1.0f};
  Vector3 position{0, 0, 0};
  Vector3 forward{0, 0, 1};
  Quaternion rotation{1, 0, 0, 0};
  Frustum frustum;
  int cullingMask = -1;
  /// A shadow view collects only shadow casters and never marks renderers visible.
  bool shadowPass = false;

  /// The view of a camera for a target of the given aspect (width / height).
  static RenderView FromCamera(const Camera& camera, float aspect);
};

/// One mesh drawn with one material at one pose.
struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 model{1.0f};
  /// Replaces the material's main texture (a sprite's picture, a font atlas); null keeps it.
  const Texture2D* texture = nullptr;
  /// Multiplies the material colour (a sprite's or a label's colour).
  Color tint = Color::White();
  bool castShadows = true;
  bool receiveShadows = true;
  bool transparent = false;
  /// Forces both faces on (sprites and labels, seen from either side).
  bool doubleSided = false;
  /// Forces unlit (sprites and labels).
  bool unlit = false;
  int sortingLayer = 0;
  int sortingOrder = 0;
  /// Distance in front of the view along its forward axis. [Units: world units]
  float depth = 0;
  const Renderer* renderer = nullptr;
  /// Breaks sorting ties the same way every run (the renderer's instance id, then the draw's index).
  int64_t order = 0;
};

struct RenderQueueStats {
  int renderers = 0;    // registered renderers looked at
  int layerCulled = 0;  // outside the culling mask
  int frustumCulled = 0;
  int drawn = 0;        // renderers that passed and collected
};

class RenderQueue {
 public:
  /// Fills the lists for a view from every registered renderer. Opaque and transparent are sorted.
  void Build(const RenderView& view);
  void Clear();

  const std::vector<DrawItem>& opaque() const { return m_Opaque; }
  const std::vector<DrawItem>& transparent() const { return m_Transparent; }
  const RenderQueueStats& stats() const { return m_Stats; }

  /// Marks the start of a rendered frame (Renderer::isVisible counts from here).
  static void BeginFrame();

 private:
  std::vector<DrawItem> m_Opaque, m_Transparent, m_Scratch;
  RenderQueueStats m_Stats;
};

}  // namespace Engine
