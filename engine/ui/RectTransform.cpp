#include "engine/ui/RectTransform.h"

#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

// A root screen-space canvas on this object, or null.
const Canvas* ScreenCanvasOn(const RectTransform* rt) {
  const Canvas* c = rt->parts().canvas;
  return c && c->coversScreen() ? c : nullptr;
}

// A root world-space canvas keeps the Transform it was given.
bool OwnsItsTransform(const RectTransform* rt) {
  const Canvas* c = rt->parts().canvas;
  return c && c->m_RenderMode == Canvas::RenderMode::WorldSpace && c->isRootCanvas();
}

}  // namespace

RectTransform* RectTransform::Of(SceneObject* object) {
  if (!object) return nullptr;
  if (auto* rt = object->GetComponent<RectTransform>()) return rt;
  return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Find(const SceneObject* object) {
  if (!object) return nullptr;
  // An exact type check per component is far cheaper than dynamic_cast's walk over each one's bases.
  for (const auto& c : object->components())
    if (typeid(*c) == typeid(RectTransform) && !c->IsDestroyRequested()) return static_cast<RectTransform*>(c.get());
  return nullptr;
}

const RectTransform::LayoutParts& RectTransform::parts() const {
  const SceneObject* o = gameObject();
  if (!o) return m_Parts;
  const auto& list = o->components();
  const Component* last = list.empty() ? nullptr : list.back().get();
  // Adding appends and destroying erases, so the count and the last entry tell when the list changed.
  if (list.size() == m_PartsCount && last == m_PartsLast) return m_Parts;
  m_Parts = LayoutParts{};
  for (const auto& c : list) {
    if (c->IsDestroyRequested()) continue;
    Component* p = c.get();
    if (!m_Parts.canvas) m_Parts.canvas = dynamic_cast<Canvas*>(p);
    if (!m_Parts.text) m_Parts.text = dynamic_cast<Text*>(p);
    if (!m_Parts.element) m_Parts.element = dynamic_cast<LayoutElement*>(p);
    if (!m_Parts.group) m_Parts.group = dynamic_cast<HorizontalOrVerticalLayoutGroup*>(p);
    if (!m_Parts.fitter) m_Parts.fitter = dynamic_cast<ContentSizeFitter*>(p);
  }
  m_PartsCount = list.size();
  m_PartsLast = last;
  return m_Parts;
}

void RectTransform::Changed() { LayoutRebuilder::MarkLayoutForRebuild(this); }

void RectTransform::SetAnchorMin(Vector2 v) {
  if (v == m_AnchorMin) return;
  m_AnchorMin = v;
  Changed();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  if (v == m_AnchorMax) return;
  m_AnchorMax = v;
  Changed();
}
// Moving an element changes no size, so it needs no layout (a scrolled list is not laid out again).
void RectTransform::SetAnchoredPosition(Vector2 v) { m_AnchoredPosition = v; }
void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == m_SizeDelta) return;
  m_SizeDelta = v;
  Changed();
}
void RectTransform::SetPivot(Vector2 v) { m_Pivot = v; }

Vector2 RectTransform::offsetMin() const { return m_AnchoredPosition - m_SizeDelta * m_Pivot; }
Vector2 RectTransform::offsetMax() const { return m_AnchoredPosition + m_SizeDelta * (Vector2(1) - m_Pivot); }

void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 offset = v - offsetMin();
  m_SizeDelta -= offset;
  m_AnchoredPosition += offset * (Vector2(1) - m_Pivot);
  Changed();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 offset = v - offsetMax();
  m_SizeDelta += offset;
  m_AnchoredPosition += offset * m_Pivot;
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  Vector2 sd = m_SizeDelta;
  sd[i] = size - parentRect().size()[i] * (m_AnchorMax[i] - m_AnchorMin[i]);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  Vector2 aMin = m_AnchorMin, aMax = m_AnchorMax, sd = m_SizeDelta, ap = m_AnchoredPosition;
  aMin[i] = anchor;
  aMax[i] = anchor;
  sd[i] = size;
  ap[i] = fromEnd ? -inset - size * (1 - m_Pivot[i]) : inset + size * m_Pivot[i];
  if (aMin == m_AnchorMin && aMax == m_AnchorMax && sd == m_SizeDelta && ap == m_AnchoredPosition) return;
  m_AnchorMin = aMin;
  m_AnchorMax = aMax;
  m_SizeDelta = sd;
  m_AnchoredPosition = ap;
  Changed();
}

RectTransform* RectTransform::parentRectTransform() const {
  const Transform* p = transform() ? transform()->parent() : nullptr;
  if (!p) return nullptr;
  if (p == m_ParentSeen && m_ParentRect) return m_ParentRect.Get();
  m_ParentSeen = p;
  m_ParentRect = Find(p->gameObject());
  return m_ParentRect.Get();
}

Rect RectTransform::parentRect() const {
  if (const RectTransform* p = parentRectTransform()) return p->rect();
  return Rect();
}

Rect RectTransform::rect() const {
  if (const Canvas* c = ScreenCanvasOn(this)) {
    const Vector2 size = c->canvasSize();
    return Rect(-0.5f * size, size);
  }
  const Rect p = parentRect();
  const Vector2 anchorSpan = p.size() * (m_AnchorMax - m_AnchorMin);
  const Vector2 size = anchorSpan + m_SizeDelta;
  return Rect(-m_Pivot * size, size);
}

Vector2 RectTransform::localPivotPosition() const {
  if (ScreenCanvasOn(this)) return Canvas::screenSize() * 0.5f;
  const Rect p = parentRect();
  const Vector2 aMin = p.min() + p.size() * m_AnchorMin;
  const Vector2 aMax = p.min() + p.size() * m_AnchorMax;
  return aMin + (aMax - aMin) * m_Pivot + m_AnchoredPosition;
}

Canvas* RectTransform::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

void RectTransform::SyncOwnTransform() const {
  Transform* t = transform();
  if (!t || OwnsItsTransform(this)) return;
  const Vector3 lp = t->localPosition();
  if (const Canvas* c = ScreenCanvasOn(this)) {
    const Vector2 centre = Canvas::screenSize() * 0.5f;
    const float f = c->scaleFactor();
    if (lp.x != centre.x || lp.y != centre.y) t->SetLocalPosition({centre, lp.z});
    if (t->localScale() != Vector3(f)) t->SetLocalScale(Vector3(f));
    return;
  }
  const Vector2 p = localPivotPosition();
  if (lp.x != p.x || lp.y != p.y) t->SetLocalPosition({p, lp.z});
}

void RectTransform::SyncTransforms() const {
  if (const RectTransform* p = parentRectTransform()) p->SyncTransforms();
  SyncOwnTransform();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  const Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0};
  corners[1] = {r.xMin(), r.yMax(), 0};
  corners[2] = {r.xMax(), r.yMax(), 0};
  corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  SyncTransforms();
  GetLocalCorners(corners);
  for (int i = 0; i < 4; ++i) corners[i] = transform()->TransformPoint(corners[i]);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  SyncTransforms();
  const Vector3 local = transform()->InverseTransformPoint(Vector3(screenPoint, 0));
  return rect().Contains({local.x, local.y});
}

}  // namespace Engine
