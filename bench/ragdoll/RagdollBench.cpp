// What a knocked-down character costs: the game's Bot template (its rig, the eleven-body ragdoll,
// motor and abilities) on a floor, one whole headless frame of one fixed step (0.02 s) per iteration:
// the abilities and motor, the physics step, the write-back of the bones, the animation and the rest.
//
// Eight characters in one world (the engine's statics are made once a process):
//   Standing/0   all eight standing (bone bodies kinematic, colliders off): the baseline.
//   Falling/N    N of them in the first second after a push (bodies awake, contacts changing).
//   Lying/N      N of them lying still after six seconds on the floor (settled bodies sleep).
// Frame_* time the whole frame, Physics_* the physics step alone. The summary gives each case against
// the standing baseline; what N ragdolls cost a step is the difference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/TypeRegistration.h"
#include "bench/support/RatioReporter.h"
#include "character/BaseCharacter.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/PushableCharacter.h"
#include "character/Ragdoll.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "toolkit/EventHandler.h"

namespace {

using namespace Engine;
using Controller::Character::BaseCharacter;
using Controller::Character::CharacterAbilities;
using Controller::Character::PushableCharacter;
using Controller::Character::Ragdoll;

constexpr float kStep = 0.02f;
enum class Pose { Standing, Falling, Lying };

struct World {
  std::vector<SceneObject*> characters;
  std::vector<Vector3> starts;

  explicit World(int count) {
    ApplicationOptions options;
    options.virtualFrameStep = kStep;
    Application::Initialize(options);
    Time::SetFixedDeltaTime(kStep);
    SceneManager::CreateScene("Bench");
    AssetIO::SetRoot(LIFT_ASSETS_DIR);
    Lift::RegisterAllTypes();
    SceneObject* floor = SceneObject::Create("Floor");
    floor->transform()->SetPosition({0, -5, 0});
    floor->AddComponent<BoxCollider>()->m_Size = Vector3(60, 10, 60);
    auto bot = Resources::Load<Template>("Templates/Characters/Bot");
    for (int i = 0; i < count && bot; ++i) {
      const Vector3 start(static_cast<float>(i % 4) * 4.0f - 6.0f, 0, static_cast<float>(i / 4) * 4.0f);
      SceneObject* c = bot->Instantiate(start, Quaternion(1, 0, 0, 0));
      if (auto* pushable = Abilities(c)->GetAbility<PushableCharacter>()) pushable->m_RagdollStopDelay = 1e6f;  // stays down
      characters.push_back(c);
      starts.push_back(start);
    }
    Frames(25);  // started and standing
  }
  ~World() {
    Application::Shutdown();
    SceneManager::UnloadAll();
    Resources::Clear();
    Toolkit::EventHandler::Clear();
  }

  static CharacterAbilities* Abilities(SceneObject* c) { return c->GetComponent<CharacterAbilities>(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Application::Tick(kStep);
  }

  void KnockDown(int down) {
    for (int i = 0; i < down && i < static_cast<int>(characters.size()); ++i)
      Toolkit::EventHandler::Execute<BaseCharacter*, Vector3>(characters[static_cast<size_t>(i)], Toolkit::CharacterEvents::OnCharacterPush, nullptr,
                                                             4000.0f * (Vec3::up + Vec3::forward));
  }
  void StandUp() {
    for (size_t i = 0; i < characters.size(); ++i) {
      CharacterAbilities* abilities = Abilities(characters[i]);
      if (!abilities->GetAbility<Ragdoll>()->IsActive()) continue;
      abilities->TryStopAbility(abilities->GetAbility<Ragdoll>(), true);
      characters[i]->GetComponent<Controller::Character::CharacterLocomotion>()->Teleport(starts[i]);
    }
    Frames(2);
  }
  int Down() const {
    int n = 0;
    for (SceneObject* c : characters) n += Abilities(c)->GetAbility<Ragdoll>()->IsActive() ? 1 : 0;
    return n;
  }
  int Sleeping() const {
    int n = 0;
    for (SceneObject* c : characters)
      for (const auto& body : Abilities(c)->GetAbility<Ragdoll>()->Rigidbodies()) n += body->IsSleeping() ? 1 : 0;
    return n;
  }
};

World* g_World = nullptr;  // one world for every case: the engine's statics are made once a process

/// Knocks down the first `down` characters (all others stand), lets them lie `settle` steps, then times
/// one fixed step per iteration: the whole headless frame, or the physics step alone. Falling cases
/// stand the fallen up and knock them down again every 50 steps (untimed), so they stay in the first
/// second of the fall.
void Run(benchmark::State& state, Pose pose, bool physicsOnly) {
  World& world = *g_World;
  const int down = pose == Pose::Standing ? 0 : static_cast<int>(state.range(0));
  world.StandUp();
  world.KnockDown(down);
  if (pose == Pose::Lying) World::Frames(300);  // six seconds on the floor: settled and asleep
  PhysicsWorld* physics = PhysicsWorld::Instance();
  int sinceFall = 0;
  for (auto _ : state) {
    if (pose == Pose::Falling && sinceFall == 50) {
      state.PauseTiming();
      world.StandUp();
      world.KnockDown(down);
      sinceFall = 0;
      state.ResumeTiming();
    }
    if (physicsOnly) physics->Step(kStep);
    else Application::Tick(kStep);
    ++sinceFall;
  }
  state.counters["down"] = world.Down();
  state.counters["bodies_asleep"] = world.Sleeping();
  world.StandUp();
}

void BM_Frame_Standing(benchmark::State& state) { Run(state, Pose::Standing, false); }
void BM_Frame_Falling(benchmark::State& state) { Run(state, Pose::Falling, false); }
void BM_Frame_Lying(benchmark::State& state) { Run(state, Pose::Lying, false); }
void BM_Physics_Standing(benchmark::State& state) { Run(state, Pose::Standing, true); }
void BM_Physics_Falling(benchmark::State& state) { Run(state, Pose::Falling, true); }
void BM_Physics_Lying(benchmark::State& state) { Run(state, Pose::Lying, true); }

BENCHMARK(BM_Frame_Standing)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Falling)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Lying)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Physics_Standing)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Physics_Falling)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Physics_Lying)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  World world(8);
  g_World = &world;
  LiftBench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // What the ragdolls add to a fixed step of eight characters, per ragdoll.
  std::printf("\nEight characters, some of them down; one fixed step, microseconds (ratio against all standing):\n");
  for (const char* part : {"Frame", "Physics"})
    for (const char* pose : {"Falling", "Lying"})
      for (int n : {1, 8})
        reporter.PrintRatio(std::string("BM_") + part + "_" + pose + "/" + std::to_string(n),
                            std::string("BM_") + part + "_Standing/0");
  g_World = nullptr;
  benchmark::Shutdown();
  return 0;
}
