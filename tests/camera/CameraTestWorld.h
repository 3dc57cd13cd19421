#pragma once
// A headless world for the camera tests: the camera controller with its three views built the way
// the start scene authors them, a character built the way the templates build one (kinematic body,
// capsule, motor with both movement types, abilities with a crouch, optionally a humanoid rig with
// its animator monitor), every game type registered, the tween system in the frame, and the game's
// statics reset around each test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camera/CameraController.h"
#include "camera/FirstPerson.h"
#include "camera/Ragdoll.h"
#include "camera/ThirdPerson.h"
#include "character/Ability.h"
#include "character/AnimatorMonitor.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/LayerManager.h"
#include "character/MovementAbilities.h"
#include "character/MovementType.h"
#include "character/PlayerCharacter.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Avatar.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSystem.h"
#include "framework/FrameworkManager.h"
#include "framework/GameComponents.h"
#include "framework/MapManager.h"
#include "framework/NetworkCharacter.h"
#include "tests/support/EngineTestWorld.h"
#include "tests/support/GameTestSupport.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Scheduler.h"

namespace CameraTest {

using Controller::Camera::CameraController;
using Controller::Character::CharacterLocomotion;
using Engine::SceneObject;
using Engine::Vector3;

/// Records "OnPerspectiveChanged" on one character.
class PerspectiveProbe : public Engine::Component {
  ENGINE_TYPE(PerspectiveProbe)
 public:
  std::vector<bool> changes;
  void Awake() override {
    Toolkit::EventHandler::Subscribe(gameObject(), Toolkit::CharacterEvents::OnPerspectiveChanged, this,
                                     &PerspectiveProbe::OnPerspectiveChanged);
  }
  void OnDestroy() override {
    Toolkit::EventHandler::Unsubscribe(gameObject(), Toolkit::CharacterEvents::OnPerspectiveChanged, this,
                                       &PerspectiveProbe::OnPerspectiveChanged);
  }
  void OnPerspectiveChanged(bool firstPerson) { changes.push_back(firstPerson); }
};

struct TestCharacter {
  SceneObject* object = nullptr;
  CharacterLocomotion* motor = nullptr;
  Controller::Character::CharacterAbilities* abilities = nullptr;
  Engine::Transform* visual = nullptr;
  Engine::Transform* head = nullptr;   // humanoid rigs only
  Engine::Transform* spine = nullptr;  // humanoid rigs only
  PerspectiveProbe* probe = nullptr;
};

/// The views as the start scene authors them (offsets in metres, pitches in degrees).
struct ViewSetup {
  Vector3 firstPersonAnchorOffset{0, 0, 0};
  Vector3 firstPersonCrouchOffset{0, -0.4f, 0};
  Vector3 lookDownOffset{0, 0, 0.2f};
  float firstPersonDefaultPitch = 0;
  Vector3 thirdPersonAnchorOffset{0, 1.6f, 0};
  Vector3 thirdPersonCrouchOffset{0, -0.5f, 0};
  Vector3 lookOffset{0.4f, 0, -3};
  float thirdPersonDefaultPitch = 15;
  bool ragdoll = true;
};

class CameraWorld : public ::testing::Test {
 protected:
  CameraWorld() {
    Lift::Testing::ResetGameStatics();
    Lift::Testing::RegisterGameTypes();
    Engine::Application::AddSystem(std::make_shared<Engine::TweenSystem>());
  }
  ~CameraWorld() override {
    Engine::Testing::EngineTestWorld::ResetEngine();
    Lift::Testing::ResetGameStatics();
  }

  /// The controller on a camera object authored under a rig object (it detaches itself), with the
  /// three views and, optionally, a first-person camera child at a local pose of its own.
  CameraController* MakeController(bool firstPersonCamera = true, const ViewSetup& setup = {}) {
    SceneObject* rig = world.CreateObject("CameraRig");
    rig->transform()->SetPosition({5, 5, 5});
    SceneObject* object = world.CreateObject("Camera", rig->transform());
    object->SetActive(false);
    object->AddComponent<Engine::Camera>();
    auto* controller = object->AddComponent<CameraController>();
    auto first = std::make_unique<Controller::Camera::FirstPerson>();
    first->m_AnchorOffset = setup.firstPersonAnchorOffset;
    first->m_CrouchOffset = setup.firstPersonCrouchOffset;
    first->m_LookDownOffset = setup.lookDownOffset;
    first->m_DefaultPitch = setup.firstPersonDefaultPitch;
    first->m_NearClipPlane = 0.05f;
    auto third = std::make_unique<Controller::Camera::ThirdPerson>();
    third->m_AnchorOffset = setup.thirdPersonAnchorOffset;
    third->m_CrouchOffset = setup.thirdPersonCrouchOffset;
    third->m_LookOffset = setup.lookOffset;
    third->m_DefaultPitch = setup.thirdPersonDefaultPitch;
    third->m_NearClipPlane = 0.2f;
    auto ragdoll = std::make_unique<Controller::Camera::Ragdoll>();
    ragdoll->m_AnchorOffset = {0, 0.3f, 0};
    ragdoll->m_LookOffset = {0, 0, -4};
    controller->m_ViewTypes.push_back(std::move(first));
    controller->m_ViewTypes.push_back(std::move(third));
    if (setup.ragdoll) controller->m_ViewTypes.push_back(std::move(ragdoll));
    if (firstPersonCamera) {
      SceneObject* fp = world.CreateObject("FirstPersonCamera", object->transform());
      fp->transform()->SetLocalPosition({0, 0.05f, 0.1f});
      fp->transform()->SetLocalRotation(Engine::Euler(0, 0, 0));
      auto* camera = fp->AddComponent<Engine::Camera>();
      camera->SetCullingMask(1 << Controller::Character::LayerManager::OverlayLayer);
      camera->SetClearFlags(Engine::Camera::ClearFlags::Depth);
      fp->SetActive(false);
      controller->m_FirstPersonCamera = camera;
    }
    object->SetActive(true);
    return controller;
  }

  /// A character standing at `position` facing `yaw` degrees; `humanoid` gives it a rig (hips, spine,
  /// head at 1.6 m) with a humanoid animator and its monitor; `player` makes it a player character with
  /// its network identity; `extra` runs before the object wakes.
  TestCharacter MakeCharacter(const Vector3& position = {0, 0, 0}, float yaw = 0, bool humanoid = false,
                              bool player = false, const std::function<void(SceneObject*)>& extra = {}) {
    TestCharacter c;
    c.object = SceneObject::Create("Character");
    c.object->SetActive(false);
    c.object->SetLayer(Controller::Character::LayerManager::CharacterLayer);
    c.object->transform()->SetPosition(position);
    c.object->transform()->SetRotation(Engine::Euler(0, yaw, 0));
    c.visual = SceneObject::Create("Visual", c.object->transform())->transform();
    if (humanoid) {
      Engine::Transform* hips = SceneObject::Create("Hips", c.visual)->transform();
      hips->SetLocalPosition({0, 1.0f, 0});
      c.spine = SceneObject::Create("Spine", hips)->transform();
      c.spine->SetLocalPosition({0, 0.2f, 0});
      c.head = SceneObject::Create("Head", c.spine)->transform();
      c.head->SetLocalPosition({0, 0.4f, 0.05f});
      auto* animator = c.object->AddComponent<Engine::Animator>();
      animator->SetAvatar(Engine::Avatar::MakeDefaultHumanoid());
      c.object->AddComponent<Controller::Character::AnimatorMonitor>();
    }
    if (player) {
      c.object->AddComponent<Controller::Character::PlayerCharacter>();
      c.object->AddComponent<Framework::NetworkCharacter>();
    }
    auto* capsule = c.object->AddComponent<Engine::CapsuleCollider>();
    capsule->m_Center = {0, 0.9f, 0};
    capsule->m_Radius = 0.35f;
    capsule->m_Height = 1.8f;
    auto* body = c.object->AddComponent<Engine::Rigidbody>();
    body->m_IsKinematic = true;
    body->m_UseGravity = false;
    c.motor = c.object->AddComponent<CharacterLocomotion>();
    c.motor->m_CharacterCollider = capsule;
    c.motor->m_Visual = c.visual;
    c.motor->m_MovementTypes.push_back(std::make_unique<Controller::Character::MovementTypes::ThirdPerson>());
    c.motor->m_MovementTypes.push_back(std::make_unique<Controller::Character::MovementTypes::FirstPerson>());
    c.abilities = c.object->AddComponent<Controller::Character::CharacterAbilities>();
    c.abilities->m_Abilities.push_back(std::make_unique<Controller::Character::HeightChange>());
    c.probe = c.object->AddComponent<PerspectiveProbe>();
    if (extra) extra(c.object);
    c.object->SetActive(true);
    c.motor->Rotate(yaw);
    return c;
  }

  SceneObject* Box(const std::string& name, const Vector3& center, const Vector3& size, int layer = 0) {
    SceneObject* object = world.CreateObject(name);
    object->SetLayer(layer);
    object->transform()->SetPosition(center);
    object->AddComponent<Engine::BoxCollider>()->m_Size = size;
    Engine::Physics::SyncTransforms();
    return object;
  }

  Engine::Testing::EngineTestWorld world;
};

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace CameraTest
