#pragma once
// The game's publish/subscribe bus. An event is a name and zero to six typed arguments; it is either
// global or scoped to one object (a character's scene object), so that one character's death reaches
// only the components that listen on that character. Publication is synchronous.
//
//   EventHandler::Subscribe(gameObject(), CharacterEvents::OnCharacterDeath, this, &Ragdoll::OnDeath);
//   EventHandler::Execute(gameObject(), CharacterEvents::OnCharacterDeath, position, force, killer);
//   EventHandler::Unsubscribe(gameObject(), CharacterEvents::OnCharacterDeath, this, &Ragdoll::OnDeath);
//
// Publishers and subscribers must agree on the exact argument types. The handler's parameter types
// (decayed) are the event's signature; Execute takes its signature from the arguments it is given
// (decayed; string literals count as std::string). Name the types when the arguments differ from the
// signature, e.g. a null killer or a derived pointer:
//   EventHandler::Execute<Vector3, Vector3, SceneObject*>(obj, CharacterEvents::OnCharacterDeath, p, f, nullptr);
// Handlers of another signature are skipped without notice.
//
// Order: Execute walks the list from the last entry to the first (the handler subscribed last runs
// first), reading the count once, so handlers subscribed during a publication are not called by it.
// Unsubscribe removes the first equal entry (same method bound to the same object).
//
// Mended fault: a handler whose target object has been destroyed is never called (it would be a use
// after free); it is skipped and dropped from its list, and an emptied list leaves the tables.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "toolkit/Events.h"
#include "toolkit/InvokableAction.h"

namespace Toolkit {

namespace Detail {
template <typename M>
struct MethodArgs;
template <typename C, typename R, typename... P>
struct MethodArgs<R (C::*)(P...)> {
  using Handler = Engine::Delegate<void(std::decay_t<P>...)>;
};
template <typename C, typename R, typename... P>
struct MethodArgs<R (C::*)(P...) const> : MethodArgs<R (C::*)(P...)> {};
template <typename C, typename R, typename... P>
struct MethodArgs<R (C::*)(P...) noexcept> : MethodArgs<R (C::*)(P...)> {};
template <typename C, typename R, typename... P>
struct MethodArgs<R (C::*)(P...) const noexcept> : MethodArgs<R (C::*)(P...)> {};

template <typename M>
concept HandlerMethod = std::is_member_function_pointer_v<M>;
}  // namespace Detail

class EventHandler {
 public:
  EventHandler() = delete;

  /// The handlers of one event name, in subscription order. `walkers` counts the publications walking it.
  struct ActionList {
    std::vector<std::unique_ptr<InvokableActionBase>> entries;
    int walkers = 0;
  };

  // ---- Global events ----

  template <typename... Args>
  static void Subscribe(std::string_view eventName, Engine::Delegate<void(Args...)> handler) {
    if (!handler) return;
    SubscribeInternal(eventName, std::make_unique<InvokableAction<Args...>>(std::move(handler)));
  }
  template <typename T, Detail::HandlerMethod M>
  static void Subscribe(std::string_view eventName, T* target, M method) {
    Subscribe(eventName, typename Detail::MethodArgs<M>::Handler(target, method));
  }

  template <typename... Args>
  static void Unsubscribe(std::string_view eventName, const Engine::Delegate<void(Args...)>& handler) {
    UnsubscribeInternal(eventName, MatcherOf(handler));
  }
  template <typename T, Detail::HandlerMethod M>
  static void Unsubscribe(std::string_view eventName, T* target, M method) {
    Unsubscribe(eventName, typename Detail::MethodArgs<M>::Handler(target, method));
  }

  template <typename... Args>
  static void Execute(std::string_view eventName, const Args&... args) {
    ActionList* list = FindGlobal(eventName);
    if (!list) return;
    BeginWalk(*list);
    if (Walk<InvokableAction<EventArg<Args>...>>(*list, args...) && list->entries.empty())
      CheckForEventRemoval(eventName, *list);
    EndWalk(*list);
  }

  // ---- Events scoped to one object (compared by identity: its instance id) ----

  template <typename... Args>
  static void Subscribe(const Engine::Object* obj, std::string_view eventName, Engine::Delegate<void(Args...)> handler) {
    if (!handler) return;
    SubscribeInternal(obj, eventName, std::make_unique<InvokableAction<Args...>>(std::move(handler)));
  }
  template <typename T, Detail::HandlerMethod M>
  static void Subscribe(const Engine::Object* obj, std::string_view eventName, T* target, M method) {
    Subscribe(obj, eventName, typename Detail::MethodArgs<M>::Handler(target, method));
  }

  template <typename... Args>
  static void Unsubscribe(const Engine::Object* obj, std::string_view eventName,
                          const Engine::Delegate<void(Args...)>& handler) {
    UnsubscribeInternal(obj, eventName, MatcherOf(handler));
  }
  template <typename T, Detail::HandlerMethod M>
  static void Unsubscribe(const Engine::Object* obj, std::string_view eventName, T* target, M method) {
    Unsubscribe(obj, eventName, typename Detail::MethodArgs<M>::Handler(target, method));
  }

  template <typename... Args>
  static void Execute(const Engine::Object* obj, std::string_view eventName, const Args&... args) {
    if (!obj) {
      NullScope("Execute", eventName);
      return;
    }
    const int64_t id = obj->GetInstanceID();
    ActionList* list = FindScoped(id, eventName);
    if (!list) return;
    BeginWalk(*list);
    if (Walk<InvokableAction<EventArg<Args>...>>(*list, args...) && list->entries.empty())
      CheckForEventRemoval(id, eventName, *list);
    EndWalk(*list);
  }

  /// Empties both tables (also the reset run when the game's code loads).
  static void Clear();

  // ---- Lookups (the bus's own internals; also what tests inspect) ----

  /// The global list of `eventName`, or null.
  static const ActionList* GetActionsByName(std::string_view eventName) { return FindGlobal(eventName); }
  /// The list of `eventName` scoped to `obj`, or null.
  static const ActionList* GetActionList(const Engine::Object* obj, std::string_view eventName) {
    return obj ? FindScoped(obj->GetInstanceID(), eventName) : nullptr;
  }
  /// Number of event names in the global table.
  static size_t GlobalEventCount();
  /// Number of objects in the scoped table.
  static size_t ScopedObjectCount();
  /// Whether the scoped table holds a map for `obj`.
  static bool HasScope(const Engine::Object* obj);

 private:
  static ActionList* FindGlobal(std::string_view eventName);
  static ActionList* FindScoped(int64_t objectId, std::string_view eventName);
  static void SubscribeInternal(std::string_view eventName, std::unique_ptr<InvokableActionBase> action);
  static void SubscribeInternal(const Engine::Object* obj, std::string_view eventName,
                                std::unique_ptr<InvokableActionBase> action);
  /// Removes the list of `eventName` from its table if it is that table's list and now empty.
  static void CheckForEventRemoval(std::string_view eventName, ActionList& list);
  static void CheckForEventRemoval(int64_t objectId, std::string_view eventName, ActionList& list);
  /// Removes one entry; while a publication runs, the wrapper is kept alive until the outermost ends.
  static void RemoveAt(ActionList& list, size_t index);
  static void BeginWalk(ActionList& list);
  static void EndWalk(ActionList& list);
  static void NullScope(const char* operation, std::string_view eventName);

  /// The reverse walk of one publication. Returns whether it dropped entries of destroyed objects.
  template <typename Action, typename... A>
  static bool Walk(ActionList& list, const A&... args) {
    bool dropped = false;
    for (ptrdiff_t i = static_cast<ptrdiff_t>(list.entries.size()) - 1; i >= 0; --i) {
      // Handlers may have removed entries below the current one: never read past the end.
      const ptrdiff_t size = static_cast<ptrdiff_t>(list.entries.size());
      if (i >= size) {
        i = size;
        continue;
      }
      InvokableActionBase* entry = list.entries[static_cast<size_t>(i)].get();
      if (entry->Signature() != Action::kSignature) continue;
      auto* action = static_cast<Action*>(entry);
      if (!action->Action.IsCallable()) {
        // Its object is gone. Dropping it shifts only entries this walk has passed; an outer walk of
        // the same list would be disturbed, so then the outermost one drops it.
        if (list.walkers == 1) {
          RemoveAt(list, static_cast<size_t>(i));
          dropped = true;
        }
        continue;
      }
      action->Execute(args...);
    }
    return dropped;
  }

  /// What Unsubscribe looks for: entries of this signature whose handler equals this one.
  struct Matcher {
    const void* signature;
    const void* handler;
    bool (*equal)(const InvokableActionBase& entry, const void* handler);
  };
  template <typename... Args>
  static Matcher MatcherOf(const Engine::Delegate<void(Args...)>& handler) {
    return {InvokableAction<Args...>::kSignature, &handler, [](const InvokableActionBase& entry, const void* h) {
              return static_cast<const InvokableAction<Args...>&>(entry).IsActionEqual(
                  *static_cast<const Engine::Delegate<void(Args...)>*>(h));
            }};
  }
  static void UnsubscribeInternal(std::string_view eventName, const Matcher& matcher);
  static void UnsubscribeInternal(const Engine::Object* obj, std::string_view eventName, const Matcher& matcher);
  /// Removes the first live entry matching; see the .cpp for entries of destroyed objects.
  static bool RemoveFirst(ActionList& list, const Matcher& matcher);
};

}  // namespace Toolkit
