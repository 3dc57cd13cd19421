// The character motor against Bullet's own kinematic character controller (btKinematicCharacterController
// over a btPairCachingGhostObject), side by side on the same geometry: the static boxes of the
// "Office" map (floor with its hole, walls, pillars, desks, partitions, steps, ramp, ledge, lift) read
// from assets/Scenes/Office.json, with 200 characters walking on it at the same places, headings
// and speed.
//
//   Motors/Ours      CharacterLocomotionHandler::FixedUpdate of every character (Move, ability update,
//                    motor step with its casts); the physics world's step runs between iterations,
//                    untimed.
//   Motors/Bullet    btKinematicCharacterController::updateAction of every controller (its sweeps and
//                    penetration recovery); the broadphase runs between iterations, untimed.
//   FixedStep/Ours   all the motors plus the engine's physics step: one whole fixed step of the game.
//   FixedStep/Bullet every controller's walk direction, then btDiscreteDynamicsWorld::stepSimulation
//                    (its actions and collision detection).
//
// The summary gives each side per character and per fixed step, the ratio (goal: ours at most
// Bullet's), and the 200-character fixed step against its 4 ms budget (20 µs a character).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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
#include "character/NpcCharacter.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;
using namespace Controller::Character;

namespace {

constexpr int kCharacters = 200;
constexpr float kStep = 0.02f;
constexpr float kSpeed = 0.18f / 0.27f;  // the motor's settled walking speed with the default tuning
constexpr float kRadius = LiftBench::kCharacterRadius, kHeight = LiftBench::kCharacterHeight;

struct Bench {
  std::vector<LiftBench::LevelBox> boxes;
  std::vector<Vector3> starts;
  std::vector<CharacterLocomotionHandler*> handlers;
  // The Bullet side.
  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btGhostPairCallback> ghostCallback;
  std::vector<std::unique_ptr<btBoxShape>> boxShapes;
  std::vector<std::unique_ptr<btCollisionObject>> boxObjects;
  std::unique_ptr<btCapsuleShape> capsule;
  std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
  std::vector<std::unique_ptr<btKinematicCharacterController>> controllers;
  // Each side's own count of the steps it has simulated: a side's step n always gets the headings of
  // step n, however many iterations each benchmark runs, so both sides walk the same paths.
  int step = 0;
  int bulletStep = 0;

  // The world still holds the objects, controllers and ghost callback it was given: take them out
  // and end the world before any of them goes (the members would otherwise go first).
  ~Bench() {
    if (world) {
      for (auto& controller : controllers) world->removeAction(controller.get());
      for (auto& ghost : ghosts) world->removeCollisionObject(ghost.get());
      for (auto& box : boxObjects) world->removeCollisionObject(box.get());
    }
    world.reset();
  }
};

// Built on the first call and kept until the program ends.
Bench& B() {
  static Bench bench;
  return bench;
}

// Degrees. Characters are fanned out 37 apart and turn half a degree a step, a full circle in 720
// steps (14.4 s). Character 2 at step 10 heads 74 + 5 = 79. The value is not wrapped at 360.
float Heading(int character, int step) {
  return static_cast<float>(character) * 37.0f + static_cast<float>(step) * 0.5f;
}

bool LoadOffice() { return LiftBench::ReadOfficeBoxes(B().boxes); }

void BuildOurs() {
  ApplicationOptions options;
  options.seed = 3;
  Application::Initialize(options);
  SceneManager::SetActiveScene(SceneManager::CreateScene("Office"));
  LiftBench::PlaceBoxes(B().boxes);
  Physics::SyncTransforms();
  // Places on the floor, clear of obstacles, on a grid over the whole map.
  for (float z = -18.5f; z <= 18.5f && static_cast<int>(B().starts.size()) < kCharacters; z += 2.2f)
    for (float x = -18.5f; x <= 18.5f && static_cast<int>(B().starts.size()) < kCharacters; x += 2.3f) {
      const Vector3 feet(x, 0.02f, z);
      RaycastHit hit;
      if (!Physics::Raycast(feet + Vector3(0, 5, 0), Vec3::down, hit, 5.5f) || hit.point.y > 0.05f) continue;
      if (Physics::CheckSphere(feet + Vector3(0, 0.9f, 0), 0.9f)) continue;
      B().starts.push_back(Vector3(x, hit.point.y, z));
    }
  for (size_t i = 0; i < B().starts.size(); ++i) {
    SceneObject* o = LiftBench::MakeCharacter(B().starts[i], {.gaits = true});
    auto* handler = o->GetComponent<CharacterLocomotionHandler>();
    handler->Start();
    handler->SetInput(0, 1);
    B().handlers.push_back(handler);
  }
  for (CharacterLocomotionHandler* handler : B().handlers) handler->Locomotion()->Start();
}

void BuildBullet() {
  Bench& b = B();
  b.configuration = std::make_unique<btDefaultCollisionConfiguration>();
  b.dispatcher = std::make_unique<btCollisionDispatcher>(b.configuration.get());
  b.broadphase = std::make_unique<btDbvtBroadphase>();
  b.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  b.world = std::make_unique<btDiscreteDynamicsWorld>(b.dispatcher.get(), b.broadphase.get(), b.solver.get(),
                                                      b.configuration.get());
  b.ghostCallback = std::make_unique<btGhostPairCallback>();
  b.broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(b.ghostCallback.get());
  b.world->setGravity(btVector3(0, -9.81f, 0));
  for (const LiftBench::LevelBox& box : b.boxes) {
    auto shape = std::make_unique<btBoxShape>(btVector3(box.size.x / 2, box.size.y / 2, box.size.z / 2));
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    btTransform pose;
    pose.setOrigin(btVector3(box.position.x, box.position.y, box.position.z));
    pose.setRotation(btQuaternion(box.rotation.x, box.rotation.y, box.rotation.z, box.rotation.w));
    object->setWorldTransform(pose);
    b.world->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    b.boxShapes.push_back(std::move(shape));
    b.boxObjects.push_back(std::move(object));
  }
  b.capsule = std::make_unique<btCapsuleShape>(kRadius, kHeight - 2 * kRadius);
  for (const Vector3& feet : b.starts) {
    auto ghost = std::make_unique<btPairCachingGhostObject>();
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(btVector3(feet.x, feet.y + kHeight / 2, feet.z));
    ghost->setWorldTransform(pose);
    ghost->setCollisionShape(b.capsule.get());
    ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    auto controller = std::make_unique<btKinematicCharacterController>(ghost.get(), b.capsule.get(), 0.5f);
    controller->setGravity(btVector3(0, -9.81f, 0));
    b.world->addCollisionObject(ghost.get(), btBroadphaseProxy::CharacterFilter,
                                btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter |
                                    btBroadphaseProxy::CharacterFilter);
    b.world->addAction(controller.get());
    b.ghosts.push_back(std::move(ghost));
    b.controllers.push_back(std::move(controller));
  }
  b.world->performDiscreteCollisionDetection();
}

// Our side: the heading each character's handler is given this step.
void SteerOurs() {
  Bench& b = B();
  // The yaw uses the step before it is advanced, so the first call gives the headings of step 0.
  // Call this once per fixed step.
  for (size_t i = 0; i < b.handlers.size(); ++i) b.handlers[i]->SetYaw(Heading(static_cast<int>(i), b.step));
  ++b.step;
}

void SteerBullet() {
  Bench& b = B();
  for (size_t i = 0; i < b.controllers.size(); ++i) {
    const float yaw = Heading(static_cast<int>(i), b.bulletStep) * Mathf::Deg2Rad;
    b.controllers[i]->setWalkDirection(btVector3(std::sin(yaw), 0, std::cos(yaw)) * (kSpeed * kStep));
  }
  ++b.bulletStep;
}

// Times steering and motors only. The untimed physics step lets the next iteration's casts meet
// the characters where they now stand.
void MotorsOurs(benchmark::State& state) {
  PhysicsWorld* physics = PhysicsWorld::Instance();
  for (auto _ : state) {
    SteerOurs();
    for (CharacterLocomotionHandler* handler : B().handlers) handler->FixedUpdate();
    state.PauseTiming();
    physics->Step(kStep);
    state.ResumeTiming();
  }
  state.counters["characters"] = static_cast<double>(B().handlers.size());
}

void MotorsBullet(benchmark::State& state) {
  Bench& b = B();
  for (auto _ : state) {
    SteerBullet();
    for (auto& controller : b.controllers) controller->updateAction(b.world.get(), kStep);
    state.PauseTiming();
    b.world->performDiscreteCollisionDetection();
    state.ResumeTiming();
  }
  state.counters["characters"] = static_cast<double>(b.controllers.size());
}

void FixedStepOurs(benchmark::State& state) {
  PhysicsWorld* physics = PhysicsWorld::Instance();
  for (auto _ : state) {
    SteerOurs();
    for (CharacterLocomotionHandler* handler : B().handlers) handler->FixedUpdate();
    // Inside the timing here, unlike in MotorsOurs, so the figure covers the whole fixed step.
    physics->Step(kStep);
  }
}

void FixedStepBullet(benchmark::State& state) {
  Bench& b = B();
  for (auto _ : state) {
    SteerBullet();
    b.world->stepSimulation(kStep, 0, kStep);
  }
}

// Times in microseconds (the benchmarks report in µs).
class ComparingReporter : public LiftBench::FastestRunReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double n = static_cast<double>(B().handlers.size());
    std::printf("\n%zu characters on the Office map's %zu boxes (fastest of the repetitions):\n", B().handlers.size(),
                B().boxes.size());
    std::printf("%-10s %14s %14s %14s %14s %8s\n", "", "ours/step", "Bullet/step", "ours/char", "Bullet/char", "ratio");
    for (const char* what : {"Motors", "FixedStep"}) {
      auto ours = m_Times.find(std::string(what) + "/Ours");
      auto raw = m_Times.find(std::string(what) + "/Bullet");
      if (ours == m_Times.end() || raw == m_Times.end()) continue;
      const double ratio = ours->second / raw->second;
      std::printf("%-10s %11.1f us %11.1f us %11.2f us %11.2f us %8.3f %s\n", what, ours->second, raw->second,
                  ours->second / n, raw->second / n, ratio, ratio <= 1.0 ? "ok (<= 1)" : "OVER 1");
    }
    int grounded = 0, moving = 0;
    for (CharacterLocomotionHandler* handler : B().handlers) {
      grounded += handler->Locomotion()->IsGrounded() ? 1 : 0;
      const Vector3 v = handler->Locomotion()->Velocity();
      moving += std::sqrt(v.x * v.x + v.z * v.z) > 0.5f * kSpeed ? 1 : 0;
    }
    std::printf("ours at the end: %d of %zu grounded, %d walking at more than half speed\n", grounded,
                B().handlers.size(), moving);
    // Both sides are given the same headings step by step: their characters should end about as far
    // from their starts (one side far further means it walks through walls, or is stuck).
    double oursAway = 0, bulletAway = 0;
    int bulletGrounded = 0;
    for (size_t i = 0; i < B().starts.size(); ++i) {
      const Vector3 start = B().starts[i];
      const Vector3 p = B().handlers[i]->transform()->position();
      oursAway += std::hypot(p.x - start.x, p.z - start.z);
      const btVector3 q = B().ghosts[i]->getWorldTransform().getOrigin();
      bulletAway += std::hypot(q.x() - start.x, q.z() - start.z);
      bulletGrounded += B().controllers[i]->onGround() ? 1 : 0;
    }
    std::printf("Bullet at the end: %d of %zu grounded; mean distance from the start after %d and %d steps: ours "
                "%.1f m, Bullet %.1f m\n",
                bulletGrounded, B().controllers.size(), B().step, B().bulletStep, oursAway / n, bulletAway / n);
    if (auto ours = m_Times.find("FixedStep/Ours"); ours != m_Times.end())
      std::printf("200-character fixed step: %.3f ms (budget 4 ms, %.2f us a character; budget 20 us) %s\n",
                  ours->second / 1000.0, ours->second / n, ours->second <= 4000.0 ? "ok" : "OVER BUDGET");
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!LoadOffice()) return 1;
  BuildOurs();
  BuildBullet();
  // Warm both sides up to a settled walk (throttles at speed, everyone on the ground).
  for (int i = 0; i < 100; ++i) {
    SteerOurs();
    for (CharacterLocomotionHandler* handler : B().handlers) handler->FixedUpdate();
    PhysicsWorld::Instance()->Step(kStep);
    SteerBullet();
    B().world->stepSimulation(kStep, 0, kStep);
  }
  auto reg = [](const char* name, void (*fn)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, fn)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->MinTime(0.3)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
  };
  reg("Motors/Ours", MotorsOurs);
  reg("Motors/Bullet", MotorsBullet);
  reg("FixedStep/Ours", FixedStepOurs);
  reg("FixedStep/Bullet", FixedStepBullet);
  ComparingReporter reporter;
  const int result = LiftBench::RunInterleaved(argc, argv, reporter);
  Application::Shutdown();
  return result;
}
