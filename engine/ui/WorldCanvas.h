#pragma once
// Where a world-space canvas lands on the screen. A world-space canvas is a label or a bubble standing
// in the 3D world: it is drawn facing the camera (parallel to the screen, upright, whatever its own
// rotation), at the point its Transform stands on, and as large as its distance makes it, held between
// the sizes its canvas allows (a name far across the room stays legible, one in the player's face does
// not fill the screen). It is not drawn behind the camera, beyond its distance limit, or when its
// rectangle falls wholly outside the view.
//
// The rules are plain maths over a camera's pose and projection (WorldCanvasView), so they run headless;
// the UI renderer fills the view from the main camera each frame.
#include "engine/core/Math.h"

namespace Engine {

class Canvas;

/// What a world-space canvas needs to know of the camera it is seen through.
struct WorldCanvasView {
  /// World to view space (OpenGL: the camera looks down -z).
  Matrix4x4 worldToCamera{1.0f};
  /// World to clip space (projection × worldToCamera).
  Matrix4x4 worldToClip{1.0f};
  /// The camera's part of the screen: x, y, width, height [Units: pixels, origin bottom-left].
  Vector4 pixelRect{0, 0, 1920, 1080};
  bool orthographic = false;
  /// Vertical field of view (perspective) [Units: degrees].
  float fieldOfView = 60;
  /// Half the view's height (orthographic) [Units: world units].
  float orthographicSize = 5;
  /// [Units: world units]
  float nearClip = 0.3f;
  float farClip = 1000;

  /// Pixels one world unit covers at `depth` in front of the camera [Units: pixels per world unit].
  float PixelsPerWorldUnit(float depth) const;
};

struct WorldCanvasPlacement {
  enum class Result : uint8_t { Drawn, BehindCamera, BeyondDistance, OutsideView };
  Result result = Result::BehindCamera;
  /// The canvas's pivot on the screen [Units: pixels, origin bottom-left].
  Vector2 pivot{0, 0};
  /// Pixels one canvas unit covers.
  float pixelsPerUnit = 0;
  /// Distance in front of the camera along its forward axis [Units: world units].
  float depth = 0;
  bool drawn() const { return result == Result::Drawn; }
};

/// The placement of a world-space canvas seen through `view`.
WorldCanvasPlacement PlaceWorldCanvas(const Canvas& canvas, const WorldCanvasView& view);

/// The same rules over plain values: the pivot's world position, world units per canvas unit, the
/// canvas rectangle around its pivot (x, y, width, height in canvas units) and the canvas's limits.
struct WorldCanvasRules {
  float minPixelScale = 0;      // 0: no floor
  float maxPixelScale = 0;      // 0: no cap
  float referenceHeight = 1080;  // the screen height the two limits are given for [Units: pixels]
  float maxDistance = 0;        // 0: no limit
};
WorldCanvasPlacement PlaceWorldCanvas(const Vector3& pivotWorld, float worldUnitsPerCanvasUnit, const Vector4& canvasRect,
                                      const WorldCanvasRules& rules, const WorldCanvasView& view);

}  // namespace Engine
