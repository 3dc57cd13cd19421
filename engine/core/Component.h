#pragma once
// Base of every behaviour on a scene object. Override only the hooks you need: the engine visits
// Update, FixedUpdate and LateUpdate only on components that override them.
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject* gameObject() const { return m_GameObject; }
  Transform* transform() const;
  /// The scene object's name (a component has no name of its own); SetName renames the object.
  const std::string& name() const;
  void SetName(std::string n) override;

  /// Enabled flag of this component. Disabled components get no Update and no OnEnable.
  bool enabled() const { return m_Enabled; }
  void SetEnabled(bool value);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle hooks, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // Physics and animation notifications (delivered by the engine's physics and animation systems).
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  /// After the animator of this object has evaluated: an override takes over its root motion (the
  /// animator then leaves the transform alone). Like Update, an override must not call the base.
  virtual void OnAnimatorMove();
  /// False once the base OnAnimatorMove has run, that is when the component does not override it.
  bool handlesAnimatorMove() const { return !m_NoAnimatorMove; }

  // Lookup on the same object / its children / its parents.
  template <typename T> T* GetComponent() const;
  template <typename T> std::vector<T*> GetComponents() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent() const;

  /// Runs the routine's first step now; returns a handle for StopCoroutine (null if it already ended).
  CoroutineHandle StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineHandle& handle);
  void StopAllCoroutines();

 private:
  friend class SceneObject;
  friend class Runtime;
  SceneObject* m_GameObject = nullptr;
  bool m_Enabled = true;
  bool m_Awakened = false;
  bool m_Started = false;
  bool m_StartQueued = false;
  bool m_EnableCalled = false;  // OnEnable ran and OnDisable has not yet
  // Which of the per-frame hooks may be overridden; the base versions clear their bit when called.
  uint8_t m_Ticks = 0x7;
  bool m_HasCoroutines = false;
  bool m_NoAnimatorMove = false;  // set by the base OnAnimatorMove
  int m_ListIndex = -1;
};

enum : uint8_t { kTickUpdate = 1, kTickFixed = 2, kTickLate = 4 };

/// Destroys an object or component at the end of the frame (Refs read null from then on).
void Destroy(Object* object);
/// Destroys at once: OnDisable, OnDestroy, children first... see Runtime.cpp for the exact order.
void DestroyImmediate(Object* object);

}  // namespace Engine

// The lookup templates need SceneObject; it defines them after its own class.
#include "engine/core/SceneObject.h"
