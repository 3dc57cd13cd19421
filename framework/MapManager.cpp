#include "framework/MapManager.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "framework/LoadScreen.h"
#include "framework/Map.h"
#include "framework/MapData.h"
#include "framework/SaveManager.h"
#include "monetization/MonetizationManager.h"

namespace Framework::Maps {

namespace {
// Scene loads report 0 → 0.9 while reading and hold at 0.9 until activation: 0.9 is a full bar.
float BarProgress(float operationProgress) { return Engine::Mathf::Clamp01(operationProgress / 0.9f); }
}  // namespace

float MapManager::LoadBarProgress(float operationProgress) { return BarProgress(operationProgress); }

void MapManager::Awake() {
  Singleton::Awake();
  // Mended fault: a negative stored index would index before the list; it is reset like one past the end.
  int saved = SaveManager::SavedMap();
  if (saved < 0 || saved >= static_cast<int>(m_Maps.size())) {
    SaveManager::SetSavedMap(0);
    saved = 0;
  }
  if (!m_Maps.empty()) m_CurrentMapData = m_Maps[static_cast<size_t>(saved)];
}

void MapManager::StartMap(std::function<void()> onLoaded) {
  if (!m_CurrentMapData) {
    if (m_Maps.empty()) {
      Engine::Log::Error("MapManager '{}': m_Maps is empty; there is no map to play", name());
      return;
    }
    m_CurrentMapData = m_Maps[0];
  }
  StartCoroutine(LoadMap(m_CurrentMapData, std::move(onLoaded)));
  if (Monetization::MonetizationManager* monetization = Monetization::MonetizationManager::Instance())
    monetization->ReportEvent("Map " + std::to_string(SaveManager::SavedMap()));
}

Framework::UI::LoadScreen* MapManager::GetLoadScreen() {
  if (!m_LoadScreen) m_LoadScreen = Engine::FindObjectOfType<Framework::UI::LoadScreen>(true);
  return m_LoadScreen.Get();
}

Engine::Coroutine MapManager::LoadMap(std::shared_ptr<MapData> map, std::function<void()> onLoaded) {
  if (Framework::UI::LoadScreen* screen = GetLoadScreen()) screen->ShowOrHide(true);
  const std::string& sceneName = map->SceneName();
  if (m_LastLoadedSceneName.empty()) {
    co_await LoadSceneAsync(sceneName);
  } else if (m_LastLoadedSceneName != sceneName) {
    co_await UnloadSceneAsync(m_LastLoadedSceneName);
    co_await LoadSceneAsync(sceneName);
  }
  if (onLoaded) onLoaded();
  if (Framework::UI::LoadScreen* screen = GetLoadScreen()) screen->ShowOrHide(false);
}

Engine::Coroutine MapManager::LoadSceneAsync(std::string sceneName) {
  std::shared_ptr<Engine::AsyncOperation> operation =
      Engine::SceneManager::LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive);
  operation->allowSceneActivation = false;
  m_SceneOperation = operation;
  for (;;) {
    if (!operation->isDone()) {
      float progress = BarProgress(operation->progress());
      if (Framework::UI::LoadScreen* screen = GetLoadScreen()) screen->SetProgress(progress);
      if (progress < 1) {
        co_await Engine::WaitForNextFrame();
        continue;
      }
    }
    break;
  }
  // Mended fault: a scene that cannot be loaded would be waited for forever; it is reported and the
  // load ends here (no map is found, so the match spawns nobody).
  if (operation->failed()) {
    Engine::Log::Error("MapManager: the map scene '{}' could not be loaded", sceneName);
    co_return;
  }
  co_await Engine::WaitForSeconds(0.25f);
  operation->allowSceneActivation = true;
  co_await WaitForSceneLoad(sceneName);
  if (operation->failed()) {
    Engine::Log::Error("MapManager: the map scene '{}' could not be loaded", sceneName);
    co_return;
  }

  // The operation's own scene: a scene of the same name may still be on its way out (a restart).
  Engine::Scene* scene = operation->scene() ? operation->scene() : Engine::SceneManager::GetSceneByName(sceneName);
  Map* found = nullptr;
  if (scene)
    for (Engine::SceneObject* root : scene->GetRootGameObjects())
      if ((found = root->GetComponentInChildren<Map>())) break;
  if (!found) found = Engine::FindObjectOfType<Map>();
  m_CurrentMap = found;
  if (!found) Engine::Log::Error("MapManager: the map scene '{}' has no Map component", sceneName);
  if (scene) Engine::SceneManager::SetActiveScene(scene);
  m_LastLoadedSceneName = sceneName;
}

Engine::Coroutine MapManager::WaitForSceneLoad(std::string scene) {
  // The operation of this load tells when its scene is loaded; looking the scene up by name could find
  // an older scene of the same name that is still being unloaded.
  std::shared_ptr<Engine::AsyncOperation> operation = m_SceneOperation;
  while (operation && !operation->isDone()) co_await Engine::WaitForNextFrame();
  if (!operation) {
    while (Engine::Scene* loaded = Engine::SceneManager::GetSceneByName(scene)) {
      if (loaded->isLoaded()) break;
      co_await Engine::WaitForNextFrame();
    }
  }
}

Engine::Coroutine MapManager::UnloadSceneAsync(std::string scene) {
  std::shared_ptr<Engine::AsyncOperation> operation = Engine::SceneManager::UnloadSceneAsync(scene);
  m_SceneOperation = operation;
  for (;;) {
    if (operation->isDone()) co_return;
    float progress = BarProgress(operation->progress());
    if (Framework::UI::LoadScreen* screen = GetLoadScreen()) screen->SetProgress(progress);
    if (progress >= 1) co_return;
    co_await Engine::WaitForNextFrame();
  }
}

void MapManager::UnloadCurrentMap() {
  if (m_LastLoadedSceneName.empty()) return;
  StartCoroutine(UnloadSceneAsync(m_LastLoadedSceneName));
  m_LastLoadedSceneName.clear();
}

void MapManager::OnMapCompleted() {
  int next = SaveManager::SavedMap() + 1;
  if (next < 0 || next >= static_cast<int>(m_Maps.size())) next = 0;
  SaveManager::SetSavedMap(next);
  if (!m_Maps.empty()) m_CurrentMapData = m_Maps[static_cast<size_t>(next)];
}

}  // namespace Framework::Maps
