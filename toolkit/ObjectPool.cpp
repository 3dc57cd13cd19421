/*
 * Hands out copies of templates and takes them back for reuse. The static calls go through one
 * shared pool, which is found or created on demand. A copy's record in m_Copies lasts from its
 * first hand-out and says whether it is waiting, while m_Stacks holds the waiting copies per
 * template. Get and Return move a copy between the two states, so the flag and the stack must
 * change together.
 */
#include "toolkit/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"

namespace Toolkit {
namespace {

Engine::Ref<ObjectPool> g_Instance;
bool g_ListensForUnload = false;

}  // namespace

void ObjectPool::OnSceneUnloaded(Engine::Scene*) { g_Instance = nullptr; }

ObjectPool* ObjectPool::Instance() {
  if (ObjectPool* pool = g_Instance.Get()) return pool;
  Engine::SceneObject* object = Engine::SceneObject::Create(kObjectName);
  ObjectPool* pool = object->AddComponent<ObjectPool>();
  // OnEnable may already have set the handle while the component was being added, so it is filled
  // only if still empty.
  if (!g_Instance) g_Instance = pool;
  return g_Instance.Get();
}

void ObjectPool::OnEnable() {
  // The handler is static, so one subscription serves every pool created later; the flag stops a
  // second one.
  if (!g_ListensForUnload) {
    g_ListensForUnload = true;
    Engine::SceneManager::sceneUnloaded().Add(Engine::Delegate<void(Engine::Scene*)>(&ObjectPool::OnSceneUnloaded));
  }
  if (!g_Instance) g_Instance = this;
}

void ObjectPool::Start() {
  std::vector<Engine::SceneObject*> made;
  for (const PreloadedPrefab& p : m_PreloadedPrefabs) {
    if (!p.m_Prefab) continue;
    for (int i = 0; i < p.m_Count; ++i)
      if (Engine::SceneObject* copy = GetCopy(p.m_Prefab, transform()->position(), Engine::Quaternion(1, 0, 0, 0), nullptr))
        made.push_back(copy);
  }
  // Copies go back only after all are made. Returned one by one, the first would be handed out
  // again by the next GetCopy, and a count of 3 would leave one copy instead of three.
  for (Engine::SceneObject* copy : made) ReturnCopy(copy);
}

void ObjectPool::OnDestroy() {
  if (g_Instance.Get() == this) g_Instance = nullptr;
}

Engine::SceneObject* ObjectPool::Get(const std::shared_ptr<Engine::Template>& prefab, const Engine::Vector3& position,
                                     const Engine::Quaternion& rotation, Engine::Transform* parent) {
  return Instance()->GetCopy(prefab, position, rotation, parent);
}

void ObjectPool::Return(Engine::SceneObject* copy) { Instance()->ReturnCopy(copy); }

bool ObjectPool::IsPoolObject(const Engine::SceneObject* copy) {
  ObjectPool* pool = g_Instance.Get();
  // Reads the handle directly, so asking does not create a pool. Waiting copies count too, since
  // their records stay.
  return pool && copy && pool->m_Copies.contains(copy->GetInstanceID());
}

void ObjectPool::MarkAsDontDestroyOnLoad() { Engine::SceneManager::DontDestroyOnLoad(Instance()->gameObject()); }

size_t ObjectPool::PooledCount(const Engine::Template* prefab) const {
  auto it = m_Stacks.find(prefab);
  return it == m_Stacks.end() ? 0 : it->second.copies.size();
}

Engine::SceneObject* ObjectPool::GetCopy(const std::shared_ptr<Engine::Template>& prefab,
                                         const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                         Engine::Transform* parent) {
  if (!prefab) {
    Engine::Log::Error("[Toolkit.ObjectPool] Get was given no template");
    return nullptr;
  }
  Stack& stack = m_Stacks[prefab.get()];
  // Owning the template keeps its address from being reused by another one, which would then share
  // this stack's key.
  if (!stack.prefab) stack.prefab = prefab;
  while (!stack.copies.empty()) {
    Waiting waiting = stack.copies.back();
    stack.copies.pop_back();
    Engine::SceneObject* copy = waiting.copy.Get();
    if (!copy || !copy->IsAlive()) {
      // The record is erased by the id saved at return, as the destroyed copy can't supply it; the
      // loop then tries the next most recent copy.
      m_Copies.erase(waiting.id);
      continue;
    }
    copy->transform()->SetParent(parent, false);
    copy->transform()->SetPositionAndRotation(position, rotation);
    m_Copies[copy->GetInstanceID()].pooled = false;
    // Activated last, so code that runs on enabling sees the new parent and position.
    copy->SetActive(true);
    return copy;
  }
  Engine::SceneObject* copy = prefab->Instantiate(position, rotation, parent);
  if (!copy) return nullptr;
  m_Copies[copy->GetInstanceID()] = Copy{prefab.get(), false};
  return copy;
}

void ObjectPool::ReturnCopy(Engine::SceneObject* copy) {
  if (!copy) return;
  auto it = m_Copies.find(copy->GetInstanceID());
  if (it == m_Copies.end()) {
    Engine::Log::Error("{0} is not a Pool Object. To use PoolObject you have to Instantiate object via ObjectPool.Get",
                       copy->name());
    return;
  }
  if (it->second.pooled) return;  // returned twice: it is already waiting
  it->second.pooled = true;
  copy->SetActive(false);
  copy->transform()->SetParent(transform(), false);
  m_Stacks[it->second.prefab].copies.push_back({Engine::Ref<Engine::SceneObject>(copy), copy->GetInstanceID()});
}

}  // namespace Toolkit
