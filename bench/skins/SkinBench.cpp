// The costs of skins, on the game's own start scene and catalogue:
//
//   SkinSwap            one CharacterSkinHandler::SetSkin on the player's character in the menu scene:
//                       a catalogue skin made from its template, the avatar handed to the character's
//                       animator and the animator rebound, the old body destroyed (the end-of-frame
//                       destroy runs untimed between iterations).
//   ShopOpen/NoCache    the shop's first open in a run with no icons anywhere: the page's refresh with
//                       all the catalogue's icons rendered offscreen and read back, the list built
//                       and the preview model made (window only).
//   ShopOpen/DiskCache  the same with the icons in the data folder's cache (a later run's first open).
//   ShopOpen/Memory     the same with the icons already in memory (a second open in the same run).
//   ShopOpen/DiskCacheAndFrame  DiskCache plus the first frame drawn with the shop on screen.
// The first three time the open itself (SetPage); the frame after it runs untimed.
//
// The shop cases need a window: run under a display (xvfb-run -a bench/skins/lift_skin_bench); without
// one they are skipped. The budget for an open is one frame, 16 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "bench/support/RatioReporter.h"
#include "character/CharacterSkinHandler.h"
#include "character/SkinData.h"
#include "character/SkinManager.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/AssetIO.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/render/Window.h"
#include "ui/UIManager.h"
#include "ui/shop/SkinIconRenderer.h"
#include "ui/shop/UIShopWindow.h"

namespace {

namespace fs = std::filesystem;
using Framework::Skins::SkinManager;
using Framework::UI::Shop::SkinIconRenderer;
using Framework::UI::Shop::UIShopWindow;

struct Run {
  std::unique_ptr<Lift::Game> game;
  fs::path data;
};

Run& TheGame() {
  static Run run = [] {
    Run r;
    r.data = fs::temp_directory_path() / ("lift-skin-bench-" + std::to_string(getpid()));
    fs::remove_all(r.data);
    Lift::CommandLine options;
    options.dataDir = r.data.string();
    options.seed = 1;
    options.adFailureRate = 1;  // no launch ad over the menu
    if (!std::getenv("DISPLAY")) options.headless = true;
    Engine::AssetIO::SetRoot(LIFT_ASSETS_DIR);
    r.game = std::make_unique<Lift::Game>(options);
    if (!r.game->Boot()) std::fprintf(stderr, "the game did not boot\n");
    for (int i = 0; i < 5; ++i) Engine::Application::Tick(1.0f / 60);
    return r;
  }();
  return run;
}

void SkinSwap(benchmark::State& state) {
  TheGame();
  auto player = Engine::Resources::Load<Engine::Template>("Templates/Characters/Player");
  Engine::SceneObject* character = player ? player->Instantiate() : nullptr;
  auto* handler = character ? character->GetComponent<Controller::Character::CharacterSkinHandler>() : nullptr;
  if (!handler) {
    state.SkipWithError("the player template has no CharacterSkinHandler");
    return;
  }
  Engine::Application::Tick(1.0f / 60);
  SkinManager* skins = SkinManager::Instance();
  for (auto _ : state) {
    handler->SetSkin(skins->GetPlayerSkin(""));
    state.PauseTiming();
    Engine::Application::Tick(1.0f / 60);  // the replaced body goes at the end of the frame
    state.ResumeTiming();
  }
  Engine::DestroyImmediate(character);
}

enum class Icons { None, Disk, Memory };

void ShopOpen(benchmark::State& state, Icons icons, bool withFrame) {
  Run& run = TheGame();
  if (!Engine::Window::current()) {
    state.SkipWithError("no window (run under a display): the icons cannot be rendered");
    return;
  }
  UIShopWindow* shop = Framework::UI::UIManager::Instance()->ShopWindow();
  if (!shop) {
    state.SkipWithError("the start scene has no shop window");
    return;
  }
  const auto& catalogue = SkinManager::Instance()->Skins();
  // Icons on disk for the cached case: one open that writes them.
  SkinIconRenderer::SetDiskCacheEnabled(true);
  for (const auto& s : catalogue) s->SetIcon(std::shared_ptr<Engine::Sprite>());
  SkinIconRenderer::EnsureIcons(catalogue);
  SkinIconRenderer::SetDiskCacheEnabled(icons != Icons::None);
  for (auto _ : state) {
    state.PauseTiming();
    shop->Hide(false);
    if (icons != Icons::Memory)
      for (const auto& s : catalogue) s->SetIcon(std::shared_ptr<Engine::Sprite>());
    Engine::Application::Tick(1.0f / 60);
    state.ResumeTiming();
    shop->SetPage(Framework::UI::Shop::ShopPage::PlayerCharacters);
    if (!withFrame) state.PauseTiming();
    Engine::Application::Tick(1.0f / 60);  // the first frame with the shop drawn
    if (!withFrame) state.ResumeTiming();
  }
  shop->Hide(false);
  SkinIconRenderer::SetDiskCacheEnabled(true);
  state.counters["skins"] = static_cast<double>(catalogue.size());
  (void)run;
}

}  // namespace

BENCHMARK(SkinSwap)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ShopOpen, NoCache, Icons::None, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(ShopOpen, DiskCache, Icons::Disk, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(ShopOpen, Memory, Icons::Memory, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(ShopOpen, DiskCacheAndFrame, Icons::Disk, true)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  LiftBench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // (The ratio line says "ns"; the times above are in milliseconds.)
  reporter.PrintRatio("ShopOpen/NoCache/iterations:10", "ShopOpen/DiskCache/iterations:10");
  reporter.PrintRatio("ShopOpen/DiskCache/iterations:10", "ShopOpen/Memory/iterations:10");
  std::printf("Budget for the shop's first open: 16 ms (one frame at 60 Hz); a frame on a software renderer\n"
              "(llvmpipe under Xvfb) is itself most of DiskCacheAndFrame.\n");
  auto& run = TheGame();
  run.game->Shutdown();
  fs::remove_all(run.data);
  benchmark::Shutdown();
  return 0;
}
