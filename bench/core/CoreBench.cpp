// One frame of the main loop (Application::Tick at 1/60 s) over a scene of 1,000 objects, each with one
// updating component. The frame budget for this loop alone is 50 µs; every case reports its time per
// frame beside that budget and the ratio (budget_ratio < 1 means within budget).
//   - Counter: Update adds to a member (the frame loop's own cost);
//   - Mover: Update moves its transform (adds the transform's invalidation);
//   - WithPassive: the counters plus three passive components per object (no per-frame hooks), which
//     the loop must not visit;
//   - WithCoroutines: the counters plus one coroutine per object waiting for the next frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {

using namespace Engine;

constexpr int kObjects = 1000;
constexpr double kBudgetMicroseconds = 50.0;

class Counter : public Component {
 public:
  void Update() override { ++m_Frames; }
  int m_Frames = 0;
};

class Mover : public Component {
 public:
  void Update() override { transform()->SetLocalPosition(transform()->localPosition() + Vector3(0.01f, 0, 0)); }
};

class Passive : public Component {
 public:
  void Awake() override { ++m_Awakes; }
  int m_Awakes = 0;
};

class Ticker : public Component {
 public:
  Coroutine Loop() {
    for (;;) {
      ++m_Steps;
      co_await WaitForNextFrame();
    }
  }
  void Start() override { StartCoroutine(Loop()); }
  int m_Steps = 0;
};

struct World {
  World() {
    Application::Initialize(ApplicationOptions{});
    SceneManager::CreateScene("Bench");
  }
  ~World() {
    Application::Shutdown();
    SceneManager::UnloadAll();
  }
};

template <typename Build>
void RunFrames(benchmark::State& state, Build&& build) {
  World world;
  for (int i = 0; i < kObjects; ++i) build(SceneObject::Create("Object " + std::to_string(i)));
  Application::Tick(1.0f / 60.0f);  // Awake, OnEnable and Start run once, outside the measured frames
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) Application::Tick(1.0f / 60.0f);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const double perFrame = seconds * 1e6 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["us_per_frame"] = perFrame;
  state.counters["budget_us"] = kBudgetMicroseconds;
  state.counters["budget_ratio"] = perFrame / kBudgetMicroseconds;
}

void BM_Tick_Counter(benchmark::State& state) {
  RunFrames(state, [](SceneObject* o) { o->AddComponent<Counter>(); });
}
BENCHMARK(BM_Tick_Counter)->Unit(benchmark::kMicrosecond);

void BM_Tick_Mover(benchmark::State& state) {
  RunFrames(state, [](SceneObject* o) { o->AddComponent<Mover>(); });
}
BENCHMARK(BM_Tick_Mover)->Unit(benchmark::kMicrosecond);

void BM_Tick_WithPassive(benchmark::State& state) {
  RunFrames(state, [](SceneObject* o) {
    o->AddComponent<Counter>();
    for (int k = 0; k < 3; ++k) o->AddComponent<Passive>();
  });
}
BENCHMARK(BM_Tick_WithPassive)->Unit(benchmark::kMicrosecond);

void BM_Tick_WithCoroutines(benchmark::State& state) {
  RunFrames(state, [](SceneObject* o) {
    o->AddComponent<Counter>();
    o->AddComponent<Ticker>();
  });
}
BENCHMARK(BM_Tick_WithCoroutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
