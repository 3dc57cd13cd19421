// The animation system's frame (AnimationSystem::Step at 1/60 s) over the game's characters: the real
// character controller, clips and rig from assets/, twelve characters (a full floor: the player, five
// bots and the enemies, with room to spare). Budget: 20 µs per animator per frame; every case reports
// its time per animator beside the budget and the ratio (budget_ratio < 1: within budget).
//   - Locomotion: every character in the walk/run blend at its own speed and direction (2-3 clips);
//   - CrossFading: every character entering and leaving the jump every half second (two states
//     blending a third of the time);
//   - NoRig: the same locomotion without an avatar: the state machine alone, to show what posing
//     the 21 bones costs (the ratio to Locomotion).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/AssetIO.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"

namespace {

using namespace Engine;

constexpr int kCharacters = 12;
constexpr double kBudgetMicroseconds = 20.0;
constexpr float kFrame = 1.0f / 60.0f;

struct World {
  std::vector<Animator*> animators;

  explicit World(bool rig) {
    ApplicationOptions options;
    Application::Initialize(options);
    SceneManager::CreateScene("Bench");
    if (const char* assets = std::getenv("LIFT_ASSETS")) AssetIO::SetRoot(assets);
    InitializeData();
    RegisterAnimationTypes();
    auto controller = AnimationAssets::Load<AnimatorController>("Controllers/Character");
    auto avatar = AnimationAssets::Load<Avatar>("Avatars/Humanoid");
    auto skin = Resources::Load<Template>("Templates/Rigs/Humanoid");
    for (int i = 0; i < kCharacters; ++i) {
      SceneObject* o = SceneObject::Create("Character" + std::to_string(i));
      if (rig && skin) skin->Instantiate(o->transform());
      auto* a = o->AddComponent<Animator>();
      a->SetApplyRootMotion(false);
      if (rig) a->SetAvatar(avatar);
      a->SetRuntimeAnimatorController(controller);
      a->SetFloat("Forward", 0.2f + 0.1f * static_cast<float>(i));
      a->SetFloat("Horizontal", static_cast<float>(i % 3 - 1) * 0.3f);
      animators.push_back(a);
    }
  }
  ~World() {
    Application::Shutdown();
    SceneManager::UnloadAll();
    AnimationAssets::Clear();
    Resources::Clear();
  }
};

void Report(benchmark::State& state, double seconds, int frames) {
  const double perAnimator = seconds * 1e6 / frames / kCharacters;
  state.counters["us_per_animator"] = perAnimator;
  state.counters["budget_us"] = kBudgetMicroseconds;
  state.counters["budget_ratio"] = perAnimator / kBudgetMicroseconds;
}

template <typename F> void Frames(benchmark::State& state, World& world, F&& beforeFrame) {
  auto* system = AnimationSystem::Instance();
  for (int i = 0; i < 30; ++i) system->Step(kFrame);  // settle into the blend
  int frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    beforeFrame(frames);
    auto start = std::chrono::steady_clock::now();
    system->Step(kFrame);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  Report(state, seconds, frames);
  benchmark::DoNotOptimize(world.animators.front()->deltaPosition());
}

void BM_Locomotion(benchmark::State& state) {
  World world(true);
  Frames(state, world, [](int) {});
}

void BM_CrossFading(benchmark::State& state) {
  World world(true);
  Frames(state, world, [&](int frame) {
    if (frame % 30 != 0) return;
    const bool jump = (frame / 30) % 2 == 0;
    for (Animator* a : world.animators) {
      if (jump) a->SetTrigger("AbilityChange");
      a->SetInteger("AbilityIndex", jump ? 1 : -1);
    }
  });
}

void BM_NoRig(benchmark::State& state) {
  World world(false);
  Frames(state, world, [](int) {});
}

BENCHMARK(BM_Locomotion);
BENCHMARK(BM_CrossFading);
BENCHMARK(BM_NoRig);

}  // namespace

BENCHMARK_MAIN();
