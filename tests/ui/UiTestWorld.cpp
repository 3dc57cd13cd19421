/*
 * Brings up the headless game that the UI tests run in and gives them the steps to drive it. The
 * fixture's constructor and RestartEngine share one order: static game state is reset first, then
 * types, systems and the asset root are installed on a fresh engine. Tests then load the scene,
 * reach objects by path, click buttons through the same handlers as the game, and run frames until
 * a condition holds. Static state and the settings store outlive an engine, so both are cleared
 * explicitly.
 */
#include "tests/ui/UiTestWorld.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/data/Resources.h"
#include "engine/settings/StoredSettings.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "framework/MapData.h"
#include "framework/MapManager.h"
#include "tests/support/GameTestSupport.h"

namespace UiTest {
namespace {

Engine::Testing::EngineTestWorld::Options WorldOptions() {
  Engine::Testing::EngineTestWorld::Options o;
  o.frameStep = kFrameStep;
  o.sceneName = "UiTest";  // LoadGame replaces it with the start scene "Game"
  return o;
}

using Lift::Testing::ResetGameStatics;
using Lift::Testing::StoredSettingsReset;

void InstallGame() {
  Lift::Testing::RegisterGameTypes();
  Engine::Application::AddSystem(std::make_shared<Engine::TweenSystem>());
  Engine::Application::AddSystem(std::make_shared<Engine::AudioSystem>());
  Engine::Application::AddSystem(std::make_shared<Engine::UiSystem>());
  Engine::AssetIO::SetRoot(Lift::Testing::GameAssetsRoot());
}

}  // namespace

UiFixture::UiFixture() : world(WorldOptions()) {
  // Deletes the store, since options saved by an earlier test would otherwise replace the
  // defaults.
  ResetGameStatics(StoredSettingsReset::Delete);
  InstallGame();
}

UiFixture::~UiFixture() {
  // `world` is a member, so it is still alive here and is destroyed only after this body. The
  // store is kept through the reset because the last two calls close and delete it.
  Engine::Testing::EngineTestWorld::ResetEngine();
  ResetGameStatics(StoredSettingsReset::Keep);
  Engine::StoredSettings::Close();
  Engine::StoredSettings::DeleteAll();
}

void UiFixture::RestartEngine(bool keepStore) {
  Engine::Testing::EngineTestWorld::ResetEngine();
  ResetGameStatics(keepStore ? StoredSettingsReset::Keep : StoredSettingsReset::Delete);
  // `world` is not rebuilt, so the engine is initialized by hand with the same frame step. Object
  // pointers taken before the restart must be looked up again.
  Engine::ApplicationOptions app;
  app.headless = true;
  app.virtualFrameStep = kFrameStep;
  Engine::Application::Initialize(app);
  InstallGame();
}

Engine::Scene* UiFixture::LoadGame(const std::vector<std::string>& maps) {
  Engine::Scene* scene = Engine::SceneManager::LoadScene("Game", Engine::LoadSceneMode::Single);
  if (!scene || maps.empty()) return scene;
  auto* mapManager = Framework::Maps::MapManager::Instance();
  if (!mapManager) return scene;
  mapManager->m_Maps.clear();
  // Paths that fail to load are skipped; if none loads, the list stays empty and no map is set.
  for (const std::string& path : maps)
    if (auto data = Engine::Resources::Load<Framework::Maps::MapData>(path)) mapManager->m_Maps.push_back(data);
  if (!mapManager->m_Maps.empty()) mapManager->SetMap(mapManager->m_Maps.front());
  return scene;
}

Engine::SceneObject* UiFixture::Find(const std::string& path) {
  const size_t slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes())
    for (Engine::SceneObject* root : scene->GetRootGameObjects()) {
      if (root->name() != rootName) continue;
      if (slash == std::string::npos) return root;
      // A root that lacks the child does not end the search, because another root or scene may
      // hold the same name.
      if (Engine::Transform* t = root->transform()->Find(std::string_view(path).substr(slash + 1))) return t->gameObject();
    }
  return nullptr;
}

bool UiFixture::Press(const std::string& path) {
  auto* button = FindComponent<Engine::Button>(path);
  return button && button->Click();
}

bool UiFixture::StepUntil(const std::function<bool()>& done, float maxSeconds) {
  const float end = Engine::Time::time() + maxSeconds;
  while (!done()) {
    // The limit is inclusive: when time equals `end`, one more frame runs before giving up.
    if (Engine::Time::time() > end) return false;
    world.Step();
  }
  return true;
}

bool UiFixture::StartFloorFromMenu(float maxSeconds) {
  if (!Press(kStartButton)) return false;
  return StepUntil(
      [] {
        Framework::GameMatch* match = Driver() ? Driver()->CurrentMatch() : nullptr;
        return match && match->IsActive();
      },
      maxSeconds);
}

Framework::FrameworkManager* UiFixture::Driver() { return Framework::FrameworkManager::Instance(); }

}  // namespace UiTest
