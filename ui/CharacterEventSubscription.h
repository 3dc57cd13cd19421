#pragma once
// One handler of a HUD monitor kept subscribed to an event of the attached character's scene object:
// attaching another character moves the subscription there; the previous character's object, when it
// still exists, loses the handler.
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "toolkit/EventHandler.h"

namespace Framework::UI {

template <typename T, typename M>
class CharacterEventSubscription {
 public:
  CharacterEventSubscription(std::string_view eventName, T* target, M method)
      : m_EventName(eventName), m_Target(target), m_Method(method) {}
  CharacterEventSubscription(const CharacterEventSubscription&) = delete;
  CharacterEventSubscription& operator=(const CharacterEventSubscription&) = delete;

  /// Moves the handler to `scope` (null: only unsubscribes).
  void Attach(Engine::SceneObject* scope) {
    Detach();
    if (!scope) return;
    Toolkit::EventHandler::Subscribe(scope, m_EventName, m_Target, m_Method);
    m_Scope = scope;
  }
  void Detach() {
    if (Engine::SceneObject* scope = m_Scope.Get())
      Toolkit::EventHandler::Unsubscribe(scope, m_EventName, m_Target, m_Method);
    m_Scope = nullptr;
  }
  Engine::SceneObject* Scope() const { return m_Scope.Get(); }

 private:
  std::string_view m_EventName;
  T* m_Target;
  M m_Method;
  Engine::Ref<Engine::SceneObject> m_Scope;
};

}  // namespace Framework::UI
