#pragma once
// Where UI elements land on the screen as ImGui draws it, and the shapes of filled images.
//
// The layout's world space on a screen-space canvas is screen pixels with the origin bottom-left and y
// up; ImGui's is pixels with the origin top-left and y down. An element's quad keeps its four corners
// (so rotated or scaled elements draw as they are laid out).
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/WorldCanvas.h"

namespace Engine {

class Camera;
class RectTransform;
class Transform;

namespace UiGeometry {

/// A screen quad in ImGui's space: lower-left, upper-left, upper-right, lower-right corners of the
/// element (as laid out, so "lower" is the bottom edge on screen).
struct Quad {
  Vector2 corner[4];
  /// The point at fractions (u, v) of the element, v up from its lower edge.
  Vector2 At(float u, float v) const;
  Vector2 At(Vector2 uv) const { return At(uv.x, uv.y); }
  /// Axis-aligned bounds.
  Vector2 min() const;
  Vector2 max() const;
};

/// A screen point (origin bottom-left, y up) in ImGui's space.
inline Vector2 ToImGui(Vector2 screenPoint, float screenHeight) { return {screenPoint.x, screenHeight - screenPoint.y}; }
inline Vector2 FromImGui(Vector2 imguiPoint, float screenHeight) { return {imguiPoint.x, screenHeight - imguiPoint.y}; }

/// The element's quad on a screen `screenHeight` pixels tall (lays out the transforms first).
Quad ScreenQuad(const RectTransform& rt, float screenHeight);

/// An element of a world-space canvas on the screen: its corners in the canvas's own space, drawn
/// around the canvas's placed pivot at the placement's scale (so the canvas faces the camera).
Quad WorldCanvasQuad(const RectTransform& rt, const Transform& canvas, const WorldCanvasPlacement& placement,
                     float screenHeight);

/// What world-space canvases need of `camera` (its pose, projection and part of the screen).
WorldCanvasView ViewOf(const Camera& camera);

/// The part of an image a fill shows, as a polygon in the element's unit square (u right, v up, both
/// 0..1), convex for linear fills and a fan from the first point for radial ones. Empty for no fill.
/// Radial fills sweep their angle (Radial360 around the centre, Radial180 around the origin edge's
/// middle, Radial90 around the origin corner), clockwise on screen unless told otherwise.
std::vector<Vector2> FillPolygon(Image::FillMethod method, int origin, float amount, bool clockwise);

/// Area of a simple polygon (tests, sanity checks).
float PolygonArea(const std::vector<Vector2>& polygon);

}  // namespace UiGeometry
}  // namespace Engine
