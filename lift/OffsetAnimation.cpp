/*
 * Gathers the animators below the group, switches them all off in Start, then lets a coroutine
 * wake them one at a time. Both steps share the controllers list, which has to be complete before
 * the coroutine starts.
 */
#include "lift/OffsetAnimation.h"

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"

namespace Framework::UI {

void OffsetAnimation::Start() {
  controllers.clear();
  const Engine::TypeInfo* animator = Engine::TypeRegistry::Find(kAnimatorTypeName);
  if (animator) {
    for (Engine::Component* c : gameObject()->GetComponentsInChildren<Engine::Component>(true)) {
      const Engine::TypeInfo* type = Engine::TypeRegistry::Find(std::string_view(c->TypeName()));
      if (type && type->IsA(animator)) controllers.emplace_back(c);
    }
  }
  for (const auto& c : controllers) {
    c->SetEnabled(false);
    // The group's own object keeps running the routine; only the animators' other objects hide.
    if (c->gameObject() != gameObject()) c->gameObject()->SetActive(false);
  }
  StartCoroutine(PlayInTurn());
}

Engine::Coroutine OffsetAnimation::PlayInTurn() {
  co_await Engine::WaitForSeconds(startDelay);
  for (const auto& ref : controllers) {
    // An animator gone by its turn is skipped but still uses up its delay. With startDelay 1 and
    // delay 0.5, the third starts at 2 s.
    if (Engine::Component* c = ref.Get()) {
      c->SetEnabled(true);
      c->gameObject()->SetActive(true);
    }
    co_await Engine::WaitForSeconds(delay);
  }
}

}  // namespace Framework::UI
