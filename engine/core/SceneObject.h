#pragma once
// A scene object: a name, a layer, an active flag, its Transform and its components.
// Scenes own their root objects; a transform owns its children's objects.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class Scene;
class Transform;

class SceneObject : public Object {
 public:
  /// Creates an active object in the active scene (or under `parent`). Awake/OnEnable of components
  /// added later run as they are added.
  static SceneObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~SceneObject() override;

  Transform* transform() const { return m_Transform; }
  Scene* scene() const;
  /// Renames the object; its components answer to the new name too (also through Object::name()).
  void SetName(std::string n) override;

  int layer() const { return m_Layer; }
  void SetLayer(int layer) { m_Layer = layer & 31; }
  const std::string& tag() const { return m_Tag; }
  void SetTag(std::string tag) { m_Tag = std::move(tag); }

  bool activeSelf() const { return m_ActiveSelf; }
  bool activeInHierarchy() const { return m_ActiveInHierarchy; }
  /// Activates or deactivates this object; children follow through activeInHierarchy.
  void SetActive(bool value);

  /// Adds a component. On an active object it wakes at once (Awake, then OnEnable if enabled).
  template <typename T, typename... A> T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  Component* AttachComponent(std::unique_ptr<Component> component);

  template <typename T> T* GetComponent() const {
    for (const auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
    return nullptr;
  }
  template <typename T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
    return out;
  }
  template <typename T> bool TryGetComponent(T*& out) const { return (out = GetComponent<T>()) != nullptr; }
  /// Depth first, this object first; inactive children only when asked.
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](const SceneObject* o) {
      found = o->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitHierarchy(includeInactive, [&](const SceneObject* o) {
      for (T* t : o->GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  /// This object, then its parents upward.
  template <typename T> T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->Parent())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }
  SceneObject* Parent() const;

  /// Visits this object and its descendants depth first while `visit` returns true.
  void VisitHierarchy(bool includeInactive, const std::function<bool(const SceneObject*)>& visit) const;

 private:
  friend class Transform;
  friend class Scene;
  friend class SceneManager;
  friend class Runtime;
  SceneObject(std::string name);
  void RefreshActive(bool parentActive);

  Transform* m_Transform = nullptr;
  std::vector<std::unique_ptr<Component>> m_Components;
  Scene* m_Scene = nullptr;  // for root objects; children take their root's scene
  std::string m_Tag = "Untagged";
  int m_Layer = 0;
  bool m_ActiveSelf = true;
  bool m_ActiveInHierarchy = true;
};

// Component's lookup templates, now that SceneObject is complete.
template <typename T> T* Component::GetComponent() const { return m_GameObject->GetComponent<T>(); }
template <typename T> std::vector<T*> Component::GetComponents() const {
  return m_GameObject->GetComponents<T>();
}
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return m_GameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const {
  return m_GameObject->GetComponentInParent<T>();
}

}  // namespace Engine
