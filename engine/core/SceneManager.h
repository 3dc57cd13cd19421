#pragma once
// Loaded scenes, the active scene, additive asynchronous load and unload, and the persistent scene
// that holds objects marked DontDestroyOnLoad. Reading scene files is the data layer's job: it
// installs a SceneSource at start-up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Scene.h"

namespace Engine {

class SceneObject;

/// Progress of an asynchronous scene load or unload. Loads report 0 → 0.9 while reading and hold at
/// 0.9 until allowSceneActivation is true; then the objects are created and progress becomes 1.
class AsyncOperation {
 public:
  float progress() const { return m_Progress; }
  bool isDone() const { return m_IsDone; }
  bool allowSceneActivation = true;
  /// Raised once when the operation is done.
  Signal<AsyncOperation*> completed;
  Scene* scene() const { return m_Scene; }
  bool failed() const { return m_Failed; }

 private:
  friend struct AsyncOperationAccess;
  float m_Progress = 0;
  bool m_IsDone = false;
  bool m_Failed = false;
  Scene* m_Scene = nullptr;
};

/// Reads scene files and builds their objects; installed by the data layer.
class SceneSource {
 public:
  struct Prepared {
    virtual ~Prepared() = default;
  };
  virtual ~SceneSource() = default;
  virtual bool Exists(const std::string& sceneName) = 0;
  /// Reads and checks the file (no objects yet). Null when it cannot be read.
  virtual std::unique_ptr<Prepared> Prepare(const std::string& sceneName) = 0;
  /// Creates the scene's objects in `scene` (which is the active scene while this runs).
  virtual void Instantiate(Prepared& prepared, Scene& scene) = 0;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  static void SetSceneSource(std::shared_ptr<SceneSource> source);

  /// Creates a new empty loaded scene (tests, tools).
  static Scene* CreateScene(const std::string& name);
  /// Loads at once (Awake/OnEnable run before it returns). Single mode unloads the other scenes first.
  static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  /// Additive asynchronous load, carried out in the frame's scene-load step.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Additive);
  /// Unloads in the next scene-load step: every object gets OnDisable and OnDestroy.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(const std::string& name);
  static Scene* GetSceneAt(int index);
  static int sceneCount();
  /// The scene that survives loads; objects move there with DontDestroyOnLoad.
  static Scene* PersistentScene();
  static void DontDestroyOnLoad(SceneObject* object);

  /// (previous active, new active) after every change of the active scene.
  static Signal<Scene*, Scene*>& activeSceneChanged();
  static Signal<Scene*>& sceneLoaded();
  static Signal<Scene*>& sceneUnloaded();

  /// The frame's scene-load step (called by Application).
  static void UpdateOperations();
  /// Destroys every scene (end of run, tests).
  static void UnloadAll();

  /// Every loaded scene in load order, the persistent one last.
  static std::vector<Scene*> LoadedScenes();

 private:
  static void DestroyScene(Scene* scene);
};

/// First component of type T over the loaded scenes (in load order, roots in order, depth first).
template <typename T> T* FindObjectOfType(bool includeInactive = false);
template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace Engine

#include "engine/core/SceneObject.h"

namespace Engine {
template <typename T> T* FindObjectOfType(bool includeInactive) {
  for (Scene* s : SceneManager::LoadedScenes())
    for (SceneObject* root : s->GetRootGameObjects())
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Scene* s : SceneManager::LoadedScenes())
    for (SceneObject* root : s->GetRootGameObjects())
      for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}
}  // namespace Engine
