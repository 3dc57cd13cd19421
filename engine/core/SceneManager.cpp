/*
 * Keeps the loaded scenes in one shared state and changes them on two paths: immediate calls, and
 * a queue of requests that UpdateOperations works off one step per call. Both paths build a scene
 * in the same order: list it, make it active while the source creates its objects, put the
 * previous active scene back, then raise the signals. Unloading on either path ends in
 * DestroyScene. The persistent scene sits outside the list, so lookups by name or index and Single
 * loads pass it by.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {

// A load is handled at the front of the queue in at least two calls: one fills prepared and sets
// read, a later one creates the objects. An unload needs only the handle.
struct PendingOp {
  enum class Kind { Load, Unload } kind;
  std::string name;
  std::shared_ptr<AsyncOperation> op;
  std::unique_ptr<SceneSource::Prepared> prepared;
  bool read = false;
  int unloadHandle = 0;  // by handle: a later scene may reuse the address of one unloaded meanwhile
};

struct SceneState {
  // Held by pointer so that a Scene keeps its address when the vector grows or shifts.
  std::vector<std::unique_ptr<Scene>> scenes;  // load order
  std::unique_ptr<Scene> persistent;
  Scene* active = nullptr;
  std::shared_ptr<SceneSource> source;
  std::vector<PendingOp> pending;
  Signal<Scene*, Scene*> activeChanged;
  Signal<Scene*> loaded;
  Signal<Scene*> unloaded;
};

// Built on first use, so it does not depend on the order in which static objects are initialized.
SceneState& S() {
  static SceneState s;
  return s;
}

}  // namespace

// Helper with access to AsyncOperation's private state.
struct AsyncOperationAccess {
  static void Progress(AsyncOperation& op, float p) { op.m_Progress = p; }
  // The result is stored before the signal is raised, so listeners see a finished operation. A
  // request refused at once finishes before its caller receives it, so callers should look at
  // isDone() first.
  static void Finish(AsyncOperation& op, Scene* scene, bool failed) {
    op.m_Scene = scene;
    op.m_Failed = failed;
    op.m_Progress = 1;
    op.m_IsDone = true;
    op.completed.Invoke(&op);
  }
};

void SceneManager::SetSceneSource(std::shared_ptr<SceneSource> source) { S().source = std::move(source); }

Scene* SceneManager::CreateScene(const std::string& name) {
  auto& s = S();
  s.scenes.push_back(std::make_unique<Scene>(name));
  Scene* scene = s.scenes.back().get();
  // Must come before SetActiveScene, which refuses a scene that is not loaded.
  scene->m_IsLoaded = true;
  if (!s.active) SetActiveScene(scene);
  return scene;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto& s = S();
  if (!s.source || !s.source->Exists(name)) {
    Log::Error("Scene '{}' couldn't be loaded: it is not among the game's scenes", name);
    return nullptr;
  }
  // Read before anything is unloaded: when this fails, the current scenes stay as they are.
  auto prepared = s.source->Prepare(name);
  if (!prepared) return nullptr;
  if (mode == LoadSceneMode::Single) {
    // DestroyScene erases from s.scenes, so the loop walks a copy of the pointers.
    std::vector<Scene*> old;
    for (auto& sc : s.scenes) old.push_back(sc.get());
    for (Scene* sc : old) DestroyScene(sc);
  }
  s.scenes.push_back(std::make_unique<Scene>(name, "Scenes/" + name + ".json"));
  Scene* scene = s.scenes.back().get();
  Scene* previousActive = s.active;
  s.active = scene;  // objects created while building belong to the new scene
  s.source->Instantiate(*prepared, *scene);
  // Set only after the objects exist; until then LoadedScenes() leaves the half-built scene out.
  scene->m_IsLoaded = true;
  // Assigned directly so the temporary switch raises no signal. It also has to precede
  // SetActiveScene, which would otherwise find the scene already active and return without telling
  // listeners.
  s.active = previousActive;
  if (!s.active || mode == LoadSceneMode::Single) SetActiveScene(scene);
  s.loaded.Invoke(scene);
  return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto& s = S();
  auto op = std::make_shared<AsyncOperation>();
  if (!s.source || !s.source->Exists(name)) {
    Log::Error("Scene '{}' couldn't be loaded: it is not among the game's scenes", name);
    AsyncOperationAccess::Finish(*op, nullptr, true);
    return op;
  }
  // The unloads are queued ahead of the load. With two scenes and an empty queue, calls one and
  // two of UpdateOperations unload, the third reads the file and the fourth can activate it.
  if (mode == LoadSceneMode::Single) {
    for (auto& sc : s.scenes) UnloadSceneAsync(sc.get());
  }
  s.pending.push_back({PendingOp::Kind::Load, name, op, nullptr, false, 0});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  auto& s = S();
  auto op = std::make_shared<AsyncOperation>();
  // Compares addresses only, so nothing is read through the pointer until it is found in the list.
  // The persistent scene is not in that list and is refused here.
  bool known = std::any_of(s.scenes.begin(), s.scenes.end(), [&](auto& p) { return p.get() == scene; });
  if (!scene || !known) {
    Log::Error("Unloading a scene that is not loaded");
    AsyncOperationAccess::Finish(*op, nullptr, true);
    return op;
  }
  s.pending.push_back({PendingOp::Kind::Unload, scene->name(), op, nullptr, false, scene->handle()});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  // An unknown name gives null, which the other overload turns into a failed operation.
  return UnloadSceneAsync(GetSceneByName(name));
}

void SceneManager::UpdateOperations() {
  auto& s = S();
  if (s.pending.empty()) return;
  // Operations run one at a time, in request order; a held load blocks the ones behind it.
  PendingOp& p = s.pending.front();
  if (p.kind == PendingOp::Kind::Unload) {
    // Taken out of the queue before any handler runs: a handler may queue more operations, and
    // growing the vector would leave p dangling.
    PendingOp done = std::move(p);
    s.pending.erase(s.pending.begin());
    auto it = std::find_if(s.scenes.begin(), s.scenes.end(),
                           [&](auto& sc) { return sc->handle() == done.unloadHandle; });
    // A scene destroyed since the request was made ends the operation as failed.
    bool stillLoaded = it != s.scenes.end();
    if (stillLoaded) DestroyScene(it->get());
    AsyncOperationAccess::Finish(*done.op, nullptr, !stillLoaded);
    return;
  }
  if (!p.read) {
    // Having no source counts as a failed read.
    p.prepared = s.source ? s.source->Prepare(p.name) : nullptr;
    p.read = true;
    if (!p.prepared) {
      PendingOp done = std::move(p);
      s.pending.erase(s.pending.begin());
      AsyncOperationAccess::Finish(*done.op, nullptr, true);
      return;
    }
    AsyncOperationAccess::Progress(*p.op, 0.9f);
    return;  // activation at the earliest in the next frame
  }
  if (!p.op->allowSceneActivation) return;
  PendingOp done = std::move(p);
  s.pending.erase(s.pending.begin());
  s.scenes.push_back(std::make_unique<Scene>(done.name, "Scenes/" + done.name + ".json"));
  Scene* scene = s.scenes.back().get();
  Scene* previousActive = s.active;
  s.active = scene;
  s.source->Instantiate(*done.prepared, *scene);
  scene->m_IsLoaded = true;
  s.active = previousActive;
  // Takes the active slot only if it is empty. With just A loaded, a Single request for B unloads
  // A first, which leaves no active scene, so B becomes active here.
  if (!s.active) SetActiveScene(scene);
  s.loaded.Invoke(scene);
  // Comes last, so sceneLoaded listeners run before those of this operation.
  AsyncOperationAccess::Finish(*done.op, scene, false);
}

Scene* SceneManager::GetActiveScene() { return S().active; }

bool SceneManager::SetActiveScene(Scene* scene) {
  auto& s = S();
  if (!scene || !scene->isLoaded()) {
    Log::Error("SetActiveScene: the scene is not loaded");
    return false;
  }
  if (scene == s.persistent.get()) {
    Log::Error("SetActiveScene: the persistent scene cannot be the active scene");
    return false;
  }
  Scene* previous = s.active;
  if (previous == scene) return true;
  // Stored before the signal, so a listener calling GetActiveScene() gets the new scene.
  s.active = scene;
  s.activeChanged.Invoke(previous, scene);
  return true;
}

// When several scenes share a name, the one loaded first is returned.
Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (auto& sc : S().scenes)
    if (sc->name() == name) return sc.get();
  return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) {
  auto& v = S().scenes;
  if (index < 0 || index >= static_cast<int>(v.size())) return nullptr;
  return v[static_cast<size_t>(index)].get();
}

int SceneManager::sceneCount() { return static_cast<int>(S().scenes.size()); }

// Created on first request, and again on the next request after UnloadAll has destroyed it.
Scene* SceneManager::PersistentScene() {
  auto& s = S();
  if (!s.persistent) {
    s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    s.persistent->m_IsLoaded = true;
  }
  return s.persistent.get();
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  Transform* root = object->transform()->root();
  if (root != object->transform()) {
    Log::Warning("DontDestroyOnLoad only works for root objects; '{}' is moved with its root '{}'",
                 object->name(), root->name());
  }
  SceneObject* r = root->gameObject();
  Scene* target = PersistentScene();
  if (r->m_Scene == target) return;
  Scene* from = r->m_Scene;
  from->RemoveRoot(r);
  // Ownership is held per object by the scene, so each descendant, inactive ones included, has to
  // move along with the root.
  std::vector<SceneObject*> moving;
  r->VisitHierarchy(true, [&](const SceneObject* o) {
    moving.push_back(const_cast<SceneObject*>(o));
    return true;
  });
  for (SceneObject* o : moving) {
    target->AddOwned(from->TakeOwned(o));
    o->m_Scene = target;
  }
  target->AddRoot(r);
}

Signal<Scene*, Scene*>& SceneManager::activeSceneChanged() { return S().activeChanged; }
Signal<Scene*>& SceneManager::sceneLoaded() { return S().loaded; }
Signal<Scene*>& SceneManager::sceneUnloaded() { return S().unloaded; }

std::vector<Scene*> SceneManager::LoadedScenes() {
  auto& s = S();
  std::vector<Scene*> out;
  out.reserve(s.scenes.size() + 1);
  for (auto& sc : s.scenes)
    if (sc->isLoaded()) out.push_back(sc.get());
  if (s.persistent) out.push_back(s.persistent.get());
  return out;
}

// Tells the systems while the objects still exist, destroys the objects, takes the scene out of
// the list, picks a new active scene and raises sceneUnloaded last.
void SceneManager::DestroyScene(Scene* scene) {
  auto& s = S();
  for (auto& sys : Application::Systems()) sys->SceneUnloading(*scene);
  // Roots in reverse order: objects made last go first. OnDestroy handlers may create objects in this
  // scene while it goes (it may be the active one): take the last root again until none is left.
  for (int guard = 0; !scene->m_Roots.empty(); ++guard) {
    SceneObject* last = scene->m_Roots.back();
    Runtime::DestroyNow(last);
    if (!scene->m_Roots.empty() && scene->m_Roots.back() == last) {
      // Its destroy is running further up the stack (an OnDestroy that unloads its own scene).
      Log::Error("Scene '{}' was unloaded from inside the destruction of its object '{}'", scene->name(),
                 last->name());
      break;
    }
    if (guard > 100000) {
      Log::Error("Scene '{}' keeps creating objects while it is unloaded; the rest go without OnDestroy",
                 scene->name());
      break;
    }
  }
  scene->m_IsLoaded = false;
  // Keeps the scene alive until this function returns. Listeners below may read the scene they are
  // given but must not keep the pointer.
  std::unique_ptr<Scene> owned;
  if (s.persistent.get() == scene) {
    owned = std::move(s.persistent);
  } else {
    for (auto it = s.scenes.begin(); it != s.scenes.end(); ++it) {
      if (it->get() == scene) {
        owned = std::move(*it);
        s.scenes.erase(it);
        break;
      }
    }
  }
  if (s.active == scene) {
    // Listeners hear (unloaded scene, its successor); the successor may be none.
    Scene* next = s.scenes.empty() ? nullptr : s.scenes.front().get();
    // The scene has already left the list, so it cannot succeed itself. With A, B and C loaded and
    // A active, unloading A makes B active.
    s.active = next;
    s.activeChanged.Invoke(scene, next);
  }
  s.unloaded.Invoke(scene);
}

void SceneManager::UnloadAll() {
  auto& s = S();
  s.pending.clear();
  while (!s.scenes.empty()) DestroyScene(s.scenes.back().get());
  // Goes last, so objects in the persistent scene are still there while the other scenes are torn
  // down.
  if (s.persistent) DestroyScene(s.persistent.get());
  s.active = nullptr;
}

}  // namespace Engine
