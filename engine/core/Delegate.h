#pragma once
// Delegate: a callable bound to a method and its target (or a free function, or a lambda with an owner),
// comparing equal to another bound to the same method and target, so "remove the same handler" works.
// Signal<Args...>: the callback list (Add, Remove, Invoke). A delegate whose target Object has been
// destroyed is never called; lists drop such entries when they meet them.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

namespace Detail {
inline uint64_t NextLambdaId() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace Detail

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
 public:
  Delegate() = default;

  /// Method bound to its target. Equal to every other delegate of the same method on the same target.
  template <typename T, typename M>
    requires std::is_member_function_pointer_v<M>
  Delegate(T* target, M method) {
    m_Call = [target, method](Args... args) -> R { return (target->*method)(std::forward<Args>(args)...); };
    m_Target = target;
    static_assert(sizeof(M) <= sizeof(m_Key), "member pointer too large");
    std::memcpy(m_Key.data(), &method, sizeof(M));
    m_KeyType = &typeid(M);
    if constexpr (std::is_base_of_v<Object, T>) m_Life = static_cast<const Object*>(target)->LifeToken();
  }

  /// Free function (or static method).
  Delegate(R (*fn)(Args...)) {
    if (!fn) return;
    m_Call = fn;
    static_assert(sizeof(fn) <= sizeof(m_Key));
    std::memcpy(m_Key.data(), &fn, sizeof(fn));
    m_KeyType = &typeid(fn);
  }

  /// A lambda owned by `owner` (may be null). Each call makes a distinct handler: keep the delegate to
  /// remove it later. When the owner is an Object, the lambda is skipped once the owner is destroyed.
  template <typename F>
  static Delegate Lambda(const Object* owner, F&& f) {
    Delegate d;
    d.m_Call = std::forward<F>(f);
    d.m_Target = owner;
    // One counter for every lambda of every signature: a counter per instantiation would give two
    // different lambdas of the same owner the same key.
    uint64_t id = Detail::NextLambdaId();
    std::memcpy(d.m_Key.data(), &id, sizeof(id));
    d.m_KeyType = &typeid(Delegate);
    if (owner) d.m_Life = owner->LifeToken();
    return d;
  }

  explicit operator bool() const { return static_cast<bool>(m_Call); }
  /// False when the target Object has been destroyed (or the delegate is empty).
  bool IsCallable() const { return m_Call && (!m_Life || m_Life->alive); }
  const void* Target() const { return m_Target; }
  /// Target as an engine Object when it is one and still alive, else nullptr.
  const Object* TargetObject() const { return (m_Life && m_Life->alive) ? m_Life->object : nullptr; }
  /// A readable description for diagnostics: "<target name> - <method type>".
  std::string Describe() const {
    std::string target = TargetObject() ? TargetObject()->name() : (m_Target ? "object" : "static");
    return target + " - " + (m_KeyType ? m_KeyType->name() : "none");
  }

  R operator()(Args... args) const {
    if (!IsCallable()) {
      if constexpr (std::is_void_v<R>) return;
      else return R{};
    }
    return m_Call(std::forward<Args>(args)...);
  }

  bool operator==(const Delegate& o) const {
    if (!m_KeyType || !o.m_KeyType) return !m_KeyType && !o.m_KeyType;
    return m_Target == o.m_Target && *m_KeyType == *o.m_KeyType && m_Key == o.m_Key;
  }

 private:
  std::function<R(Args...)> m_Call;
  const void* m_Target = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> m_Key{};
  const std::type_info* m_KeyType = nullptr;
  std::shared_ptr<Detail::LifeToken> m_Life;
};

/// The callback list. Invoke walks a snapshot, so handlers may add or remove handlers while it runs.
template <typename... Args>
class Signal {
 public:
  using Handler = Delegate<void(Args...)>;

  void Add(Handler h) {
    if (h) m_Handlers.push_back(std::move(h));
  }
  /// Removes the first handler equal to `h`; returns whether one was found.
  bool Remove(const Handler& h) {
    for (auto it = m_Handlers.begin(); it != m_Handlers.end(); ++it) {
      if (*it == h) {
        m_Handlers.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() { m_Handlers.clear(); }
  size_t Count() const { return m_Handlers.size(); }

  void Invoke(Args... args) {
    if (m_Handlers.empty()) return;
    bool anyDead = false;
    std::vector<Handler> snapshot = m_Handlers;
    for (const Handler& h : snapshot) {
      if (!h.IsCallable()) {
        anyDead = true;
        continue;
      }
      h(args...);
    }
    if (anyDead) std::erase_if(m_Handlers, [](const Handler& h) { return !h.IsCallable(); });
  }

 private:
  std::vector<Handler> m_Handlers;
};

}  // namespace Engine
