// How long each floor map takes to load headless, as the game loads it: the scene read and built with
// the game's types, its map data current (so its machines are placed), its navmesh taken from the
// shipped bake (the benchmark fails a map whose bake is not used), its machines carved in. Goal: under
// 150 ms a map.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/TypeRegistration.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetIO.h"
#include "engine/data/Resources.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "framework/MapData.h"
#include "framework/MapManager.h"

namespace {

void LoadMap(benchmark::State& state, const std::string& map) {
  Engine::AssetIO::SetRoot(LIFT_ASSETS_DIR);
  Engine::ApplicationOptions options;
  options.seed = 1;
  Engine::Application::Initialize(options);
  Lift::RegisterAllTypes();
  Engine::RegisterPhysicsTypes();
  Engine::RegisterNavigationTypes();
  Engine::NavigationSystem::Install();
  auto data = Engine::Resources::Load<Framework::Maps::MapData>("Maps/" + map);
  Framework::Maps::MapManager::ResetStatics();
  auto* manager = Framework::Maps::MapManager::Instance();
  if (!data || !manager) {
    state.SkipWithError(data ? "no map manager" : "no map data");
    return;
  }
  manager->SetMap(data);
  for (auto _ : state) {
    Engine::LogCapture log;
    Engine::Scene* scene = Engine::SceneManager::LoadScene(data->SceneName());
    benchmark::DoNotOptimize(scene);
    state.PauseTiming();
    if (!scene || log.Count(Engine::LogLevel::Error) > 0 || log.Contains(Engine::LogLevel::Warning, "navbake")) {
      state.SkipWithError("the map did not load cleanly from its bake");
      break;
    }
    Engine::SceneManager::UnloadSceneAsync(scene);  // the unload is not timed
    Engine::SceneManager::UpdateOperations();
    state.ResumeTiming();
  }
  Engine::Application::Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
  for (const char* map : {"Office", "Warehouse", "Laboratory", "Rooftop"})
    benchmark::RegisterBenchmark((std::string("LoadMap/") + map).c_str(), LoadMap, std::string(map))
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
