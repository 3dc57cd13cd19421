#pragma once
// A headless world for the player-input, power-up and interaction tests: one fixed step of 1/64 s per
// frame, the engine's input system with a scripted pad (what a test "presses" is seen from the next
// frame on, like a device), a floor, and a player character built in code the way the Player template
// builds it (kinematic body, 1.8 m capsule, motor with first- and third-person movement, abilities,
// the player's handler and input, health, identity, the game-level companion).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "character/Ability.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/FrameworkCharacter.h"
#include "character/Health.h"
#include "character/LayerManager.h"
#include "character/MovementType.h"
#include "character/PlayerCharacter.h"
#include "character/PlayerLocomotionHandler.h"
#include "character/PowerUp.h"
#include "character/TouchControlsInput.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/settings/StoredSettings.h"
#include "framework/Coins.h"
#include "framework/FrameworkManager.h"
#include "framework/NetworkCharacter.h"
#include "tests/support/EngineTestWorld.h"
#include "tests/support/GameTestSupport.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Scheduler.h"

namespace InputTest {

using Controller::Character::Ability;
using Controller::Character::PlayerCharacter;
using Engine::SceneObject;
using Engine::Vector3;

/// The player as the tests see it.
struct TestPlayer {
  SceneObject* object = nullptr;
  PlayerCharacter* character = nullptr;
  Controller::Character::CharacterLocomotion* motor = nullptr;
  Controller::Character::CharacterAbilities* abilities = nullptr;
  Controller::Character::PlayerLocomotionHandler* handler = nullptr;
  Controller::Character::TouchControlsInput* input = nullptr;
  Controller::Character::CharacterHealth* health = nullptr;
  Framework::Character::FrameworkCharacter* companion = nullptr;

  Vector3 Position() const { return motor->Position(); }
  template <typename T> T* Get() const { return abilities->GetAbility<T>(); }
};

template <typename... A> std::vector<std::unique_ptr<Ability>> Abilities(std::unique_ptr<A>... abilities) {
  std::vector<std::unique_ptr<Ability>> list;
  (list.push_back(std::move(abilities)), ...);
  return list;
}

/// Frames and physics steps of 1/64 s: one step per frame, and times exact in binary.
inline constexpr float kStep = 1.0f / 64.0f;

inline Engine::Testing::EngineTestWorld::Options InputWorldOptions() {
  Engine::Testing::EngineTestWorld::Options options;
  options.frameStep = kStep;
  return options;
}

class InputWorld : public ::testing::Test {
 protected:
  InputWorld() : world(InputWorldOptions()) {
    Lift::Testing::ResetGameStatics();
    Engine::Time::SetFixedDeltaTime(kStep);
    Lift::Testing::RegisterGameTypes();
    Engine::Application::AddSystem(std::make_shared<Engine::InputSystem>());
    pad = std::make_shared<Engine::ScriptedInputSource>();
    Engine::Input::AddSource(pad);
  }
  ~InputWorld() override {
    Engine::Testing::EngineTestWorld::ResetEngine();
    Lift::Testing::ResetGameStatics();
  }

  SceneObject* Box(const std::string& name, const Vector3& center, const Vector3& size, bool trigger = false) {
    SceneObject* object = world.CreateObject(name);
    object->transform()->SetPosition(center);
    auto* box = object->AddComponent<Engine::BoxCollider>();
    box->m_Size = size;
    box->m_IsTrigger = trigger;
    return object;
  }
  void BuildFloor() {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Engine::Physics::SyncTransforms();
  }

  /// A player standing at `position`, facing +z; `firstPerson` picks the movement type in use.
  /// `extra` runs before the object wakes (more components, power-ups, field values).
  TestPlayer MakePlayer(const Vector3& position, std::vector<std::unique_ptr<Ability>> abilityList = {},
                        bool firstPerson = true, const std::function<void(TestPlayer&)>& extra = {}) {
    namespace MT = Controller::Character::MovementTypes;
    TestPlayer p;
    p.object = SceneObject::Create("Player");
    p.object->SetActive(false);
    p.object->SetLayer(Controller::Character::LayerManager::CharacterLayer);
    p.object->transform()->SetPosition(position);
    p.character = p.object->AddComponent<PlayerCharacter>();
    p.object->AddComponent<Framework::NetworkCharacter>();
    p.health = p.object->AddComponent<Controller::Character::CharacterHealth>();
    p.health->m_MaxHealth = 3;
    auto* capsule = p.object->AddComponent<Engine::CapsuleCollider>();
    capsule->m_Center = {0, 0.9f, 0};
    capsule->m_Radius = 0.35f;
    capsule->m_Height = 1.8f;
    auto* body = p.object->AddComponent<Engine::Rigidbody>();
    body->m_IsKinematic = true;
    body->m_UseGravity = false;
    p.motor = p.object->AddComponent<Controller::Character::CharacterLocomotion>();
    p.motor->m_CharacterCollider = capsule;
    if (firstPerson) p.motor->m_MovementTypes.push_back(std::make_unique<MT::FirstPerson>());
    p.motor->m_MovementTypes.push_back(std::make_unique<MT::ThirdPerson>());
    if (!firstPerson) p.motor->m_MovementTypes.push_back(std::make_unique<MT::FirstPerson>());
    p.abilities = p.object->AddComponent<Controller::Character::CharacterAbilities>();
    p.abilities->m_Abilities = std::move(abilityList);
    p.input = p.object->AddComponent<Controller::Character::TouchControlsInput>();
    p.handler = p.object->AddComponent<Controller::Character::PlayerLocomotionHandler>();
    p.companion = p.object->AddComponent<Framework::Character::FrameworkCharacter>();
    if (extra) extra(p);
    p.object->SetActive(true);
    return p;
  }

  /// Kills the player the way a hazard does (a hit that takes the last point).
  static void Kill(TestPlayer& p) { p.health->Damage(p.health->CurrentHealth(), {}, {}, nullptr); }

  void Step(int frames = 1) { world.Step(frames); }
  /// Frames until `done` holds (at most `maxFrames`); whether it did.
  template <typename F> bool StepUntil(F done, int maxFrames = 64 * 60) {
    for (int i = 0; i < maxFrames && !done(); ++i) world.Step();
    return done();
  }

  Engine::Testing::EngineTestWorld world;
  std::shared_ptr<Engine::ScriptedInputSource> pad;
};

}  // namespace InputTest
