#include "engine/core/Runtime.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {

// A per-frame call list. Entries removed mid-walk become null and are compacted after the walk;
// entries added mid-walk wait for the next walk (the walk reads the count once).
struct TickList {
  std::vector<Component*> items;
  bool hasHoles = false;
  int walking = 0;

  void Compact() {
    if (!hasHoles || walking) return;
    std::erase(items, nullptr);
    hasHoles = false;
  }
};

struct CoroutineEntry {
  uint64_t id;
  Component* owner;
  std::shared_ptr<Detail::LifeToken> ownerLife;
  Coroutine::Handle handle;
  int lastStepFrame;
  bool stopped = false;
};

struct RuntimeState {
  // One list of active-and-enabled components in activation order; the tick bits say which hooks
  // each one still wants. Separate index per component would cost memory for every Transform.
  TickList active;
  std::vector<Component*> pendingStarts;
  std::vector<Ref<Object>> pendingDestroys;
  std::vector<Component*> batchWake;
  std::vector<SceneObject*> batchObjects;
  int batchDepth = 0;
  std::vector<CoroutineEntry> coroutines;
  uint64_t nextCoroutineId = 1;
  int coroutineWalk = 0;
};

RuntimeState& S() {
  static RuntimeState s;
  return s;
}

// Resumes a chain of nested routines from the innermost; returns true when the outermost has ended.
bool StepChain(Coroutine::Handle top) {
  // Find the innermost routine that is being awaited.
  std::vector<Coroutine::Handle> chain{top};
  while (chain.back().promise().wait == WaitKind::Nested && chain.back().promise().child &&
         !chain.back().promise().child.done())
    chain.push_back(chain.back().promise().child);
  for (;;) {
    Coroutine::Handle h = chain.back();
    if (!h.done()) h.resume();
    if (!h.done()) {
      // It may have started a nested routine that is still running; the chain will pick it up next time.
      return false;
    }
    chain.pop_back();
    if (chain.empty()) return true;
    chain.back().promise().child = {};
  }
}

bool Ready(const Coroutine::promise_type& p, int lastStepFrame, bool fixedPass) {
  if (fixedPass) return p.wait == WaitKind::FixedUpdate;
  if (p.wait == WaitKind::FixedUpdate) return false;
  if (lastStepFrame == Time::frameCount()) return false;  // never twice in one frame
  switch (p.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return Time::time() >= p.until;
    case WaitKind::Realtime: return Time::unscaledTime() >= p.until;
    case WaitKind::Until: return !p.predicate || p.predicate();
    case WaitKind::Operation: return !p.op || p.op->isDone();
    case WaitKind::Nested: return true;  // resolved on the innermost routine in StepChain
    case WaitKind::FixedUpdate: return false;
  }
  return true;
}

// The innermost promise decides readiness of a nested chain.
const Coroutine::promise_type& Innermost(Coroutine::Handle h) {
  while (h.promise().wait == WaitKind::Nested && h.promise().child && !h.promise().child.done())
    h = h.promise().child;
  return h.promise();
}

}  // namespace

void Runtime::Awaken(Component* c) {
  if (!c->IsAlive() || c->m_Awakened) return;
  c->m_Awakened = true;
  c->Awake();
}

void Runtime::BeginBatch() { ++S().batchDepth; }

void Runtime::EndBatch() {
  auto& s = S();
  if (s.batchDepth == 0) {
    Log::Error("Runtime::EndBatch without BeginBatch");
    return;
  }
  if (--s.batchDepth > 0) return;
  // Awake every component of the batch first, then OnEnable, in creation order, as a loaded scene does.
  std::vector<Component*> wake;
  wake.swap(s.batchWake);
  std::vector<Ref<Component>> refs(wake.begin(), wake.end());
  for (auto& r : refs)
    if (Component* c = r.Get(); c && c->gameObject()->activeInHierarchy()) Awaken(c);
  for (auto& r : refs)
    if (Component* c = r.Get(); c && c->gameObject()->activeInHierarchy() && c->enabled()) ActivateComponent(c);
}

bool Runtime::InBatch() { return S().batchDepth > 0; }

void Runtime::ComponentAdded(Component* c) {
  if (S().batchDepth > 0) {
    S().batchWake.push_back(c);
    return;
  }
  if (!c->gameObject()->activeInHierarchy()) return;  // wakes when the object first becomes active
  Awaken(c);
  if (c->IsAlive() && c->enabled() && c->gameObject()->activeInHierarchy()) ActivateComponent(c);
}

void Runtime::ActivateComponent(Component* c) {
  auto& s = S();
  if (s.batchDepth > 0 && !c->m_Awakened) return;  // EndBatch will do it
  if (!c->IsAlive() || c->m_EnableCalled) return;
  Awaken(c);
  if (!c->IsAlive() || !c->enabled() || !c->gameObject()->activeInHierarchy()) return;
  c->m_EnableCalled = true;
  if (dynamic_cast<Transform*>(c) == nullptr) {
    c->m_ListIndex = static_cast<int>(s.active.items.size());
    s.active.items.push_back(c);
    if (!c->m_Started && !c->m_StartQueued) {
      c->m_StartQueued = true;
      s.pendingStarts.push_back(c);
    }
  }
  c->OnEnable();
}

void Runtime::DeactivateComponent(Component* c) {
  auto& s = S();
  if (!c->m_EnableCalled) return;
  c->m_EnableCalled = false;
  if (c->m_ListIndex >= 0) {
    // The index may be stale after compaction; find the entry from it downward.
    auto& items = s.active.items;
    int i = std::min<int>(c->m_ListIndex, static_cast<int>(items.size()) - 1);
    for (; i >= 0; --i)
      if (items[i] == c) break;
    if (i >= 0) {
      items[i] = nullptr;
      s.active.hasHoles = true;
    }
    c->m_ListIndex = -1;
  }
  c->OnDisable();
}

void Runtime::RequestDestroy(Object* o) {
  if (!o || !o->IsAlive()) return;
  if (auto* t = dynamic_cast<Transform*>(o)) {
    Log::Error("Destroying a Transform is not allowed; destroy its scene object '{}' instead", t->name());
    return;
  }
  o->MarkDestroyRequested();
  S().pendingDestroys.emplace_back(o);
}

void Runtime::DestroyNow(Object* o) {
  if (!o || !o->LifeToken()->alive) return;
  if (auto* obj = dynamic_cast<SceneObject*>(o)) {
    // Children first (deepest first), so a parent's OnDestroy still sees a consistent world.
    Transform* t = obj->transform();
    while (t->childCount() > 0) DestroyNow(t->GetChild(t->childCount() - 1)->gameObject());
    for (auto& c : obj->m_Components) {
      if (c->m_EnableCalled) DeactivateComponent(c.get());
    }
    for (auto& c : obj->m_Components) {
      StopCoroutinesOf(c.get());
      if (c->m_Awakened && c->LifeToken()->alive) c->OnDestroy();
    }
    for (auto& c : obj->m_Components) c->MarkDead();
    obj->MarkDead();
    t->SetParent(nullptr, false);  // detaches from a parent, if any
    Scene* scene = obj->m_Scene;
    if (scene) {
      scene->RemoveRoot(obj);
      auto owned = scene->TakeOwned(obj);  // deletes at end of scope
    }
    return;
  }
  if (auto* c = dynamic_cast<Component*>(o)) {
    if (dynamic_cast<Transform*>(c)) return;
    SceneObject* obj = c->gameObject();
    if (c->m_EnableCalled) DeactivateComponent(c);
    StopCoroutinesOf(c);
    if (c->m_Awakened) c->OnDestroy();
    c->MarkDead();
    auto& comps = obj->m_Components;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
      if (it->get() == c) {
        std::unique_ptr<Component> gone = std::move(*it);
        comps.erase(it);
        break;
      }
    }
    return;
  }
  // Other objects (assets) are owned elsewhere; only mark them.
  o->MarkDead();
}

void Runtime::RunPendingStarts() {
  auto& s = S();
  // Starts queued while running Starts run too (same frame), as new objects created in Start expect.
  for (size_t i = 0; i < s.pendingStarts.size(); ++i) {
    Component* c = s.pendingStarts[i];
    if (!c) continue;
    Ref<Component> ref(c);
    if (!ref || !c->isActiveAndEnabled()) {
      if (ref) c->m_StartQueued = false;  // re-queued on next enable
      continue;
    }
    c->m_StartQueued = false;
    c->m_Started = true;
    c->Start();
  }
  s.pendingStarts.clear();
}

template <typename Fn>
void Runtime::Walk(uint8_t bit, Fn&& call) {
  auto& list = S().active;
  list.walking++;
  size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    if (!c || !(c->m_Ticks & bit)) continue;
    if (!c->m_Started) continue;  // Start runs before the first Update
    call(c);
  }
  list.walking--;
  list.Compact();
}

void Runtime::RunFixedUpdate() { Walk(kTickFixed, [](Component* c) { c->FixedUpdate(); }); }
void Runtime::RunUpdate() { Walk(kTickUpdate, [](Component* c) { c->Update(); }); }
void Runtime::RunLateUpdate() { Walk(kTickLate, [](Component* c) { c->LateUpdate(); }); }

void Runtime::RunEndOfFrameDestroys() {
  auto& s = S();
  // Destroys requested by OnDestroy handlers run in the same pass.
  while (!s.pendingDestroys.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(s.pendingDestroys);
    for (auto& r : batch)
      if (Object* o = r.Get()) DestroyNow(o);
  }
}

void Runtime::RunApplicationQuit() {
  for (Scene* scene : SceneManager::LoadedScenes())
    for (SceneObject* root : scene->GetRootGameObjects())
      for (Component* c : root->GetComponentsInChildren<Component>(true)) c->OnApplicationQuit();
}

uint64_t Runtime::StartCoroutine(Component* owner, Coroutine routine) {
  auto& s = S();
  if (!routine.Valid()) return 0;
  if (!owner || !owner->IsAlive() || !owner->gameObject()->activeInHierarchy()) {
    Log::Warning("Coroutine couldn't be started because the component '{}' is inactive or destroyed",
                 owner ? owner->name() : std::string("null"));
    return 0;
  }
  Coroutine::Handle h = routine.Release();
  uint64_t id = s.nextCoroutineId++;
  s.coroutines.push_back({id, owner, owner->LifeToken(), h, Time::frameCount()});
  // First step at once, inside StartCoroutine.
  size_t index = s.coroutines.size() - 1;
  bool finished = StepChain(h);
  // The vector may have grown during the step: find the entry again by id.
  for (size_t i = std::min(index, s.coroutines.size() - 1);; --i) {
    if (s.coroutines[i].id == id) {
      if (finished || s.coroutines[i].stopped) {
        s.coroutines[i].stopped = true;
        if (s.coroutineWalk == 0) {
          s.coroutines[i].handle.destroy();
          s.coroutines.erase(s.coroutines.begin() + static_cast<long>(i));
        }
        return finished ? 0 : id;
      }
      return id;
    }
    if (i == 0) break;
  }
  return 0;
}

void Runtime::StopCoroutine(uint64_t id) {
  for (auto& e : S().coroutines)
    if (e.id == id) e.stopped = true;
}

void Runtime::StopCoroutinesOf(const Component* owner) {
  for (auto& e : S().coroutines)
    if (e.owner == owner) e.stopped = true;
}

bool Runtime::IsCoroutineRunning(uint64_t id) {
  for (auto& e : S().coroutines)
    if (e.id == id) return !e.stopped;
  return false;
}

void Runtime::RunCoroutines(bool fixedPass) {
  auto& s = S();
  s.coroutineWalk++;
  size_t n = s.coroutines.size();
  for (size_t i = 0; i < n; ++i) {
    CoroutineEntry& e = s.coroutines[i];
    if (e.stopped) continue;
    if (!e.ownerLife->alive || !e.owner->gameObject()->activeInHierarchy()) {
      e.stopped = true;
      continue;
    }
    if (!Ready(Innermost(e.handle), e.lastStepFrame, fixedPass)) continue;
    Coroutine::Handle h = e.handle;
    uint64_t id = e.id;
    s.coroutines[i].lastStepFrame = Time::frameCount();
    bool finished = StepChain(h);
    if (finished) {
      for (auto& f : s.coroutines)
        if (f.id == id) f.stopped = true;
    }
  }
  s.coroutineWalk--;
  if (s.coroutineWalk == 0) {
    for (auto& e : s.coroutines)
      if (e.stopped) e.handle.destroy();
    std::erase_if(s.coroutines, [](const CoroutineEntry& e) { return e.stopped; });
  }
}

void Runtime::Reset() {
  auto& s = S();
  for (auto& e : s.coroutines) e.handle.destroy();
  s.coroutines.clear();
  s.active.items.clear();
  s.active.hasHoles = false;
  s.pendingStarts.clear();
  s.pendingDestroys.clear();
  s.batchWake.clear();
  s.batchDepth = 0;
}

size_t Runtime::UpdatingCount() { return S().active.items.size(); }

// ---- Coroutine pieces that need the runtime ----

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
  if (this != &o) {
    if (m_Handle) m_Handle.destroy();
    m_Handle = o.m_Handle;
    o.m_Handle = {};
  }
  return *this;
}

Coroutine::~Coroutine() {
  if (m_Handle) m_Handle.destroy();
}

bool Coroutine::await_suspend(Handle parent) {
  // Run the awaited routine's first step now; if it ends at once, the parent goes straight on.
  bool finished = StepChain(m_Handle);
  if (finished) return false;
  parent.promise().wait = WaitKind::Nested;
  parent.promise().child = m_Handle;
  return true;
}

bool CoroutineHandle::IsRunning() const { return m_Id != 0 && Runtime::IsCoroutineRunning(m_Id); }

void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
  h.promise().wait = WaitKind::Seconds;
  h.promise().until = static_cast<double>(Time::time()) + seconds;
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const {
  h.promise().wait = WaitKind::Realtime;
  h.promise().until = static_cast<double>(Time::unscaledTime()) + seconds;
}

bool WaitForOperation::await_ready() const { return !op || op->isDone(); }

void Destroy(Object* object) { Runtime::RequestDestroy(object); }
void DestroyImmediate(Object* object) { Runtime::DestroyNow(object); }

}  // namespace Engine
