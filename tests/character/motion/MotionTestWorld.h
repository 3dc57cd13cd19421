#pragma once
// A headless world for the motor and ability tests: fixed steps of 0.02 s, one per stepped frame, a
// fixture floor with walls, a 0.3 m step, a 20° ramp and a 2 m ledge, and characters built like the
// game's templates (kinematic body, 1.8 m capsule of radius 0.35 on the root, motor, handler,
// abilities, capsule positioner).
//
//        z
//        ^   wall (z = 12)
//        |   [ledge 2 m high, x -8..-4, z 4..8]      [ramp up to 1 m, x 4..8, z 0..2.75, then a platform]
//        |   [0.3 m step, x -2..2, z 4..6]
//        +---------------------------------> x      floor top at y = 0, 30 × 30, walls at x = ±12
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "character/Ability.h"
#include "character/CapsuleColliderPositioner.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterLocomotionHandler.h"
#include "character/LayerManager.h"
#include "character/MovementType.h"
#include "character/NpcCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTestWorld.h"
#include "tests/support/GameTestSupport.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Scheduler.h"

namespace MotionTest {

using Controller::Character::Ability;
using Controller::Character::CharacterAbilities;
using Controller::Character::CharacterLocomotion;
using Controller::Character::CharacterLocomotionHandler;
using Engine::SceneObject;
using Engine::Vector3;

/// Counts fixed steps so the tests can run an exact number of them.
class StepCounter : public Engine::Component {
  ENGINE_TYPE(StepCounter)
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

/// A character built in code the way the templates build one.
struct TestCharacter {
  SceneObject* object = nullptr;
  CharacterLocomotion* motor = nullptr;
  CharacterLocomotionHandler* handler = nullptr;
  CharacterAbilities* abilities = nullptr;
  Engine::CapsuleCollider* capsule = nullptr;
  Engine::Rigidbody* body = nullptr;

  Vector3 Position() const { return motor->Position(); }
  template <typename T> T* Get() const { return abilities->GetAbility<T>(); }
};

inline Engine::Testing::EngineTestWorld::Options MotionOptions() {
  Engine::Testing::EngineTestWorld::Options options;
  options.frameStep = 0.02f;
  return options;
}

class MotionWorld : public ::testing::Test {
 protected:
  MotionWorld() : world(MotionOptions()) {
    Lift::Testing::ResetGameStatics();
    Engine::Time::SetFixedDeltaTime(0.02f);
    Lift::Testing::RegisterGameTypes();
    counter = world.CreateObject("Steps")->AddComponent<StepCounter>();
  }
  ~MotionWorld() override {
    Engine::Testing::EngineTestWorld::ResetEngine();
    Lift::Testing::ResetGameStatics();
  }

 public:
  /// Runs exactly `n` fixed steps (one per frame; a frame without a step is run again).
  void StepFixed(int n = 1) {
    const int target = counter->steps + n;
    for (int guard = 0; counter->steps < target && guard < 4 * n + 8; ++guard) world.Step(1);
  }
  void StepSeconds(float seconds) { StepFixed(static_cast<int>(seconds / 0.02f + 0.5f)); }

  SceneObject* Box(const std::string& name, const Vector3& center, const Vector3& size, const Vector3& euler = {0, 0, 0},
                   int layer = 0) {
    SceneObject* object = world.CreateObject(name);
    object->SetLayer(layer);
    object->transform()->SetPosition(center);
    object->transform()->SetRotation(Engine::Euler(euler));
    object->AddComponent<Engine::BoxCollider>()->m_Size = size;
    return object;
  }

  /// The fixture floor: walls, a 0.3 m step, a 20° ramp to a 1 m platform and a 2 m ledge.
  void BuildCourse() {
    Box("Floor", {0, -5, 0}, {30, 10, 30});
    Box("Wall_East", {12.5f, 2, 0}, {1, 4, 30});
    Box("Wall_West", {-12.5f, 2, 0}, {1, 4, 30});
    Box("Wall_North", {0, 2, 12.5f}, {30, 4, 1});
    Box("Step", {0, 0.15f, 5}, {4, 0.3f, 2});
    // A slab tilted 20° about x whose top face rises from y = 0 at z = 0 to y = 1 at z = 2.75.
    const float angle = 20.0f, length = 1.0f / std::sin(angle * Engine::Mathf::Deg2Rad);
    const float thickness = 0.2f, rad = angle * Engine::Mathf::Deg2Rad;
    const Vector3 topMid(6, 0.5f, 0.5f / std::tan(rad));
    const Vector3 normal(0, std::cos(rad), -std::sin(rad));
    Box("Ramp", topMid - normal * (thickness * 0.5f), {4, thickness, length}, {-angle, 0, 0});
    Box("Platform", {6, 0.5f, 2.75f + 2.0f}, {4, 1, 4});
    Box("Ledge", {-6, 1, 6}, {4, 2, 4});
    Engine::Physics::SyncTransforms();
  }

  /// The solid boxes of the map scene Scenes/<scene>.json (unit cubes scaled by their objects) as box
  /// colliders at their world poses; returns how many.
  int AddMapBoxes(const std::string& scene) {
    Engine::Resources::Clear();
    std::ifstream file(Lift::Testing::GameAssetsRoot() / ("Scenes/" + scene + ".json"));
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    int count = 0;
    if (!json.is_discarded())
      for (const auto& object : json.value("objects", nlohmann::json::array()))
        count += AddBoxes(object, Vector3(0), {1, 0, 0, 0}, Vector3(1));
    Engine::Physics::SyncTransforms();
    return count;
  }

  // The map's solid boxes (unit cubes scaled by their objects) as box colliders at their world poses.
  int AddBoxes(const nlohmann::json& node, const Vector3& parentPosition, const Engine::Quaternion& parentRotation,
               const Vector3& parentScale) {
    int count = 0;
    auto vec = [](const nlohmann::json& v, Vector3 fallback) {
      return v.is_array() && v.size() == 3 ? Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()) : fallback;
    };
    const Vector3 scale = parentScale * vec(node.value("scale", nlohmann::json()), Vector3(1));
    const Vector3 position = parentPosition + parentRotation * (parentScale * vec(node.value("position", nlohmann::json()), Vector3(0)));
    const Engine::Quaternion rotation = parentRotation * Engine::Euler(vec(node.value("rotation", nlohmann::json()), Vector3(0)));
    for (const auto& component : node.value("components", nlohmann::json::array())) {
      if (component.value("$type", "") != "BoxCollider" || component.value("m_IsTrigger", false)) continue;
      const Vector3 center = vec(component.value("m_Center", nlohmann::json()), Vector3(0));
      Box(node.value("name", "Box"), position + rotation * (scale * center),
          scale * vec(component.value("m_Size", nlohmann::json()), Vector3(1)), Engine::EulerAngles(rotation));
      ++count;
    }
    for (const auto& child : node.value("children", nlohmann::json::array())) count += AddBoxes(child, position, rotation, scale);
    return count;
  }

  /// An instance of Templates/Characters/<name> at `feet`, facing `yaw`; no error may be logged.
  TestCharacter Spawn(const std::string& name, const Vector3& feet, float yaw = 0) {
    Engine::LogCapture log;
    auto asset = Engine::Resources::Load<Engine::Template>("Templates/Characters/" + name);
    TestCharacter c;
    if (!asset) {
      ADD_FAILURE() << "no template " << name;
      return c;
    }
    c.object = asset->Instantiate(feet, Engine::Euler(0, yaw, 0));
    world.StepBy(0);  // starts
    for (const auto& entry : log.Entries())
      if (entry.level == Engine::LogLevel::Error) ADD_FAILURE() << name << ": " << entry.message;
    c.motor = c.object->GetComponent<CharacterLocomotion>();
    c.handler = c.object->GetComponent<CharacterLocomotionHandler>();
    c.abilities = c.object->GetComponent<CharacterAbilities>();
    c.capsule = c.object->GetComponent<Engine::CapsuleCollider>();
    c.body = c.object->GetComponent<Engine::Rigidbody>();
    EXPECT_TRUE(c.motor && c.handler && c.abilities && c.capsule && c.body) << name;
    return c;
  }

  /// A character standing at `position` (the feet), facing `yaw` degrees.
  TestCharacter MakeCharacter(const Vector3& position, std::vector<std::unique_ptr<Ability>> abilityList = {},
                              float yaw = 0, const std::function<void(SceneObject*)>& extra = {}) {
    TestCharacter c;
    c.object = SceneObject::Create("Character");
    c.object->SetActive(false);
    c.object->SetLayer(Controller::Character::LayerManager::CharacterLayer);
    c.object->transform()->SetPosition(position);
    c.object->transform()->SetRotation(Engine::Euler(0, yaw, 0));
    c.object->AddComponent<Controller::Character::NpcCharacter>();
    c.capsule = c.object->AddComponent<Engine::CapsuleCollider>();
    c.capsule->m_Center = {0, 0.9f, 0};
    c.capsule->m_Radius = 0.35f;
    c.capsule->m_Height = 1.8f;
    c.body = c.object->AddComponent<Engine::Rigidbody>();
    c.body->m_IsKinematic = true;
    c.body->m_UseGravity = false;
    c.motor = c.object->AddComponent<CharacterLocomotion>();
    c.motor->m_CharacterCollider = c.capsule;
    c.motor->m_MovementTypes.push_back(std::make_unique<Controller::Character::MovementTypes::FirstPerson>());
    c.motor->m_MovementTypes.push_back(std::make_unique<Controller::Character::MovementTypes::ThirdPerson>());
    c.abilities = c.object->AddComponent<CharacterAbilities>();
    c.abilities->m_Abilities = std::move(abilityList);
    c.handler = c.object->AddComponent<CharacterLocomotionHandler>();
    c.object->AddComponent<Controller::Character::CapsuleColliderPositioner>();
    if (extra) extra(c.object);
    c.object->SetActive(true);
    world.StepBy(0);  // a frame without a fixed step: the new components start
    return c;
  }

  Engine::Testing::EngineTestWorld world;
  StepCounter* counter = nullptr;
};

template <typename... A> std::vector<std::unique_ptr<Ability>> Abilities(std::unique_ptr<A>... abilities) {
  std::vector<std::unique_ptr<Ability>> list;
  (list.push_back(std::move(abilities)), ...);
  return list;
}

}  // namespace MotionTest
