/*
 * Creates objects with their built-in Transform, registers them with a scene and keeps the stored
 * activeInHierarchy flag in step with the parents. SetActive and Transform::SetParent both feed
 * RefreshActive, which goes down the tree only where the effective state changed and has Runtime
 * wake or disable the components. VisitHierarchy is the walk shared by the child lookups and the
 * moves between scenes.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace Engine {

SceneObject::SceneObject(std::string name) {
  m_Name = std::move(name);
  auto t = std::make_unique<Transform>();
  m_Transform = t.get();
  t->m_GameObject = this;
  // Set by hand because this Transform does not pass through AttachComponent and
  // Runtime::ComponentAdded.
  t->m_Awakened = true;
  t->m_Name = m_Name;
  m_Components.push_back(std::move(t));
}

SceneObject::~SceneObject() {
  // Marks the components while they all still exist; m_Components frees them only after this body
  // ends.
  for (auto& c : m_Components) c->MarkDead();
  MarkDead();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
  Scene* scene = parent ? parent->gameObject()->m_Scene : SceneManager::GetActiveScene();
  if (!scene) scene = SceneManager::CreateScene("Untitled");
  // The constructor is private, so std::make_unique cannot call it.
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
  SceneObject* o = owned.get();
  o->m_Scene = scene;
  scene->AddOwned(std::move(owned));
  if (parent) {
    o->m_Transform->SetParent(parent, false);
  } else {
    scene->AddRoot(o);
  }
  o->m_ActiveInHierarchy = !parent || parent->gameObject()->activeInHierarchy();
  return o;
}

Scene* SceneObject::scene() const { return m_Scene; }

void SceneObject::SetName(std::string n) {
  m_Name = std::move(n);
  for (auto& c : m_Components) c->m_Name = m_Name;
}

SceneObject* SceneObject::Parent() const {
  Transform* p = m_Transform->parent();
  return p ? p->gameObject() : nullptr;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  if (dynamic_cast<Transform*>(component.get())) {
    Log::Error("'{}' already has a Transform; a second one cannot be added", m_Name);
    return nullptr;
  }
  Component* raw = component.get();
  // Owner and name must be in place before ComponentAdded, which can wake the component at once.
  raw->m_GameObject = this;
  raw->m_Name = m_Name;
  m_Components.push_back(std::move(component));
  Runtime::ComponentAdded(raw);
  return raw;
}

void SceneObject::SetActive(bool value) {
  if (m_ActiveSelf == value) return;
  m_ActiveSelf = value;
  SceneObject* parent = Parent();
  // Under an inactive parent, SetActive(true) only stores the flag: false && true stays false, so
  // RefreshActive returns early and nothing wakes.
  RefreshActive(parent ? parent->activeInHierarchy() : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  bool now = parentActive && m_ActiveSelf;
  if (now == m_ActiveInHierarchy) return;
  m_ActiveInHierarchy = now;
  if (now) {
    // Parent first: this object's components wake and enable, then its children's.
    std::vector<Ref<Component>> comps;
    // The active flag is tested again for each component below, because one component's Awake may
    // deactivate the object and the rest must then stay asleep.
    for (auto& c : m_Components) comps.emplace_back(c.get());
    // Awake runs for disabled components too; OnEnable only for enabled ones (ActivateComponent checks).
    for (auto& r : comps)
      if (Component* c = r.Get(); c && m_ActiveInHierarchy) Runtime::ActivateComponent(c);
  } else {
    // OnDisable may add or destroy components: walk a copy.
    std::vector<Ref<Component>> comps;
    for (auto& c : m_Components) comps.emplace_back(c.get());
    for (auto& r : comps)
      if (Component* c = r.Get()) Runtime::DeactivateComponent(c);
    // A second pass, so that coroutines started by an OnDisable handler are stopped too.
    for (auto& r : comps)
      if (Component* c = r.Get(); c && c->m_HasCoroutines) Runtime::StopCoroutinesOf(c);
  }
  std::vector<Transform*> kids = m_Transform->children();
  for (Transform* child : kids) child->gameObject()->RefreshActive(m_ActiveInHierarchy);
}

void SceneObject::VisitHierarchy(bool includeInactive,
                                 const std::function<bool(const SceneObject*)>& visit) const {
  // Iterative depth-first walk, this object first, children in sibling order.
  std::vector<const SceneObject*> stack{this};
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    if (!includeInactive && !o->m_ActiveInHierarchy) continue;
    // Ends the whole walk, whereas the inactive check above skips only one subtree.
    if (!visit(o)) return;
    const auto& kids = o->m_Transform->children();
    // Pushed in reverse: for children A and B, A ends up on top and its whole subtree is visited
    // before B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
}

}  // namespace Engine
