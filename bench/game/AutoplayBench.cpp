// How fast headless floors play: simulated game seconds per wall-clock second, for the floors alone and
// for a whole process (boot, menu, floors played by the autopilot, finish windows, report). Goal: 1,000.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/AssetsCopy.h"
#include "tests/support/RunProgram.h"

namespace {
namespace fs = std::filesystem;

// Who is on the floor besides the player: the five bots working machines (walking to them, working,
// running from enemies) without the enemies, or the floor as shipped, with the two authored enemies
// patrolling and chasing too.
enum class Crowd { WorkingBots = 0, AsShipped = 1 };
const char* CrowdName(Crowd crowd) {
  switch (crowd) {
    case Crowd::WorkingBots: return "5 working bots, no enemies";
    case Crowd::AsShipped: return "as shipped: 5 working bots, 2 enemies";
  }
  return "";
}

// The assets a crowd plays with: the game's own, or a copy without enemies (made once).
std::string AssetsFor(Crowd crowd) {
  if (crowd != Crowd::WorkingBots) return "";
  static const fs::path copy = fs::temp_directory_path() / ("lift-bench-assets-" + std::to_string(getpid()));
  static const bool made = Lift::Testing::CopyAssetsWith(LIFT_ASSETS_DIR, copy, {.enemyCount = 0});
  return made ? copy.string() : "";
}

// Runs one autoplay process; returns the game seconds it simulated (0 on failure): its floors and what
// lies between them (menu, loads, finish windows).
double RunFloors(int floors, uint32_t seed, Crowd crowd = Crowd::AsShipped) {
  fs::path dir = fs::temp_directory_path() / ("lift-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string report = (dir / "report.json").string();
  std::vector<std::string> args = {LIFT_EXECUTABLE, "-batchmode",          "-nographics", "--autoplay",
                                   "--floors",      std::to_string(floors), "--seed",      std::to_string(seed),
                                   "--data-dir",    (dir / "data").string(), "--report",   report};
  if (const std::string assets = AssetsFor(crowd); !assets.empty()) args.insert(args.end(), {"--assets", assets});
  double seconds = 0;
  if (Lift::Testing::RunProgram(std::move(args)) >= 0) {
    std::ifstream in(report);
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object()) seconds = j.value("game_seconds_total", 0.0);
  }
  fs::remove_all(dir);
  return seconds;
}

// Runs one process and adds its wall-clock and game seconds to the totals.
void Measure(int floors, double& wall, double& simulated, Crowd crowd = Crowd::AsShipped) {
  auto start = std::chrono::steady_clock::now();
  simulated += RunFloors(floors, 1, crowd);
  wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Mean over all iterations, and the best single iteration: on a shared machine other work only ever
// slows a run down, so the fastest run is the closest to what the game itself costs.
// The goal (1,000x) is a floor's: the whole-process figure, boot included, is reported without one.
void Report(benchmark::State& state, double simulated, double wall, double best, bool hasGoal,
            const std::string& crowd = "") {
  double ratio = wall > 0 ? simulated / wall : 0;
  state.counters["game_s"] = benchmark::Counter(simulated / static_cast<double>(state.iterations()));
  state.counters["game_s_per_wall_s"] = ratio;
  state.counters["best_game_s_per_wall_s"] = best;
  if (!hasGoal) {
    state.SetLabel("boot and shutdown included");
    return;
  }
  state.counters["goal"] = 1000;
  const std::string verdict =
      ratio >= 1000 ? "meets the 1000x goal" : best >= 1000 ? "best run meets the 1000x goal" : "below the 1000x goal";
  state.SetLabel(crowd.empty() ? verdict : crowd + "; " + verdict);
}

// The whole process: boot, menu, the floors, finish windows, report, shutdown.
void BM_AutoplayProcess(benchmark::State& state) {
  const int floors = static_cast<int>(state.range(0));
  double simulated = 0, wall = 0, best = 0;
  for (auto _ : state) {
    double w = 0, g = 0;
    Measure(floors, w, g);
    wall += w;
    simulated += g;
    if (w > 0) best = std::max(best, g / w);
  }
  Report(state, simulated, wall, best, false);
}
BENCHMARK(BM_AutoplayProcess)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floors alone: a run of 1 + N floors minus a run of one floor, so boot and shutdown cancel out and
// what is left is N floors with their loads, play and finish windows; once per crowd on the floor.
void BM_AutoplayFloors(benchmark::State& state) {
  const int floors = static_cast<int>(state.range(0));
  const Crowd crowd = static_cast<Crowd>(state.range(1));
  double simulated = 0, wall = 0, best = 0;
  for (auto _ : state) {
    double longWall = 0, longGame = 0, shortWall = 0, shortGame = 0;
    Measure(1 + floors, longWall, longGame, crowd);
    Measure(1, shortWall, shortGame, crowd);
    wall += longWall - shortWall;
    simulated += longGame - shortGame;
    if (longWall > shortWall) best = std::max(best, (longGame - shortGame) / (longWall - shortWall));
  }
  Report(state, simulated, wall, best, true, CrowdName(crowd));
}
BENCHMARK(BM_AutoplayFloors)
    ->Args({10, static_cast<int>(Crowd::WorkingBots)})
    ->Args({10, static_cast<int>(Crowd::AsShipped)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
