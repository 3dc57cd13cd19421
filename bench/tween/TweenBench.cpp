// The tween manager's per-frame cost beside bare tweeny curves seeked by hand (the floor it adds its
// pool, targets and setters to), and its allocations: none while tweens merely run.
// The program prints the ratios after the table.
#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <tweeny/tweeny.h>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

// Counts every allocation of the program (replacing the global operator new), so runs can report theirs.
namespace {
std::atomic<uint64_t> g_Allocations{0};
}
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  ++g_Allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Engine::Tween;
using Engine::TweenManager;

void BM_ManagerUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TweenManager::Clear();
  TweenManager::Reserve(n);
  std::vector<float> values(static_cast<size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e6f).SetEase(Engine::Ease::OutQuad);
  }
  TweenManager::Update(0);  // every tween starts (reads its start value, builds its curve)
  const uint64_t before = g_Allocations.load();
  for (auto _ : state) {
    TweenManager::Update(1 / 60.0f);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["allocs/frame"] =
      static_cast<double>(g_Allocations.load() - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * n);
  TweenManager::Clear();
}
BENCHMARK(BM_ManagerUpdate)->Arg(100)->Arg(1000);

void BM_BareTweenySeek(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<tweeny::tween<float>> curves;
  for (int i = 0; i < n; ++i) curves.push_back(tweeny::from(0.0f).to(1.0f).during(50000).via(tweeny::easing::quadraticOut));
  std::vector<float> values(static_cast<size_t>(n), 0.0f);
  float progress = 0;
  for (auto _ : state) {
    progress += 1e-7f;
    for (size_t i = 0; i < curves.size(); ++i) values[i] = curves[i].seek(progress, true);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareTweenySeek)->Arg(100)->Arg(1000);

// Starting and finishing tweens: what a burst of UI animations costs, and what it allocates (the
// callables and tweeny's point list; the pool slot is reused).
void BM_CreateRunComplete(benchmark::State& state) {
  TweenManager::Clear();
  TweenManager::Reserve(100);
  float v = 0;
  const uint64_t before = g_Allocations.load();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.01f);
    TweenManager::Update(0);
    TweenManager::Update(0.02f);
  }
  state.counters["allocs/tween"] =
      static_cast<double>(g_Allocations.load() - before) / static_cast<double>(state.iterations() * 100);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateRunComplete);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  LiftBench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* n : {"100", "1000"})
    reporter.PrintRatio(std::string("BM_ManagerUpdate/") + n, std::string("BM_BareTweenySeek/") + n);
  benchmark::Shutdown();
  return 0;
}
