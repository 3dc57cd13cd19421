#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace Engine {
namespace {

struct Registry {
  std::vector<Canvas*> canvases;  // enable order
  std::vector<Canvas*> sorted;    // roots in draw order, rebuilt on request
  std::vector<Graphic*> graphics;
  std::vector<Selectable*> selectables;
  std::vector<HorizontalOrVerticalLayoutGroup*> groups;
  std::vector<Graphic*> scratch;
  Ref<Selectable> selected;
};

Registry& R() {
  static Registry r;
  return r;
}

// Appends in pre-order, which is the draw order. An inactive object ends the walk for its whole
// subtree, while a disabled graphic is skipped alone and its children are still visited.
void Collect(const Transform* t, std::vector<Graphic*>& out) {
  const SceneObject* o = t->gameObject();
  if (!o->activeInHierarchy()) return;
  for (const auto& c : o->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) out.push_back(g);
  for (const Transform* child : t->children()) Collect(child, out);
}

// A graphic inside a scroll view's viewport shows only within it (the renderer clips it there), so only
// that part takes hits: list items scrolled out of view must not catch the pointer.
bool WithinViewports(const Graphic* g, Vector2 point) {
  const Transform* self = g->transform();
  for (const Transform* t = self->parent(); t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      const auto* sr = dynamic_cast<const ScrollRect*>(c.get());
      if (!sr || !sr->isActiveAndEnabled()) continue;
      const RectTransform* view = sr->viewport();
      // The viewport's own graphic is not clipped by itself.
      if (!view || view->transform() == self) continue;
      // Being below the scroll view is not enough: a scrollbar beside the viewport must stay
      // hittable. The point is tested only if the viewport is an ancestor of the graphic. With
      // nested scroll views, each such viewport must contain the point.
      for (const Transform* a = self->parent(); a; a = a->parent())
        if (a == view->transform()) {
          if (!view->ContainsScreenPoint(point)) return false;
          break;
        }
    }
  }
  return true;
}

}  // namespace

template <typename T>
void UiSystem::AddIndexed(std::vector<T*>& v, T* item) {
  // An index of 0 or more means the item is already listed, so registering twice adds nothing.
  if (item->m_RegistryIndex >= 0) return;
  item->m_RegistryIndex = static_cast<int>(v.size());
  v.push_back(item);
}

template <typename T>
void UiSystem::RemoveIndexed(std::vector<T*>& v, T* item) {
  const int index = item->m_RegistryIndex;
  // The slot must hold this very item, which makes removing an unlisted item a no-op.
  if (index < 0 || index >= static_cast<int>(v.size()) || v[static_cast<size_t>(index)] != item) return;
  T* last = v.back();
  v[static_cast<size_t>(index)] = last;
  // Removing A from [A, B, C] gives [C, B] with C at index 0. If the item is itself the last one,
  // this writes its old index back, so the reset to -1 has to come afterwards.
  last->m_RegistryIndex = index;
  v.pop_back();
  item->m_RegistryIndex = -1;
}

void UiSystem::Render() { LayoutRebuilder::RebuildDirty(); }
void UiSystem::Shutdown() {
  LayoutRebuilder::Clear();
  R().selected = nullptr;
}

void UiSystem::Register(Canvas* c) {
  auto& v = R().canvases;
  // A linear search instead of the indexed lists: swap-removal would disturb the enable order that
  // breaks ties between canvases.
  if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}
void UiSystem::Unregister(Canvas* c) { std::erase(R().canvases, c); }

void UiSystem::Register(Graphic* g) { AddIndexed(R().graphics, g); }
void UiSystem::Unregister(Graphic* g) { RemoveIndexed(R().graphics, g); }
void UiSystem::Register(Selectable* s) { AddIndexed(R().selectables, s); }
void UiSystem::Unregister(Selectable* s) { RemoveIndexed(R().selectables, s); }

void UiSystem::Register(HorizontalOrVerticalLayoutGroup* g) {
  auto& v = R().groups;
  if (std::find(v.begin(), v.end(), g) == v.end()) v.push_back(g);
}
void UiSystem::Unregister(HorizontalOrVerticalLayoutGroup* g) { std::erase(R().groups, g); }

const std::vector<Canvas*>& UiSystem::canvases() {
  Registry& r = R();
  r.sorted.clear();
  // Nested canvases are left out because the hierarchy walk from their root already reaches their
  // graphics.
  for (Canvas* c : r.canvases)
    if (c->isRootCanvas()) r.sorted.push_back(c);
  // Has to be stable, so that canvases with equal sortingOrder stay in enable order.
  std::stable_sort(r.sorted.begin(), r.sorted.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  return r.sorted;
}

const std::vector<Graphic*>& UiSystem::graphics() { return R().graphics; }
const std::vector<Selectable*>& UiSystem::selectables() { return R().selectables; }
const std::vector<HorizontalOrVerticalLayoutGroup*>& UiSystem::layoutGroups() { return R().groups; }

void UiSystem::CollectDrawOrder(const Canvas* canvas, std::vector<Graphic*>& out) {
  // Cleared before the null check, so a null canvas yields an empty list and not the previous one.
  out.clear();
  if (canvas && canvas->transform()) Collect(canvas->transform(), out);
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) {
  // Hits are tested against settled rectangles, even when a layout changed since the last Render.
  LayoutRebuilder::RebuildDirty();
  Registry& r = R();
  const std::vector<Canvas*>& order = canvases();
  // Topmost first: the last canvas, the last graphic drawn.
  for (auto c = order.rbegin(); c != order.rend(); ++c) {
    if (!(*c)->coversScreen()) continue;  // world-space canvases need a camera to hit
    CollectDrawOrder(*c, r.scratch);
    for (auto g = r.scratch.rbegin(); g != r.scratch.rend(); ++g)
      if ((*g)->IsRaycastable() && (*g)->rectTransform()->ContainsScreenPoint(screenPoint) &&
          WithinViewports(*g, screenPoint))
        return *g;
  }
  return nullptr;
}

Selectable* UiSystem::selected() { return R().selected.Get(); }
void UiSystem::SetSelected(Selectable* s) { R().selected = s; }

}  // namespace Engine
