#pragma once
// Where the one shadow map of the directional light lies: an orthographic box along the light that
// holds the part of a camera's view up to the shadow distance. The box is the bounding sphere of that
// slice (so it keeps its size as the camera turns) and moves in whole shadow-map texels (so shadow
// edges do not crawl as the camera moves). No GPU needed: tested headless.
#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"

namespace Engine {

class Camera;

struct ShadowCascade {
  /// The light's view for culling casters and drawing the shadow map.
  RenderView view;
  /// Size of one shadow-map texel. [Units: world units]
  float texelWorldSize = 0;

  /// `lightDirection` is where the light travels; `distance` the shadow distance; `mapSize` in texels.
  /// Casters up to `pullBack` world units beyond the slice towards the light are kept.
  static ShadowCascade Fit(const Camera& camera, float aspect, const Vector3& lightDirection, float distance,
                           int mapSize, float pullBack = 60.0f);
};

}  // namespace Engine
