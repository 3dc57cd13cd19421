// Layout groups, layout elements, the content size fitter and the layout sizes of an element.
#include "engine/ui/LayoutGroup.h"

#include <bit>
#include <climits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace Engine {
namespace {

enum class SizeKind { Min, Preferred, Flexible };

// The value of the component with the highest priority that states one (LayoutElement 1, groups and texts
// 0); among equals the largest; `fallback` when none does.
float LayoutProperty(const RectTransform* rect, int axis, SizeKind kind, float fallback) {
  if (!rect || !rect->gameObject()) return fallback;
  float value = fallback;
  // Starts below both priorities in use, so the first stated value replaces the fallback even when
  // it is smaller.
  int priority = INT_MIN;
  auto offer = [&](float v, int p) {
    // A negative value counts as not stated. With a LayoutElement stating 50 and a text needing
    // 80, the result is 50, because priority 1 beats 0; a group needing 60 and a text needing 80
    // tie on priority, so the larger, 80, is taken.
    if (v >= 0 && (p > priority || (p == priority && v > value))) {
      value = v;
      priority = p;
    }
  };
  const RectTransform::LayoutParts& parts = rect->parts();
  if (const LayoutElement* e = parts.element; e && e->isActiveAndEnabled() && !e->m_IgnoreLayout) {
    offer(kind == SizeKind::Min         ? (axis == 0 ? e->m_MinWidth : e->m_MinHeight)
          : kind == SizeKind::Preferred ? (axis == 0 ? e->m_PreferredWidth : e->m_PreferredHeight)
                                        : (axis == 0 ? e->m_FlexibleWidth : e->m_FlexibleHeight),
          1);
  }
  if (const HorizontalOrVerticalLayoutGroup* g = parts.group; g && g->isActiveAndEnabled()) {
    offer(kind == SizeKind::Min         ? g->totalMinSize(axis)
          : kind == SizeKind::Preferred ? g->totalPreferredSize(axis)
                                        : g->totalFlexibleSize(axis),
          0);
  }
  if (const Text* t = parts.text; t && t->isActiveAndEnabled()) {
    // A text can shrink to nothing and states no flexible size: 0 is a real offer, while -1 is
    // turned down by offer().
    offer(kind == SizeKind::Min         ? 0
          : kind == SizeKind::Preferred ? (axis == 0 ? t->preferredWidth() : t->preferredHeight())
                                        : -1,
          0);
  }
  return value;
}

bool IgnoresLayout(const RectTransform* rt) {
  const LayoutElement* e = rt->parts().element;
  return e && e->enabled() && e->m_IgnoreLayout;
}

// Multiplying after each xor makes the result depend on the order of the values as well as on the
// values; unsigned overflow simply wraps.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull; }

void MarkOwnLayout(UIBehaviour* b) {
  if (b->rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(b->rectTransform());
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return LayoutProperty(rect, axis, SizeKind::Min, 0);
}
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  // Keeps preferred from falling below minimum: a minimum of 100 with a preferred size of 80 gives
  // 100. The group's sums and the interpolation in SetLayout count on this.
  return std::max(GetMinSize(rect, axis), LayoutProperty(rect, axis, SizeKind::Preferred, 0));
}
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return LayoutProperty(rect, axis, SizeKind::Flexible, 0);
}

// ---- LayoutElement ----

void LayoutElement::OnEnable() { MarkOwnLayout(this); }
void LayoutElement::OnDisable() { MarkOwnLayout(this); }

// ---- HorizontalOrVerticalLayoutGroup ----

void HorizontalOrVerticalLayoutGroup::OnEnable() {
  UiSystem::Register(this);
  MarkOwnLayout(this);
}

void HorizontalOrVerticalLayoutGroup::OnDisable() {
  UiSystem::Unregister(this);
  MarkOwnLayout(this);
}

// Refills m_Children in layout order, leaving out inactive children, those without a RectTransform
// and those that ignore layout. The list holds plain pointers and is reused by the later steps of
// the pass, so it must be gathered afresh at the start of each one.
void HorizontalOrVerticalLayoutGroup::GatherChildren() {
  m_Children.clear();
  const Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* child = t->GetChild(m_ReverseArrangement ? t->childCount() - 1 - i : i);
    SceneObject* o = child->gameObject();
    if (!o->activeInHierarchy()) continue;
    if (RectTransform* rt = RectTransform::Find(o); rt && !IgnoresLayout(rt)) m_Children.push_back(rt);
  }
}

// Yields the three sizes both passes work with, so CalculateLayoutInput and SetLayout must both
// get them from here to agree. A child whose size is not controlled reports its sizeDelta as
// minimum and preferred alike.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
  const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
  const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
  if (!controlSize) {
    min = child->sizeDelta()[axis];
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // This applies to uncontrolled children too: their slot grows while they keep their own size,
  // and SetLayout aligns them within the slot.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

float HorizontalOrVerticalLayoutGroup::AlignmentOnAxis(int axis) const {
  // Reads the anchor's number as a cell in a grid three wide, counted row by row. Number 5 gives 5
  // % 3 = 2, so 1.0 horizontally, and 5 / 3 = 1, so 0.5 vertically.
  const int a = static_cast<int>(m_ChildAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Finds where content of the given size starts, measured from the left or top edge. With a size of
// 200, padding of 10 on both sides and content of 80, the surplus is 100, so centred content
// starts at 10 + 50 = 60. When content is too large the surplus is negative, and centre or end
// alignment moves the start back towards or past the edge.
float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + PaddingAlong(axis);
  const float available = rectTransform()->rect().size()[axis];
  const float surplus = available - required;
  const float start = static_cast<float>(axis == 0 ? m_Padding.m_Left : m_Padding.m_Top);
  return start + surplus * AlignmentOnAxis(axis);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
  // Axis 0 has to be calculated before axis 1, which reuses the list gathered here.
  if (axis == 0) GatherChildren();
  const float padding = PaddingAlong(axis);
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
  const bool across = isVertical() != (axis == 1);  // the axis the children are not stacked along
  for (RectTransform* child : m_Children) {
    float min, preferred, flexible;
    ChildSizes(child, axis, min, preferred, flexible);
    // Across the stack the neediest child decides; along it the needs add up.
    if (across) {
      totalMin = std::max(min + padding, totalMin);
      totalPreferred = std::max(preferred + padding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + m_Spacing;
      totalPreferred += preferred + m_Spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added one spacing per child, but there is one gap fewer than children. Children of 30
  // and 40 with spacing 5 and total padding 10 come to 10 + 35 + 45 - 5 = 85.
  if (!across && !m_Children.empty()) {
    totalMin -= m_Spacing;
    totalPreferred -= m_Spacing;
  }
  m_TotalMin[axis] = totalMin;
  m_TotalPreferred[axis] = std::max(totalMin, totalPreferred);
  m_TotalFlexible[axis] = totalFlexible;
}

// Needs the totals CalculateLayoutInput left for the same axis, and this element's final size on
// it, since the space shared out is read from its rectangle.
void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  const float size = rectTransform()->rect().size()[axis];
  const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
  const float alignment = AlignmentOnAxis(axis);
  const bool across = isVertical() != (axis == 1);
  const auto edge = axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top;

  auto place = [&](RectTransform* child, float pos, float childSize) {
    if (controlSize) {
      child->SetInsetAndSizeFromParentEdge(edge, pos, childSize);
    } else {
      // An uncontrolled child keeps its size and is only shifted inside its slot: 60 wide in a
      // slot of 100, centred, it moves by 20.
      const float own = child->sizeDelta()[axis];
      child->SetInsetAndSizeFromParentEdge(edge, pos + (childSize - own) * alignment, own);
    }
  };

  if (across) {
    const float inner = size - PaddingAlong(axis);
    for (RectTransform* child : m_Children) {
      float min, preferred, flexible;
      ChildSizes(child, axis, min, preferred, flexible);
      // Each child is sized on its own here. With 180 inside the padding, a minimum of 50 and a
      // preferred size of 120, it gets 120, or the full 180 if it is flexible. A minimum above 180
      // wins and the child overflows.
      const float required = Mathf::Clamp(inner, min, flexible > 0 ? size : preferred);
      place(child, StartOffset(axis, required), required);
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? m_Padding.m_Left : m_Padding.m_Top);
  float flexibleMultiplier = 0;
  // Space beyond the preferred total goes to the flexible children, or moves the whole block by
  // the alignment when there are none. A size of 300 against a preferred total of 200, with
  // flexible shares adding up to 2, gives 50 per share.
  const float surplus = size - m_TotalPreferred[axis];
  if (surplus > 0) {
    if (m_TotalFlexible[axis] == 0) pos = StartOffset(axis, m_TotalPreferred[axis] - PaddingAlong(axis));
    else flexibleMultiplier = surplus / m_TotalFlexible[axis];
  }
  // How far children grow from minimum towards preferred when space is short. A size of 150
  // between totals of 100 and 200 gives 0.5, so a child with 40 and 80 gets 60. Below the minimum
  // total it stays 0 and the children overflow. Equal totals are skipped to avoid dividing by
  // zero.
  float minToPreferred = 0;
  if (m_TotalMin[axis] != m_TotalPreferred[axis])
    minToPreferred = Mathf::Clamp01((size - m_TotalMin[axis]) / (m_TotalPreferred[axis] - m_TotalMin[axis]));
  for (RectTransform* child : m_Children) {
    float min, preferred, flexible;
    ChildSizes(child, axis, min, preferred, flexible);
    const float childSize = min + (preferred - min) * minToPreferred + flexible * flexibleMultiplier;
    place(child, pos, childSize);
    pos += childSize + m_Spacing;
  }
}

uint64_t HorizontalOrVerticalLayoutGroup::Signature() const {
  const Transform* t = transform();
  const Rect r = rectTransform() ? rectTransform()->rect() : Rect();
  uint64_t h = Mix(0xcbf29ce484222325ull, static_cast<uint64_t>(t->childCount()));
  h = Mix(h, std::bit_cast<uint32_t>(r.width));
  h = Mix(h, std::bit_cast<uint32_t>(r.height));
  for (const Transform* child : t->children()) {
    // The address stands for the child's identity, and because Mix depends on order, swapping two
    // siblings changes the signature too.
    h = Mix(h, reinterpret_cast<uintptr_t>(child));
    h = Mix(h, child->gameObject()->activeInHierarchy() ? 1 : 2);
    // Children whose size the group does not set are placed by their own size.
    if (const RectTransform* rt = RectTransform::Find(child->gameObject())) {
      h = Mix(h, std::bit_cast<uint32_t>(rt->sizeDelta().x));
      h = Mix(h, std::bit_cast<uint32_t>(rt->sizeDelta().y));
    }
  }
  return h;
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::SetLayout(int axis) {
  const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
  if (fit == FitMode::Unconstrained) return;
  RectTransform* rt = rectTransform();
  const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  // The axis number is cast straight to RectTransform::Axis, so that enum must keep the numbering
  // used here, 0 for width and 1 for height.
  rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::OnEnable() { MarkOwnLayout(this); }
void ContentSizeFitter::OnDisable() { MarkOwnLayout(this); }

}  // namespace Engine
