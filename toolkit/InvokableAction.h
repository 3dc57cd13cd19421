#pragma once
// The handler wrappers of the event bus. Lists of handlers of different argument lists share one list
// type through InvokableActionBase; a wrapper is picked for a publication by comparing its signature
// tag (one address per argument list), never by a chain of dynamic casts.
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Delegate.h"

namespace Toolkit {

namespace Detail {
/// One object per argument list; its address is the signature's identity.
template <typename... Args>
struct SignatureTag {
  static constexpr char kId = 0;
};

/// The type an event argument travels as: decayed, and string literals travel as std::string so a
/// publisher writing Execute("OnChatUserBlocked", "name") reaches handlers taking std::string.
template <typename T>
struct EventArgOf {
  using type = T;
};
template <>
struct EventArgOf<const char*> {
  using type = std::string;
};
template <>
struct EventArgOf<char*> {
  using type = std::string;
};
}  // namespace Detail

template <typename T>
using EventArg = typename Detail::EventArgOf<std::decay_t<T>>::type;

/// Common base of the handler wrappers. Holds only the signature tag (for the exact-type match).
class InvokableActionBase {
 public:
  virtual ~InvokableActionBase() = default;
  InvokableActionBase(const InvokableActionBase&) = delete;
  InvokableActionBase& operator=(const InvokableActionBase&) = delete;

  /// Identity of the wrapper's exact argument list.
  const void* Signature() const { return m_Signature; }
  template <typename... Args>
  static constexpr const void* SignatureOf() {
    return &Detail::SignatureTag<Args...>::kId;
  }
  /// False once the handler's target object has been destroyed (it must not be called any more).
  virtual bool IsCallable() const = 0;

 protected:
  explicit InvokableActionBase(const void* signature) : m_Signature(signature) {}

 private:
  const void* m_Signature;
};

/// A handler of zero to six arguments, bound to its object. Arguments are plain value types.
template <typename... Args>
class InvokableAction final : public InvokableActionBase {
  static_assert(sizeof...(Args) <= 6, "events carry at most six arguments");
  static_assert((std::is_same_v<Args, std::decay_t<Args>> && ...),
                "event argument types are plain value types (no references, no const)");

 public:
  using Handler = Engine::Delegate<void(Args...)>;
  static constexpr const void* kSignature = &Detail::SignatureTag<Args...>::kId;

  explicit InvokableAction(Handler action) : InvokableActionBase(kSignature), Action(std::move(action)) {}

  /// Calls the handler with the event's arguments (nothing when the handler is empty or its object is gone).
  void Execute(const Args&... args) const {
    if (Action) Action(args...);
  }
  /// Same method bound to the same object.
  bool IsActionEqual(const Handler& handler) const { return Action == handler; }
  bool IsCallable() const override { return Action.IsCallable(); }

  Handler Action;
};

}  // namespace Toolkit
