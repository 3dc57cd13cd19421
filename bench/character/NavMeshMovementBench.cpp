// Bots walking the navmesh with their motor: per character and fixed step, side by side on the same
// level (the static boxes of the "Office" map, read from assets/Scenes/Office.json, and the navmesh
// built from them), 50 characters each walking to one random place after another.
//
//   Crowd/Detour        one raw dtCrowd::update of 50 agents with the same settings (medium avoidance)
//   Motor/Alone         the 50 motors walking by stick input (CharacterLocomotionHandler::FixedUpdate);
//                       the physics step runs between iterations, untimed
//   Movement/Ours       the whole walk of 50 bots: each one's physics step with NavMeshAgentMovement
//                       (desired velocity to motor input, the motor's step), the crowd step of their
//                       NavMeshAgents and the movement's after-update (the agent follows the character);
//                       the physics step runs between iterations, untimed
//
// The summary gives each per step and per character, and how far the whole walk is above the raw crowd
// plus the motor alone (what the navmesh movement itself adds).
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/OfficeLevel.h"
#include "bench/support/RatioReporter.h"
#include "character/CapsuleColliderPositioner.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterLocomotionHandler.h"
#include "character/LayerManager.h"
#include "character/MovementAbilities.h"
#include "character/MovementType.h"
#include "character/NavMeshAgentMovement.h"
#include "character/NpcCharacter.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;
using namespace Controller::Character;

namespace {

constexpr int kCharacters = 50;
constexpr float kStep = 0.02f;
constexpr float kRadius = LiftBench::kCharacterRadius, kHeight = LiftBench::kCharacterHeight, kAgentSpeed = 1.0f, kAgentAcceleration = 8.0f;

struct Walker {
  CharacterLocomotionHandler* handler = nullptr;
  NavMeshAgentMovement* movement = nullptr;
};

struct Bench {
  std::vector<Vector3> starts;
  std::vector<Walker> bots;                     // with NavMeshAgentMovement
  std::vector<CharacterLocomotionHandler*> walkers;  // the motor alone
  NavigationSystem* nav = nullptr;
  NavMeshData* mesh = nullptr;
  std::mt19937 random{7};
  int step = 0;
  int arrivals = 0;
};

Bench& B() {
  static Bench bench;
  return bench;
}

// A random walkable place of the level.
Vector3 RandomPlace() {
  std::uniform_real_distribution<float> coordinate(-18.0f, 18.0f);
  for (int attempt = 0; attempt < 50; ++attempt) {
    NavMeshHit hit;
    if (NavMesh::SamplePosition(Vector3(coordinate(B().random), 0, coordinate(B().random)), hit, 1.0f, NavMesh::AllAreas))
      return hit.position;
  }
  return Vector3(0);
}

SceneObject* MakeCharacter(const Vector3& at, bool withMovement) {
  return LiftBench::MakeCharacter(at, {.navMeshMovement = withMovement}, kAgentSpeed, kAgentAcceleration);
}

bool Build() {
  std::vector<LiftBench::LevelBox> boxes;
  if (!LiftBench::ReadOfficeBoxes(boxes)) return false;
  ApplicationOptions options;
  options.seed = 3;
  Application::Initialize(options);
  Time::SetFixedDeltaTime(kStep);
  Scene* level = SceneManager::CreateScene("Office");
  SceneManager::SetActiveScene(level);
  LiftBench::PlaceBoxes(boxes);
  Physics::SyncTransforms();
  SceneObject::Create("NavMesh")->AddComponent<NavMeshSurface>();
  B().nav = NavigationSystem::Install();
  B().nav->BuildSceneNavMeshes(*level);
  for (int i = 0; i < kCharacters * 2; ++i) B().starts.push_back(RandomPlace());

  for (int i = 0; i < kCharacters; ++i) {
    SceneObject* bot = MakeCharacter(B().starts[static_cast<size_t>(i)], true);
    Walker w;
    w.handler = bot->GetComponent<CharacterLocomotionHandler>();
    w.movement = bot->GetComponent<CharacterAbilities>()->GetAbility<NavMeshAgentMovement>();
    B().bots.push_back(w);
    SceneObject* walker = MakeCharacter(B().starts[static_cast<size_t>(kCharacters + i)], false);
    walker->GetComponent<CharacterLocomotionHandler>()->SetInput(0, 1);
    B().walkers.push_back(walker->GetComponent<CharacterLocomotionHandler>());
  }
  Application::Tick(0);  // the new components start
  return !B().nav->NavMeshes().empty();
}

// The bots: a new place for each that has arrived, their physics steps, the crowd, the after-update.
void StepBots() {
  for (Walker& w : B().bots) {
    if (!w.movement->IsActive()) {
      w.movement->SetDestination(RandomPlace());
      ++B().arrivals;
    }
    w.handler->FixedUpdate();
  }
  B().nav->Step(kStep);
  for (Walker& w : B().bots) w.handler->LateUpdate();
}

void StepWalkers() {
  ++B().step;
  for (size_t i = 0; i < B().walkers.size(); ++i)
    B().walkers[i]->SetYaw(static_cast<float>(i) * 37.0f + static_cast<float>(B().step) * 0.5f);
  for (CharacterLocomotionHandler* handler : B().walkers) handler->FixedUpdate();
}

void MovementOurs(benchmark::State& state) {
  PhysicsWorld* physics = PhysicsWorld::Instance();
  B().arrivals = 0;
  for (auto _ : state) {
    StepBots();
    state.PauseTiming();
    physics->Step(kStep);
    state.ResumeTiming();
  }
  int moving = 0;
  for (const Walker& w : B().bots) {
    const Vector3 v = w.handler->Locomotion()->Velocity();
    moving += std::hypot(v.x, v.z) > 0.3f ? 1 : 0;
  }
  state.counters["walking"] = moving;
  state.counters["arrivals"] = B().arrivals;
}

void MotorAlone(benchmark::State& state) {
  PhysicsWorld* physics = PhysicsWorld::Instance();
  for (auto _ : state) {
    StepWalkers();
    state.PauseTiming();
    physics->Step(kStep);
    state.ResumeTiming();
  }
}

// A raw dtCrowd on the same dtNavMesh with the agents' settings, walking to random places too.
void CrowdDetour(benchmark::State& state) {
  dtCrowd* crowd = dtAllocCrowd();
  crowd->init(128, kRadius, B().nav->NavMeshes()[0]->navMesh());
  dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
  p.velBias = 0.5f;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 2;
  crowd->setObstacleAvoidanceParams(1, &p);
  crowd->getEditableFilter(0)->setIncludeFlags(0xff);
  dtCrowdAgentParams ap{};
  ap.radius = kRadius;
  ap.height = kHeight;
  ap.maxAcceleration = kAgentAcceleration;
  ap.maxSpeed = kAgentSpeed;
  ap.collisionQueryRange = kRadius * 12.0f;
  ap.pathOptimizationRange = kRadius * 30.0f;
  ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
  ap.obstacleAvoidanceType = 1;
  const dtNavMeshQuery* q = crowd->getNavMeshQuery();
  std::vector<int> ids(kCharacters);
  std::vector<Vector3> targets(kCharacters);
  auto request = [&](int i) {
    const Vector3 to = RandomPlace();
    dtPolyRef ref;
    float nearest[3];
    q->findNearestPoly(&to.x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref, nearest);
    crowd->requestMoveTarget(ids[static_cast<size_t>(i)], ref, nearest);
    targets[static_cast<size_t>(i)] = Vector3(nearest[0], nearest[1], nearest[2]);
  };
  for (int i = 0; i < kCharacters; ++i) {
    ids[static_cast<size_t>(i)] = crowd->addAgent(&B().starts[static_cast<size_t>(i)].x, &ap);
    request(i);
  }
  auto step = [&] {
    for (int i = 0; i < kCharacters; ++i) {
      const float* at = crowd->getAgent(ids[static_cast<size_t>(i)])->npos;
      if (std::hypot(at[0] - targets[static_cast<size_t>(i)].x, at[2] - targets[static_cast<size_t>(i)].z) < 0.3f) request(i);
    }
    crowd->update(kStep, nullptr);
  };
  for (int i = 0; i < 120; ++i) step();
  for (auto _ : state) step();
  dtFreeCrowd(crowd);
}

class ComparingReporter : public LiftBench::FastestRunReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double n = kCharacters;
    std::printf("\n%d characters walking on the Office map (fastest of the repetitions), per fixed step:\n", kCharacters);
    std::printf("%-16s %12s %12s\n", "", "per step", "per char");
    for (const char* what : {"Crowd/Detour", "Motor/Alone", "Movement/Ours"}) {
      auto t = m_Times.find(what);
      if (t != m_Times.end()) std::printf("%-16s %9.1f us %9.2f us\n", what, t->second, t->second / n);
    }
    auto crowd = m_Times.find("Crowd/Detour"), motor = m_Times.find("Motor/Alone"), ours = m_Times.find("Movement/Ours");
    if (crowd != m_Times.end() && motor != m_Times.end() && ours != m_Times.end())
      std::printf("the whole walk is %.2fx the raw crowd plus the motor alone (%.2f us a character added)\n",
                  ours->second / (crowd->second + motor->second), (ours->second - crowd->second - motor->second) / n);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!Build()) return 1;
  for (int i = 0; i < 100; ++i) {  // everyone on its way
    StepBots();
    StepWalkers();
    PhysicsWorld::Instance()->Step(kStep);
  }
  auto reg = [](const char* name, void (*fn)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, fn)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->MinTime(0.3)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
  };
  reg("Crowd/Detour", CrowdDetour);
  reg("Motor/Alone", MotorAlone);
  reg("Movement/Ours", MovementOurs);
  ComparingReporter reporter;
  const int result = LiftBench::RunInterleaved(argc, argv, reporter);
  Application::Shutdown();
  return result;
}
