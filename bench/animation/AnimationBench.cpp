// The animation system's frame (AnimationSystem::Step at 1/60 s) over a floor's characters: the real
// character controller, clips and rig from assets/, eleven characters (the player, the bots and the
// enemies of a floor), each with the twenty mesh parts the character templates hang on the bones (plain
// objects here: posing pays for their invalidation as in the game). Budget: 20 µs per animator per
// frame; every case reports its time per animator beside the budget and the ratio (budget_ratio < 1:
// within budget). Cases:
//   - Locomotion: every character in the walk/run blend at its own steady speed and direction;
//   - Steering: the same, with "Forward" and "Horizontal" changing every frame, as the motor's smoothed
//     input does while a character turns or speeds up (the blend weights are worked out every frame);
//   - Standing: every character idle (parameters at rest);
//   - CrossFading: every character entering and leaving the jump every half second (two states
//     blending a third of the time);
//   - Culled: the same locomotion with CullUpdateTransforms and nothing rendered (a headless run): the
//     states, events and root motion go on, the bones are not written;
//   - NoRig: the same locomotion without an avatar: the state machine alone, to show what posing costs.
// After the runs it prints each case against NoRig, and Locomotion against Culled.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"

namespace {

using namespace Engine;

constexpr int kCharacters = 11;
constexpr double kBudgetMicroseconds = 20.0;
constexpr float kFrame = 1.0f / 60.0f;

// The mesh parts of the character templates, by the bone they hang on.
constexpr std::pair<const char*, int> kParts[] = {
    {"Head", 5},         {"Neck", 1},          {"Spine", 1},         {"Hips", 1},
    {"LeftHand", 1},     {"LeftLowerArm", 1},  {"LeftUpperArm", 1},  {"RightHand", 1},
    {"RightLowerArm", 1}, {"RightUpperArm", 1}, {"LeftFoot", 1},      {"LeftLowerLeg", 1},
    {"LeftUpperLeg", 1}, {"RightFoot", 1},     {"RightLowerLeg", 1}, {"RightUpperLeg", 1}};

struct World {
  std::vector<Animator*> animators;

  World(bool rig, float forwardBase, AnimatorCullingMode culling = AnimatorCullingMode::AlwaysAnimate) {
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
      if (rig && skin) {
        skin->Instantiate(o->transform());
        for (const auto& [bone, count] : kParts)
          if (Transform* b = FindDeep(o->transform(), bone))
            for (int k = 0; k < count; ++k) SceneObject::Create(std::string(bone) + "Part" + std::to_string(k), b);
      }
      auto* a = o->AddComponent<Animator>();
      a->SetApplyRootMotion(false);
      a->SetCullingMode(culling);
      if (rig) a->SetAvatar(avatar);
      a->SetRuntimeAnimatorController(controller);
      a->SetFloat("Forward", forwardBase > 0 ? forwardBase + 0.1f * static_cast<float>(i) : 0.0f);
      a->SetFloat("Horizontal", forwardBase > 0 ? static_cast<float>(i % 3 - 1) * 0.3f : 0.0f);
      animators.push_back(a);
    }
  }
  ~World() {
    Application::Shutdown();
    SceneManager::UnloadAll();
    AnimationAssets::Clear();
    Resources::Clear();
  }

  static Transform* FindDeep(Transform* t, std::string_view name) {
    if (t->name() == name) return t;
    for (Transform* c : t->children())
      if (Transform* f = FindDeep(c, name)) return f;
    return nullptr;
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
  World world(true, 0.2f);
  Frames(state, world, [](int) {});
}

void BM_Steering(benchmark::State& state) {
  World world(true, 0.2f);
  Frames(state, world, [&](int frame) {
    const float phase = static_cast<float>(frame) * kFrame;
    for (size_t i = 0; i < world.animators.size(); ++i) {
      const float k = static_cast<float>(i);
      world.animators[i]->SetFloat("Forward", 0.6f + 0.4f * std::sin(phase + k));
      world.animators[i]->SetFloat("Horizontal", 0.5f * std::cos(0.7f * phase + k));
    }
  });
}

void BM_Standing(benchmark::State& state) {
  World world(true, 0);
  Frames(state, world, [](int) {});
}

void BM_CrossFading(benchmark::State& state) {
  World world(true, 0.2f);
  Frames(state, world, [&](int frame) {
    if (frame % 30 != 0) return;
    const bool jump = (frame / 30) % 2 == 0;
    for (Animator* a : world.animators) {
      if (jump) a->SetTrigger("AbilityChange");
      a->SetInteger("AbilityIndex", jump ? 1 : -1);
    }
  });
}

void BM_Culled(benchmark::State& state) {
  World world(true, 0.2f, AnimatorCullingMode::CullUpdateTransforms);
  Frames(state, world, [](int) {});
}

void BM_NoRig(benchmark::State& state) {
  World world(false, 0.2f);
  Frames(state, world, [](int) {});
}

BENCHMARK(BM_Locomotion);
BENCHMARK(BM_Steering);
BENCHMARK(BM_Standing);
BENCHMARK(BM_CrossFading);
BENCHMARK(BM_Culled);
BENCHMARK(BM_NoRig);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  LiftBench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* c : {"BM_Locomotion", "BM_Steering", "BM_Standing", "BM_CrossFading"})
    reporter.PrintRatio(c, "BM_NoRig");
  reporter.PrintRatio("BM_Locomotion", "BM_Culled");
  benchmark::Shutdown();
  return 0;
}
