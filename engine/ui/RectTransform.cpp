#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <bit>
#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"

namespace Engine {

RectTransform* RectTransform::Of(SceneObject* object) {
  if (!object) return nullptr;
  if (auto* rt = object->GetComponent<RectTransform>()) return rt;
  return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Find(const SceneObject* object) {
  if (!object) return nullptr;
  // An exact type check per component is far cheaper than dynamic_cast's walk over each one's bases.
  for (const auto& c : object->components()) {
    const Component& component = *c;
    if (typeid(component) == typeid(RectTransform) && !c->IsDestroyRequested()) return static_cast<RectTransform*>(c.get());
  }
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
    // The first live component of each kind wins. dynamic_cast also accepts derived classes, which
    // the group slot needs to catch concrete layout groups.
    if (!m_Parts.canvas) m_Parts.canvas = dynamic_cast<Canvas*>(p);
    if (!m_Parts.text) m_Parts.text = dynamic_cast<Text*>(p);
    if (!m_Parts.element) m_Parts.element = dynamic_cast<LayoutElement*>(p);
    if (!m_Parts.group) m_Parts.group = dynamic_cast<HorizontalOrVerticalLayoutGroup*>(p);
    if (!m_Parts.fitter) m_Parts.fitter = dynamic_cast<ContentSizeFitter*>(p);
  }
  // The remembered count starts at the largest size_t, which no real list reaches, so the first
  // call scans even when the list is empty.
  m_PartsCount = list.size();
  m_PartsLast = last;
  return m_Parts;
}

// The cached layout needs no invalidating here, because Refresh compares the fields themselves.
// Only the layout groups around the element have to be told.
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
// Size does not depend on the pivot, so no layout is marked. The next query sees the changed field
// and recomputes the rectangle's origin and the pivot position.
void RectTransform::SetPivot(Vector2 v) { m_Pivot = v; }

Vector2 RectTransform::offsetMin() const { return m_AnchoredPosition - m_SizeDelta * m_Pivot; }
Vector2 RectTransform::offsetMax() const { return m_AnchoredPosition + m_SizeDelta * (Vector2(1) - m_Pivot); }

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size 100
// and position 0, offsetMin is -50; setting it to -30 gives offset 20, size 80 and position 10, so
// offsetMax is still 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 offset = v - offsetMin();
  m_SizeDelta -= offset;
  m_AnchoredPosition += offset * (Vector2(1) - m_Pivot);
  Changed();
}

// The mirror case: the lower-left corner stays, so the position takes the pivot's share of the
// growth. With the same start, moving offsetMax from 50 to 70 gives size 120 and position 10, and
// offsetMin remains -50.
void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 offset = v - offsetMax();
  m_SizeDelta += offset;
  m_AnchoredPosition += offset * m_Pivot;
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  Vector2 sd = m_SizeDelta;
  // Solves size = parent size * anchor span + sizeDelta for sizeDelta. In a parent 400 wide with
  // anchors 0 and 1, asking for 300 stores -100.
  sd[i] = size - parentRect().size()[i] * (m_AnchorMax[i] - m_AnchorMin[i]);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  Vector2 aMin = m_AnchorMin, aMax = m_AnchorMax, sd = m_SizeDelta, ap = m_AnchoredPosition;
  // Both anchors collapse onto the edge, so the span is zero and sizeDelta is the size itself. The
  // other axis keeps its values.
  aMin[i] = anchor;
  aMax[i] = anchor;
  sd[i] = size;
  // The pivot is placed so that the near side lies `inset` inside the edge. For Right with inset
  // 10, size 100 and pivot 0.5 the result is -60: the element spans -110 to -10 from the parent's
  // right edge.
  ap[i] = fromEnd ? -inset - size * (1 - m_Pivot[i]) : inset + size * m_Pivot[i];
  if (aMin == m_AnchorMin && aMax == m_AnchorMax && sd == m_SizeDelta && ap == m_AnchoredPosition) return;
  m_AnchorMin = aMin;
  m_AnchorMax = aMax;
  m_SizeDelta = sd;
  m_AnchoredPosition = ap;
  Changed();
}

Transform* RectTransform::OwnTransform() const {
  // An object keeps its Transform for its whole life: found once, so the walks up the parents make no call.
  if (!m_OwnTransform) m_OwnTransform = transform();
  return m_OwnTransform;
}

RectTransform* RectTransform::parentRectTransform() const {
  const Transform* own = OwnTransform();
  const Transform* p = own ? own->parent() : nullptr;
  if (!p) return nullptr;
  // The cache is keyed by the parent Transform, so a reparented element sees another pointer and
  // searches afresh.
  if (p == m_ParentSeen) {
    if (RectTransform* rt = m_ParentRect.Get()) return rt;
    // The last search found none: the parent still has none while its component list is unchanged.
    const auto& list = p->gameObject()->components();
    if (list.size() == m_ParentCount && (list.empty() ? nullptr : list.back().get()) == m_ParentLast) return nullptr;
  }
  m_ParentSeen = p;
  m_ParentRect = Find(p->gameObject());
  const auto& list = p->gameObject()->components();
  const bool found = m_ParentRect.Get() != nullptr;
  // After a successful search the count is set to a value no list can have. If the reference later
  // turns null, the "still has none" shortcut cannot match and the parent is searched again.
  m_ParentCount = found ? ~size_t{0} : list.size();
  m_ParentLast = found || list.empty() ? nullptr : list.back().get();
  return m_ParentRect.Get();
}

namespace {

// Incremented before use, so real stamps start at 1 and 0 stays free to mean "not computed" or "no
// parent".
uint64_t g_LayoutStamp = 0;

// Fields are compared bit for bit: a NaN or a signed zero compares as written.
uint64_t Bits(Vector2 v) { return std::bit_cast<uint64_t>(v); }

// A rectangle holding a NaN equals its own copy here. With == it would differ from itself and take
// a new stamp on each recompute, making the children recompute too.
bool SameBits(const Rect& a, const Rect& b) {
  return Bits(a.position()) == Bits(b.position()) && Bits(a.size()) == Bits(b.size());
}

// A root screen-space canvas among these parts, or null.
const Canvas* ScreenCanvas(const RectTransform::LayoutParts& parts) {
  const Canvas* c = parts.canvas;
  return c && c->coversScreen() ? c : nullptr;
}

}  // namespace

// The rectangle is in canvas units and centred on the origin, while the pivot position is in
// screen pixels; anchors and pivot fields play no part. A 1920x1080 screen with a 960x540 canvas
// gives a rectangle from (-480, -270) and a pivot position of (960, 540).
const RectTransform::Layout& RectTransform::RefreshAsScreen(const Canvas* canvas) const {
  Layout& l = m_Layout;
  const Vector2 screen = Canvas::screenSize();
  const Vector2 size = canvas->canvasSize();
  if (l.stamp && l.screen && Bits(l.screenSize) == Bits(screen) && Bits(l.canvasSize) == Bits(size)) return l;
  const Rect rect(-0.5f * size, size);
  if (!l.stamp || !l.screen || !SameBits(rect, l.rect)) l.stamp = ++g_LayoutStamp;
  l.screen = true;
  l.parent = nullptr;
  l.parentStamp = 0;
  l.screenSize = screen;
  l.canvasSize = size;
  l.rect = rect;
  l.pivotPosition = screen * 0.5f;
  return l;
}

const RectTransform::Layout& RectTransform::Refresh(const RectTransform* parent, const Layout* parentLayout) const {
  Layout& l = m_Layout;
  const uint64_t fields[5] = {Bits(m_AnchorMin), Bits(m_AnchorMax), Bits(m_SizeDelta), Bits(m_Pivot),
                              Bits(m_AnchoredPosition)};
  const uint64_t parentStamp = parentLayout ? parentLayout->stamp : 0;
  if (l.stamp && !l.screen && l.parent == parent && l.parentStamp == parentStamp && fields[0] == l.fields[0] &&
      fields[1] == l.fields[1] && fields[2] == l.fields[2] && fields[3] == l.fields[3] && fields[4] == l.fields[4])
    return l;
  const Rect p = parentLayout ? parentLayout->rect : Rect();
  // Along x, take a parent rectangle from -200 with width 400, anchors 0.25 and 0.75, sizeDelta
  // 20, pivot 0.5 and position 5. The span is 200 and the size 220, so the rectangle starts at
  // -110; the anchors lie at -100 and 100, and the pivot lands at 0 + 5 = 5.
  const Vector2 anchorSpan = p.size() * (m_AnchorMax - m_AnchorMin);
  const Vector2 size = anchorSpan + m_SizeDelta;
  const Rect rect(-m_Pivot * size, size);
  const Vector2 aMin = p.min() + p.size() * m_AnchorMin;
  const Vector2 aMax = p.min() + p.size() * m_AnchorMax;
  // Children look at the rectangle only: a move keeps the stamp, so they keep their layouts.
  if (!l.stamp || l.screen || !SameBits(rect, l.rect)) l.stamp = ++g_LayoutStamp;
  l.screen = false;
  l.parent = parent;
  l.parentStamp = parentStamp;
  std::copy(fields, fields + 5, l.fields);
  l.rect = rect;
  l.pivotPosition = aMin + (aMax - aMin) * m_Pivot + m_AnchoredPosition;
  return l;
}

// Recursion ends at a root screen canvas or at an element whose parent has no RectTransform. The
// reference points at the element's own cache, so a later refresh overwrites what it shows.
const RectTransform::Layout& RectTransform::CurrentLayout() const {
  if (const Canvas* c = ScreenCanvas(parts())) return RefreshAsScreen(c);
  const RectTransform* p = parentRectTransform();
  return Refresh(p, p ? &p->CurrentLayout() : nullptr);
}

Rect RectTransform::parentRect() const {
  if (const RectTransform* p = parentRectTransform()) return p->rect();
  return Rect();
}

Rect RectTransform::rect() const { return CurrentLayout().rect; }

Vector2 RectTransform::localPivotPosition() const { return CurrentLayout().pivotPosition; }

Canvas* RectTransform::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

// Parents first, each laid out once: the chain is walked one time however deep the element is. Only
// values that differ are written, so a still UI does not touch its Transforms.
const RectTransform::Layout& RectTransform::SyncChain() const {
  // Parents are synced before the canvas check, so even those above a screen canvas get their
  // Transforms written.
  const RectTransform* p = parentRectTransform();
  const Layout* parentLayout = p ? &p->SyncChain() : nullptr;
  Transform* t = OwnTransform();
  const Canvas* own = parts().canvas;
  if (const Canvas* screen = ScreenCanvas(parts())) {
    const Layout& l = RefreshAsScreen(screen);
    if (!t) return l;
    const Vector3 lp = t->localPosition();
    const Vector2 centre = l.pivotPosition;
    const float f = screen->scaleFactor();
    if (lp.x != centre.x || lp.y != centre.y) t->SetLocalPosition({centre, lp.z});
    if (t->localScale() != Vector3(f)) t->SetLocalScale(Vector3(f));
    return l;
  }
  const Layout& l = Refresh(p, parentLayout);
  // A root world-space canvas keeps the Transform it was given.
  if (!t || (own && own->m_RenderMode == Canvas::RenderMode::WorldSpace && own->isRootCanvas())) return l;
  const Vector3 lp = t->localPosition();
  if (lp.x != l.pivotPosition.x || lp.y != l.pivotPosition.y) t->SetLocalPosition({l.pivotPosition, lp.z});
  return l;
}

void RectTransform::SyncTransforms() const { SyncChain(); }

Vector2 RectTransform::SyncParentsAndGetPivotPosition() const {
  // Same order as SyncChain, minus the write to this element's Transform.
  const RectTransform* p = parentRectTransform();
  const Layout* parentLayout = p ? &p->SyncChain() : nullptr;
  if (const Canvas* c = ScreenCanvas(parts())) return RefreshAsScreen(c).pivotPosition;
  return Refresh(p, parentLayout).pivotPosition;
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  const Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0};
  corners[1] = {r.xMin(), r.yMax(), 0};
  corners[2] = {r.xMax(), r.yMax(), 0};
  corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  // The synced layout already holds the rectangle: asking rect() would walk the parent chain again.
  const Rect r = SyncChain().rect;
  const Matrix4x4& toWorld = transform()->localToWorldMatrix();
  const Vector3 local[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0},
                            {r.xMax(), r.yMin(), 0}};
  for (int i = 0; i < 4; ++i) corners[i] = Vector3(toWorld * Vector4(local[i], 1));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  SyncTransforms();
  // Testing in the element's own space keeps the answer right when it is rotated or scaled.
  const Vector3 local = transform()->InverseTransformPoint(Vector3(screenPoint, 0));
  return rect().Contains({local.x, local.y});
}

}  // namespace Engine
