#pragma once
// Base of everything the engine owns (scene objects, components, assets), and Ref<T>: the weak handle
// that reads as null once its object is destroyed. Raw pointers are for the duration of a call only.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

/// Put in every registered component, asset or polymorphic class: names its type for the registry and the data files.
#define ENGINE_TYPE(Class)                                        \
 public:                                                          \
  static constexpr const char* kTypeName = #Class;                \
  const char* TypeName() const override { return kTypeName; }     \
                                                                  \
 private:

namespace Engine {

class Object;

namespace Detail {
/// Shared between an object and every Ref to it; outlives the object so a Ref can tell it is gone.
struct LifeToken {
  Object* object;
  bool alive = true;
};
}  // namespace Detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique for the whole run and never reused.
  int64_t GetInstanceID() const { return m_InstanceId; }
  const std::string& name() const { return m_Name; }
  virtual void SetName(std::string n) { m_Name = std::move(n); }
  /// False once destruction has been requested or carried out.
  bool IsAlive() const { return m_Token->alive && !m_DestroyRequested; }
  bool IsDestroyRequested() const { return m_DestroyRequested; }

  const std::shared_ptr<Detail::LifeToken>& LifeToken() const { return m_Token; }
  /// Registered type name (the ENGINE_TYPE macro); "" for types the registry does not know.
  virtual const char* TypeName() const { return ""; }

 protected:
  // Called by the owner when it carries out destruction (before the destructor); Refs read null after it.
  void MarkDead() { m_Token->alive = false; }
  void MarkDestroyRequested() { m_DestroyRequested = true; }
  friend class SceneObject;
  friend class Component;
  friend class SceneManager;
  friend class Runtime;

  std::string m_Name;

 private:
  int64_t m_InstanceId;
  bool m_DestroyRequested = false;
  bool m_Destroying = false;  // DestroyNow is running its hooks; a second destroy must not start
  std::shared_ptr<Detail::LifeToken> m_Token;
};

/// Weak handle to an Object (or derived). Reads as null after destroy; compares by identity.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { Reset(object); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : m_Token(other.Token()), m_Ptr(other.Raw()) {}

  void Reset(T* object = nullptr) {
    m_Ptr = object;
    m_Token = object ? static_cast<const Object*>(object)->LifeToken() : nullptr;
  }
  /// The object, or nullptr once its destruction has been carried out.
  T* Get() const { return (m_Token && m_Token->alive) ? m_Ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Identity is the object's life token, not its address: a new object may reuse a destroyed one's memory.
  bool operator==(const Ref& o) const { return m_Token == o.m_Token; }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  // For conversion between Ref types; not for game code.
  const std::shared_ptr<Detail::LifeToken>& Token() const { return m_Token; }
  T* Raw() const { return m_Ptr; }

 private:
  std::shared_ptr<Detail::LifeToken> m_Token;
  T* m_Ptr = nullptr;
};

/// Null-safe "does it still exist" test for raw pointers handed over within a call.
inline bool Exists(const Object* o) { return o && o->IsAlive(); }

}  // namespace Engine
