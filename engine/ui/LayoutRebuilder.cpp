/*
 * Queues the elements whose layout is out of date and lays out each one's whole branch later, in
 * RebuildDirty. Marking climbs to the topmost group affected, so one rebuild covers nested groups.
 * A rebuild calculates needs from the leaves up and sets sizes from the root down, once per axis,
 * then stores each group's signature for RebuildDirty to compare. The pending list and the
 * rebuilding flag are shared static state.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {
namespace {

struct State {
  std::vector<Ref<RectTransform>> pending;
  bool rebuilding = false;
};

State& S() {
  static State s;
  return s;
}

bool HasGroup(const RectTransform* rt) {
  auto* g = rt->parts().group;
  return g && g->isActiveAndEnabled();
}

bool HasController(const RectTransform* rt) {
  if (HasGroup(rt)) return true;
  auto* f = rt->parts().fitter;
  return f && f->isActiveAndEnabled();
}

template <typename Fn>
void ForEachChildRect(RectTransform* rt, Fn&& fn) {
  for (Transform* child : rt->transform()->children()) {
    if (!child->gameObject()->activeInHierarchy()) continue;
    if (auto* c = RectTransform::Find(child->gameObject())) fn(c);
  }
}

HorizontalOrVerticalLayoutGroup* EnabledGroup(const RectTransform* rt) {
  auto* g = rt->parts().group;
  return g && g->isActiveAndEnabled() ? g : nullptr;
}

// Children first: a group's needs depend on its children's.
void Calculate(RectTransform* rt, int axis) {
  ForEachChildRect(rt, [axis](RectTransform* c) { Calculate(c, axis); });
  if (auto* g = EnabledGroup(rt)) g->CalculateLayoutInput(axis);
}

// Parents first: an element sizes itself (fitter), then places its children, then they do the same.
void Control(RectTransform* rt, int axis) {
  if (auto* f = rt->parts().fitter; f && f->isActiveAndEnabled()) f->SetLayout(axis);
  if (auto* g = EnabledGroup(rt)) g->SetLayout(axis);
  ForEachChildRect(rt, [axis](RectTransform* c) { Control(c, axis); });
}

void Remember(RectTransform* rt) {
  if (auto* g = EnabledGroup(rt)) g->RememberSignature();
  ForEachChildRect(rt, [](RectTransform* c) { Remember(c); });
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!Exists(root) || !root->gameObject()) return;
  State& s = S();
  // Only the outermost call clears the flag, so a nested rebuild does not end its caller's.
  const bool outer = !s.rebuilding;
  s.rebuilding = true;
  for (int axis = 0; axis < 2; ++axis) {
    Calculate(root, axis);
    Control(root, axis);
  }
  // Signatures include the children's sizes, which the passes above may change, so they are taken
  // last; earlier ones would look out of date at the next RebuildDirty.
  Remember(root);
  if (outer) s.rebuilding = false;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  State& s = S();
  if (s.rebuilding || !Exists(rect) || !rect->gameObject()) return;
  RectTransform* root = rect;
  // For a text in a row inside a column this ends at the column. The climb stops at the first
  // parent without an enabled group.
  while (RectTransform* parent = root->parentRectTransform()) {
    if (!HasGroup(parent)) break;
    root = parent;
  }
  // With no group above and no enabled group or fitter of its own, the element has nothing to lay
  // out.
  if (root == rect && !HasController(rect)) return;
  for (const auto& p : s.pending)
    if (p == root) return;
  s.pending.emplace_back(root);
}

void LayoutRebuilder::RebuildDirty() {
  State& s = S();
  if (s.rebuilding) return;
  for (auto* g : UiSystem::layoutGroups())
    if (g->Signature() != g->rememberedSignature()) MarkLayoutForRebuild(g->rectTransform());
  // Rebuilding may mark more (a fitter's size feeding a parent outside this root): loop until quiet.
  for (int round = 0; round < 4 && !s.pending.empty(); ++round) {
    std::vector<Ref<RectTransform>> roots;
    // Takes the list away first, so the loop below never walks a vector that a new mark could
    // grow.
    roots.swap(s.pending);
    for (const auto& r : roots)
      if (RectTransform* rt = r.Get(); rt && rt->gameObject()->activeInHierarchy()) ForceRebuildLayoutImmediate(rt);
  }
}

size_t LayoutRebuilder::PendingCount() { return S().pending.size(); }
void LayoutRebuilder::Clear() { S().pending.clear(); }

}  // namespace Engine
