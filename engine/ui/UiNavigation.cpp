#include "engine/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Engine::UiNavigation {

void Collect(const Transform* root, std::vector<Selectable*>& out) {
  out.clear();
  if (!root) return;
  std::vector<const Transform*> stack{root};
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    const SceneObject* o = t->gameObject();
    if (!o || !o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsInteractable()) out.push_back(s);
    const auto& children = t->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

Vector2 ScreenCentre(const Selectable& s) {
  const RectTransform* rt = RectTransform::Find(s.gameObject());
  if (!rt) return Vector2(s.transform()->position());
  Vector3 c[4];
  rt->GetWorldCorners(c);
  return Vector2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
}

Selectable* Find(const Selectable* from, const std::vector<Selectable*>& candidates, Direction direction) {
  if (!from) return candidates.empty() ? nullptr : candidates.front();
  static constexpr Vector2 kAxes[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  const Vector2 axis = kAxes[static_cast<int>(direction)];
  const Vector2 origin = ScreenCentre(*from);
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* c : candidates) {
    if (c == from) continue;
    const Vector2 d = ScreenCentre(*c) - origin;
    const float along = d.x * axis.x + d.y * axis.y;
    if (along <= 1) continue;  // not that way (or level with it)
    const float across = std::abs(d.x * axis.y - d.y * axis.x);
    const float score = along + 2 * across;
    if (!best || score < bestScore) {
      best = c;
      bestScore = score;
    }
  }
  return best;
}

Selectable* Next(const Selectable* from, const std::vector<Selectable*>& candidates, bool backwards) {
  if (candidates.empty()) return nullptr;
  std::vector<std::pair<Vector2, Selectable*>> order;
  order.reserve(candidates.size());
  for (Selectable* c : candidates) order.emplace_back(ScreenCentre(*c), c);
  // Rows: centres within a few pixels of each other's height read left to right.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    if (std::abs(a.first.y - b.first.y) > 4) return a.first.y > b.first.y;
    return a.first.x < b.first.x;
  });
  const auto at = std::find_if(order.begin(), order.end(), [from](const auto& e) { return e.second == from; });
  const int n = static_cast<int>(order.size());
  if (at == order.end()) return backwards ? order.back().second : order.front().second;
  const int i = static_cast<int>(at - order.begin());
  return order[static_cast<size_t>(((backwards ? i - 1 : i + 1) % n + n) % n)].second;
}

}  // namespace Engine::UiNavigation
