#include "engine/ui/WorldCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

float WorldCanvasView::PixelsPerWorldUnit(float depth) const {
  const float height = std::max(1.0f, pixelRect.w);
  if (orthographic) return height / (2 * std::max(orthographicSize, 1e-4f));
  const float halfTan = std::tan(Mathf::Clamp(fieldOfView, 1e-2f, 179.0f) * Mathf::Deg2Rad * 0.5f);
  return height / (2 * std::max(depth, 1e-5f) * halfTan);
}

WorldCanvasPlacement PlaceWorldCanvas(const Vector3& pivotWorld, float worldUnitsPerCanvasUnit, const Vector4& canvasRect,
                                      const WorldCanvasRules& rules, const WorldCanvasView& view) {
  WorldCanvasPlacement p;
  const Vector4 inView = view.worldToCamera * Vector4(pivotWorld, 1);
  p.depth = -inView.z;
  // At or behind the near plane the projection folds over: such a canvas would show mirrored or huge.
  if (p.depth < std::max(view.nearClip, 1e-5f)) {
    p.result = WorldCanvasPlacement::Result::BehindCamera;
    return p;
  }
  const float distance = glm::length(Vector3(inView));
  if (p.depth > view.farClip || (rules.maxDistance > 0 && distance > rules.maxDistance)) {
    p.result = WorldCanvasPlacement::Result::BeyondDistance;
    return p;
  }
  const Vector4 clip = view.worldToClip * Vector4(pivotWorld, 1);
  const Vector2 ndc = Vector2(clip) / clip.w;
  p.pivot = {view.pixelRect.x + (ndc.x * 0.5f + 0.5f) * view.pixelRect.z,
             view.pixelRect.y + (ndc.y * 0.5f + 0.5f) * view.pixelRect.w};

  float scale = std::abs(worldUnitsPerCanvasUnit) * view.PixelsPerWorldUnit(p.depth);
  // The limits are authored for a screen of the reference height and follow the real one.
  const float screenRatio = std::max(1.0f, view.pixelRect.w) / std::max(1.0f, rules.referenceHeight);
  if (rules.minPixelScale > 0) scale = std::max(scale, rules.minPixelScale * screenRatio);
  if (rules.maxPixelScale > 0) scale = std::min(scale, rules.maxPixelScale * screenRatio);
  p.pixelsPerUnit = scale;

  // The canvas rectangle on the screen, against the camera's part of it.
  const Vector2 lo = p.pivot + Vector2(canvasRect.x, canvasRect.y) * scale;
  const Vector2 hi = lo + Vector2(canvasRect.z, canvasRect.w) * scale;
  const Vector2 viewLo(view.pixelRect.x, view.pixelRect.y);
  const Vector2 viewHi = viewLo + Vector2(view.pixelRect.z, view.pixelRect.w);
  if (hi.x < viewLo.x || hi.y < viewLo.y || lo.x > viewHi.x || lo.y > viewHi.y) {
    p.result = WorldCanvasPlacement::Result::OutsideView;
    return p;
  }
  p.result = WorldCanvasPlacement::Result::Drawn;
  return p;
}

WorldCanvasPlacement PlaceWorldCanvas(const Canvas& canvas, const WorldCanvasView& view) {
  const Transform* t = canvas.transform();
  if (!t) return {};
  Vector4 rect(0, 0, 0, 0);
  if (const RectTransform* rt = canvas.rectTransform()) {
    const Rect r = rt->rect();
    rect = {r.x, r.y, r.width, r.height};
  }
  const WorldCanvasRules rules{canvas.m_MinPixelScale, canvas.m_MaxPixelScale, canvas.m_ReferenceResolution.y,
                               canvas.m_MaxDistance};
  return PlaceWorldCanvas(t->position(), t->lossyScale().y, rect, rules, view);
}

}  // namespace Engine
