/*
 * Converts between where the content lies and a 0..1 scroll position, and scrolls by changing the
 * content's anchored position. Reads and moves start with Measure, which brings layouts and
 * Transforms up to date and expresses both rectangles in the viewport's space. SetNormalized and
 * Scroll work out a shift in that space, MoveContent applies it, and listeners then get a freshly
 * measured position.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {
// Overflow up to this counts as none, which also keeps Normalized from dividing by almost zero.
constexpr float kTiny = 1e-3f;
}

RectTransform* ScrollRect::viewport() const { return m_Viewport ? m_Viewport.Get() : rectTransform(); }

bool ScrollRect::Measure(Bounds& b) const {
  RectTransform* view = viewport();
  RectTransform* content = m_Content.Get();
  if (!view || !content) return false;
  // Must come before any measuring, since a rebuild can resize the content or the view.
  LayoutRebuilder::RebuildDirty();
  view->SyncTransforms();
  const Rect r = view->rect();
  b.viewMin = r.min();
  b.viewSize = r.size();
  Vector3 corners[4];
  content->GetWorldCorners(corners);
  Vector2 lo(Mathf::Infinity), hi(-Mathf::Infinity);
  for (const Vector3& c : corners) {
    const Vector3 local = view->transform()->InverseTransformPoint(c);
    // The box around all four corners is used, so scaled or rotated content is measured in
    // viewport units.
    lo = glm::min(lo, Vector2(local));
    hi = glm::max(hi, Vector2(local));
  }
  b.contentMin = lo;
  b.contentSize = hi - lo;
  return true;
}

float ScrollRect::Normalized(const Bounds& b, int axis) const {
  const float hidden = b.contentSize[axis] - b.viewSize[axis];
  if (hidden <= kTiny) return b.viewMin[axis] > b.contentMin[axis] + kTiny ? 1.0f : 0.0f;
  // With content 300 high, a view of 100 and 50 hidden below, this is 50 / 200 = 0.25.
  return Mathf::Clamp01((b.viewMin[axis] - b.contentMin[axis]) / hidden);
}

float ScrollRect::horizontalNormalizedPosition() const {
  Bounds b;
  return Measure(b) ? Normalized(b, 0) : 0.0f;
}

float ScrollRect::verticalNormalizedPosition() const {
  Bounds b;
  return Measure(b) ? Normalized(b, 1) : 0.0f;
}

// Needs a viewport and content, which callers establish through Measure. The shift is converted as
// a vector, so the origins of the two spaces do not matter.
void ScrollRect::MoveContent(Vector2 delta) {
  RectTransform* content = m_Content.Get();
  const Vector3 world = viewport()->transform()->TransformVector(Vector3(delta, 0));
  Transform* parent = content->transform()->parent();
  const Vector3 local = parent ? parent->InverseTransformVector(world) : world;
  content->SetAnchoredPosition(content->anchoredPosition() + Vector2(local));
}

void ScrollRect::SetNormalized(int axis, float value) {
  Bounds b;
  if (!Measure(b)) return;
  const float hidden = b.contentSize[axis] - b.viewSize[axis];
  if (hidden <= kTiny) return;
  // The inverse of Normalized: value 1 puts the content's lower edge a full `hidden` below the
  // view's, so the upper edges meet.
  const float target = b.viewMin[axis] - Mathf::Clamp01(value) * hidden;
  Vector2 delta(0);
  delta[axis] = target - b.contentMin[axis];
  if (std::abs(delta[axis]) < 1e-5f) return;
  MoveContent(delta);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }
void ScrollRect::SetNormalizedPosition(Vector2 value) {
  // Each axis measures and notifies by itself, so one call can raise onValueChanged twice.
  SetNormalized(0, value.x);
  SetNormalized(1, value.y);
}

void ScrollRect::Scroll(Vector2 delta) {
  Bounds b;
  if (!Measure(b)) return;
  // Wheel up shows what is above: the content moves down (and right shows what is to the right).
  Vector2 move = -delta * m_ScrollSensitivity;
  const bool enabled[2] = {m_Horizontal, m_Vertical};
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = b.contentSize[axis] - b.viewSize[axis];
    if (!enabled[axis] || hidden <= kTiny) {
      move[axis] = 0;
      continue;
    }
    // Keep the content covering the view: its lower edge between viewMin - hidden and viewMin.
    const float newMin = Mathf::Clamp(b.contentMin[axis] + move[axis], b.viewMin[axis] - hidden, b.viewMin[axis]);
    // The clamp shortens the last step: with 10 units left, a move of 20 becomes 10, and at the
    // end it becomes 0 and raises no event.
    move[axis] = newMin - b.contentMin[axis];
  }
  if (std::abs(move.x) < 1e-5f && std::abs(move.y) < 1e-5f) return;
  MoveContent(move);
  onValueChanged.Invoke(normalizedPosition());
}

}  // namespace Engine
