#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <typeinfo>

#include "engine/core/FrameProfiler.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {

// A per-frame call list. Entries removed mid-walk become null and are compacted after the walk;
// entries added mid-walk wait for the next walk (the walk reads the count once).
struct TickEntry {
  Component* component;
  // Copy of the component's tick bits, so a pass skips components that do not want it without
  // touching them (the walk stays within this array).
  uint8_t ticks;
  bool operator==(std::nullptr_t) const { return component == nullptr; }
};

struct TickList {
  std::vector<TickEntry> items;
  bool hasHoles = false;
  int walking = 0;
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
  // Refs, not pointers: a component may be destroyed at once while it waits for its Start or its batch.
  std::vector<Ref<Component>> pendingStarts;
  std::vector<Ref<Object>> pendingDestroys;
  std::vector<Ref<Component>> batchWake;
  int batchDepth = 0;
  std::vector<CoroutineEntry> coroutines;
  uint64_t nextCoroutineId = 1;
  int coroutineWalk = 0;
  bool coroutinesToSweep = false;  // some entry is stopped and waits to be freed
  // Objects and components whose DestroyNow is running, outermost first.
  std::vector<Object*> destroying;
};

// Never destroyed: components deleted during static destruction (a run that ended without Shutdown)
// still unlist themselves from it.
RuntimeState& S() {
  static RuntimeState* s = new RuntimeState;
  return *s;
}

bool IsTransform(const Component* c) { return c->gameObject() && c == static_cast<const Component*>(c->transform()); }

// Resumes a nested chain of routines at its innermost; when that one ends, its parent goes on in the
// same step. Returns true when the outermost has ended. No allocation: the chain is re-walked from the
// top, and chains are a few routines deep.
bool StepChain(Coroutine::Handle top) {
  for (;;) {
    Coroutine::Handle parent{};
    Coroutine::Handle h = top;
    while (h.promise().wait == WaitKind::Nested && h.promise().child && !h.promise().child.done()) {
      parent = h;
      h = h.promise().child;
    }
    if (h.promise().wait == WaitKind::Nested && h.promise().child) h.promise().child = {};  // it just ended
    if (!h.done()) h.resume();
    // Still running (perhaps now awaiting a nested routine the next step will pick up).
    if (!h.done()) return false;
    if (!parent) return true;
    parent.promise().child = {};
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
  std::vector<Ref<Component>> wake;
  wake.swap(s.batchWake);
  for (auto& r : wake)
    if (Component* c = r.Get(); c && c->gameObject()->activeInHierarchy()) Awaken(c);
  for (auto& r : wake)
    if (Component* c = r.Get(); c && c->gameObject()->activeInHierarchy() && c->enabled()) ActivateComponent(c);
}

bool Runtime::InBatch() { return S().batchDepth > 0; }

void Runtime::ComponentAdded(Component* c) {
  if (S().batchDepth > 0) {
    S().batchWake.emplace_back(c);
    return;
  }
  if (!c->gameObject()->activeInHierarchy()) return;  // wakes when the object first becomes active
  Awaken(c);
  if (c->IsAlive() && c->enabled() && c->gameObject()->activeInHierarchy()) ActivateComponent(c);
}

void Runtime::ActivateComponent(Component* c) {
  auto& s = S();
  if (s.batchDepth > 0 && !c->m_Awakened) {
    // Activated inside a batch before it ever woke (an inactive object switched on while a scene is
    // built): it wakes with the batch.
    s.batchWake.emplace_back(c);
    return;
  }
  if (!c->IsAlive() || c->m_EnableCalled || c->m_Destroying || c->gameObject()->m_Destroying) return;
  Awaken(c);
  if (!c->IsAlive() || !c->enabled() || !c->gameObject()->activeInHierarchy()) return;
  c->m_EnableCalled = true;
  if (!IsTransform(c)) {
    // Components known not to override a per-frame hook (bits cleared on an earlier visit) stay out.
    if (c->m_Ticks != 0) {
      c->m_ListIndex = static_cast<int>(s.active.items.size());
      s.active.items.push_back({c, c->m_Ticks});
    }
    if (!c->m_Started && !c->m_StartQueued) {
      c->m_StartQueued = true;
      s.pendingStarts.emplace_back(c);
    }
  }
  c->OnEnable();
}

void Runtime::Unlist(Component* c) {
  auto& items = S().active.items;
  if (c->m_ListIndex < 0) return;
  // The index may be stale after compaction (entries only move down): find the entry from it downward.
  int i = std::min<int>(c->m_ListIndex, static_cast<int>(items.size()) - 1);
  for (; i >= 0; --i)
    if (items[static_cast<size_t>(i)].component == c) break;
  if (i >= 0) {
    items[static_cast<size_t>(i)] = {nullptr, 0};
    S().active.hasHoles = true;
  }
  c->m_ListIndex = -1;
}

void Runtime::DeactivateComponent(Component* c) {
  if (!c->m_EnableCalled) return;
  c->m_EnableCalled = false;
  Unlist(c);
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

namespace {
// Whether destroying `target` now would pull an object out from under a destroy that is still running
// its hooks (an OnDestroy destroying its own object or an ancestor). Such a destroy waits for the end
// of the frame instead.
bool InsideRunningDestroy(const Object* target, const std::vector<Object*>& running) {
  const auto* targetObject = dynamic_cast<const SceneObject*>(target);
  if (!targetObject) return false;
  for (const Object* r : running) {
    const SceneObject* o = dynamic_cast<const SceneObject*>(r);
    if (!o)
      if (const auto* c = dynamic_cast<const Component*>(r)) o = c->gameObject();
    if (o && o->transform()->IsChildOf(targetObject->transform())) return true;
  }
  return false;
}
}  // namespace

void Runtime::DestroyNow(Object* o) {
  auto& s = S();
  if (!o || !o->LifeToken()->alive || o->m_Destroying) return;
  if (!s.destroying.empty() && InsideRunningDestroy(o, s.destroying)) {
    RequestDestroy(o);
    return;
  }
  if (auto* obj = dynamic_cast<SceneObject*>(o)) {
    obj->m_Destroying = true;
    obj->MarkDestroyRequested();
    s.destroying.push_back(obj);
    Transform* t = obj->transform();
    // Children first (last child first), so a parent's OnDestroy still sees a consistent world. A child's
    // hooks may create or destroy siblings: take the last child again each time.
    while (t->childCount() > 0) {
      Transform* last = t->m_Children.back();
      DestroyNow(last->gameObject());
      if (!t->m_Children.empty() && t->m_Children.back() == last) {  // refused: never loop on it
        std::erase(t->m_Children, last);
        last->m_Parent = nullptr;
        if (obj->m_Scene) obj->m_Scene->AddRoot(last->gameObject());
        Log::Error("Object '{}' could not be destroyed with its parent '{}'", last->name(), obj->name());
      }
    }
    // The hooks may add or remove components: walk a copy. A component of a dying object is not
    // destroyed on its own (DestroyNow returns for it below); it gets its OnDestroy here.
    std::vector<Component*> comps;
    comps.reserve(obj->m_Components.size());
    for (auto& c : obj->m_Components) comps.push_back(c.get());
    for (Component* c : comps) c->m_Destroying = true;
    for (Component* c : comps)
      if (c->m_EnableCalled) DeactivateComponent(c);
    for (Component* c : comps) {
      if (c->m_HasCoroutines) StopCoroutinesOf(c);
      if (c->m_Awakened && c->LifeToken()->alive) c->OnDestroy();
    }
    for (auto& c : obj->m_Components) c->MarkDead();  // with any a hook added (never enabled)
    obj->MarkDead();
    s.destroying.pop_back();
    // Detach without re-parenting: nothing must wake or move on an object that is gone.
    if (t->m_Parent) {
      std::erase(t->m_Parent->m_Children, t);
      t->m_Parent = nullptr;
    } else if (obj->m_Scene) {
      obj->m_Scene->RemoveRoot(obj);
    }
    if (Scene* scene = obj->m_Scene) auto owned = scene->TakeOwned(obj);  // deletes at end of scope
    return;
  }
  if (auto* c = dynamic_cast<Component*>(o)) {
    if (IsTransform(c)) return;
    SceneObject* obj = c->gameObject();
    if (obj && obj->m_Destroying) return;  // its object's destroy gives it its OnDestroy
    c->m_Destroying = true;
    c->MarkDestroyRequested();
    s.destroying.push_back(c);
    if (c->m_EnableCalled) DeactivateComponent(c);
    if (c->m_HasCoroutines) StopCoroutinesOf(c);
    if (c->m_Awakened) c->OnDestroy();
    c->MarkDead();
    s.destroying.pop_back();
    if (!obj) return;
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
    Component* c = s.pendingStarts[i].Get();
    if (!c) continue;
    if (!c->isActiveAndEnabled()) {
      c->m_StartQueued = false;  // re-queued on next enable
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
    if (!(list.items[i].ticks & bit)) continue;  // also skips holes (ticks 0)
    Component* c = list.items[i].component;
    if (!c->m_Started) continue;  // Start runs before the first Update
    if (FrameProfiler* profiler = FrameProfiler::Installed()) [[unlikely]] {
      const std::type_index type = typeid(*c);
      const int64_t objectId = c->gameObject() ? c->gameObject()->GetInstanceID() : 0;
      const auto start = std::chrono::steady_clock::now();
      call(c);
      const auto took = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
      const FrameProfiler::Phase phase = bit == kTickFixed  ? FrameProfiler::Phase::FixedUpdate
                                         : bit == kTickLate ? FrameProfiler::Phase::LateUpdate
                                                            : FrameProfiler::Phase::Update;
      profiler->ComponentCall(type, objectId, phase, took.count());
    } else {
      call(c);
    }
    // The hook may have unlisted it (destroyed, disabled) or the list may have grown: index again.
    if (list.items[i].component != c) continue;
    // A base hook cleared its bit; a component that overrides none of the three leaves the list.
    list.items[i].ticks = c->m_Ticks;
    if (c->m_Ticks == 0) {
      list.items[i] = {nullptr, 0};
      list.hasHoles = true;
      c->m_ListIndex = -1;
    }
  }
  list.walking--;
  if (list.hasHoles && list.walking == 0) {
    std::erase(list.items, nullptr);
    list.hasHoles = false;
    for (size_t i = 0; i < list.items.size(); ++i) list.items[i].component->m_ListIndex = static_cast<int>(i);
  }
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
  owner->m_HasCoroutines = true;
  Coroutine::Handle h = routine.Release();
  uint64_t id = s.nextCoroutineId++;
  s.coroutines.push_back({id, owner, owner->LifeToken(), h, Time::frameCount()});
  // First step at once, inside StartCoroutine.
  size_t index = s.coroutines.size() - 1;
  bool finished = StepChain(h);
  // The vector may have grown during the step: find the entry again by id (it can only have moved up
  // to where it was, as entries are erased only outside walks and after their own index).
  for (size_t i = std::min(index, s.coroutines.size() - 1);; --i) {
    if (s.coroutines[i].id == id) {
      if (finished || s.coroutines[i].stopped) {
        s.coroutines[i].stopped = true;
        if (s.coroutineWalk == 0) {
          s.coroutines[i].handle.destroy();
          s.coroutines.erase(s.coroutines.begin() + static_cast<long>(i));
        } else {
          s.coroutinesToSweep = true;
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
  auto& s = S();
  for (auto& e : s.coroutines)
    if (e.id == id && !e.stopped) {
      e.stopped = true;
      s.coroutinesToSweep = true;
    }
}

void Runtime::StopCoroutinesOf(const Component* owner) {
  auto& s = S();
  for (auto& e : s.coroutines)
    if (e.owner == owner && !e.stopped) {
      e.stopped = true;
      s.coroutinesToSweep = true;
    }
}

bool Runtime::IsCoroutineRunning(uint64_t id) {
  for (auto& e : S().coroutines)
    if (e.id == id) return !e.stopped;
  return false;
}

void Runtime::RunCoroutines(bool fixedPass) {
  auto& s = S();
  s.coroutineWalk++;
  const int frame = Time::frameCount();
  size_t n = s.coroutines.size();
  for (size_t i = 0; i < n; ++i) {
    CoroutineEntry& e = s.coroutines[i];
    if (e.stopped) continue;
    // Deactivation and destruction stop an owner's routines themselves; this catches an owner deleted
    // with its scene.
    if (!e.ownerLife->alive) {
      e.stopped = true;
      s.coroutinesToSweep = true;
      continue;
    }
    if (!Ready(Innermost(e.handle), e.lastStepFrame, fixedPass)) continue;
    Coroutine::Handle h = e.handle;
    e.lastStepFrame = frame;
    // The step may start routines (the vector grows, `e` dangles) or stop this one.
    if (StepChain(h)) {
      s.coroutines[i].stopped = true;
      s.coroutinesToSweep = true;
    }
  }
  s.coroutineWalk--;
  if (s.coroutineWalk == 0 && s.coroutinesToSweep) {
    s.coroutinesToSweep = false;
    for (auto& e : s.coroutines)
      if (e.stopped) e.handle.destroy();
    std::erase_if(s.coroutines, [](const CoroutineEntry& e) { return e.stopped; });
  }
}

void Runtime::Reset() {
  auto& s = S();
  for (auto& e : s.coroutines) e.handle.destroy();
  s.coroutines.clear();
  s.coroutinesToSweep = false;
  for (TickEntry& e : s.active.items)
    if (e.component) e.component->m_ListIndex = -1;
  s.active.items.clear();
  s.active.hasHoles = false;
  s.pendingStarts.clear();
  s.pendingDestroys.clear();
  s.batchWake.clear();
  s.batchDepth = 0;
  s.destroying.clear();
}

size_t Runtime::UpdatingCount() {
  const auto& items = S().active.items;
  return static_cast<size_t>(
      std::count_if(items.begin(), items.end(), [](const TickEntry& e) { return e.component != nullptr; }));
}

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
