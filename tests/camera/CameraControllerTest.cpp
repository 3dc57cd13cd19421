// The camera controller: view switching with its perspective events and error text, attaching and
// detaching a character (the look source the motor reads), the player's camera set-up and despawn,
// the switch button, and the reset at the end of a game.
#include <gtest/gtest.h>

#include <string>

#include "camera/CameraSwitchButton.h"
#include "character/PlayerLocomotionHandler.h"
#include "character/TouchControlsInput.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "framework/FrameworkManager.h"
#include "framework/NetworkCharacter.h"
#include "tests/camera/CameraTestWorld.h"

namespace CameraTest {

using Controller::Camera::FirstPerson;
using Controller::Camera::Ragdoll;
using Controller::Camera::ThirdPerson;

/// A view class no controller holds.
class Orbit : public ThirdPerson {
  ENGINE_TYPE(Orbit)
};

namespace {

class ControllerTest : public CameraWorld {};

// The controller starts with no active view, and a character alone does not give it one:
// SetViewType has to be called before Move has any effect on the camera.
TEST_F(ControllerTest, ControllerDetachesFromItsParentAndWaitsForAView) {
  CameraController* controller = MakeController();
  EXPECT_EQ(controller->transform()->parent(), nullptr);
  ExpectNear(controller->transform()->position(), {5, 5, 5});  // where it was authored
  EXPECT_EQ(controller->ViewType(), nullptr);

  TestCharacter c = MakeCharacter({1, 0, 2}, 30);
  controller->AttachCharacter(c.motor);
  controller->Move(10, 10, {0, 0});
  // No view yet: attaching and moving leave the camera alone and publish no perspective.
  ExpectNear(controller->transform()->position(), {5, 5, 5});
  EXPECT_TRUE(c.probe->changes.empty());
}

// One controller goes through third person, third person again, first person and ragdoll. The
// probe's list is not cleared in between, so each expected vector holds the whole history so far,
// with true standing for first person.
TEST_F(ControllerTest, SwitchingKeepsHeadingAndPitchAndPublishesThePerspective) {
  CameraController* controller = MakeController();
  TestCharacter c = MakeCharacter({0, 0, 0}, 30);
  controller->AttachCharacter(c.motor);
  auto* first = controller->FindViewType<FirstPerson>();
  auto* third = controller->FindViewType<ThirdPerson>();
  Engine::SceneObject* fpCamera = controller->FirstPersonCamera()->gameObject();

  // The very first view starts at its own default pitch, turned to the character's heading.
  controller->SetViewType<ThirdPerson>();
  EXPECT_EQ(controller->ViewType(), third);
  // 30 is the heading the character was made with; the controller itself was never turned.
  EXPECT_FLOAT_EQ(third->Yaw(), 30);
  EXPECT_FLOAT_EQ(third->Pitch(), 15);
  EXPECT_FLOAT_EQ(controller->Camera()->nearClipPlane(), 0.2f);
  EXPECT_FALSE(fpCamera->activeSelf());
  EXPECT_EQ(c.probe->changes, (std::vector<bool>{false}));

  controller->Move(10, 20, {0, 0});
  // Move adds to the angles: yaw 30 + 10 = 40 and pitch 15 + 20 = 35. The camera's yaw now differs
  // from the character's heading, which the switch to first person below relies on.
  EXPECT_FLOAT_EQ(third->Yaw(), 40);
  EXPECT_FLOAT_EQ(third->Pitch(), 35);

  // Asking for the active view again changes nothing and publishes nothing.
  controller->SetViewType<ThirdPerson>();
  // Still 35: starting the view afresh would have put the pitch back to 15.
  EXPECT_FLOAT_EQ(third->Pitch(), 35);
  EXPECT_EQ(c.probe->changes.size(), 1u);

  // The next view takes the character's heading (not the camera's) and the old pitch; the old view
  // is back at zero.
  c.motor->Rotate(50);
  controller->SetViewType<FirstPerson>();
  EXPECT_EQ(controller->ViewType(), first);
  // The character now heads 50 while the camera was at 40, so this value can only come from the
  // character. Rotate takes the new heading, not an amount to add: 30 + 50 would have given 80.
  EXPECT_FLOAT_EQ(first->Yaw(), 50);
  EXPECT_FLOAT_EQ(first->Pitch(), 35);
  EXPECT_FLOAT_EQ(third->Yaw(), 0);
  EXPECT_FLOAT_EQ(third->Pitch(), 0);
  // Each view brings its own near plane: 0.2 in third person above, 0.05 here.
  EXPECT_FLOAT_EQ(controller->Camera()->nearClipPlane(), 0.05f);
  EXPECT_TRUE(fpCamera->activeSelf());
  EXPECT_EQ(c.probe->changes, (std::vector<bool>{false, true}));
  // The motor heard it too: it strafes in first person.
  EXPECT_NE(dynamic_cast<Controller::Character::MovementTypes::FirstPerson*>(c.motor->MovementType()), nullptr);

  // The ragdoll view is a third-person view, not first person.
  controller->SetViewType<Ragdoll>();
  // Both the separate first-person camera and the motor's movement type have to leave first person
  // here, because the ragdoll view publishes false like any third-person view.
  EXPECT_FALSE(fpCamera->activeSelf());
  EXPECT_EQ(c.probe->changes, (std::vector<bool>{false, true, false}));
  EXPECT_NE(dynamic_cast<Controller::Character::MovementTypes::ThirdPerson*>(c.motor->MovementType()), nullptr);
}

// Two ways for a lookup to fail: the controller was built without the view, or the class is one it
// never holds. In both the error gives the full type name, and the view that was active stays in
// place without a new perspective event.
TEST_F(ControllerTest, AnUnknownViewIsLoggedAndTheActiveViewStays) {
  struct Case {
    const char* what;
    bool withRagdoll;
    std::type_index type;
    const char* message;
  };
  const Case cases[] = {
      {"registered view missing from the array", false, typeid(Ragdoll),
       "Error: Unable to find the view type with name Controller.Camera.Ragdoll."},
      {"class no registry knows", true, typeid(Orbit), "Error: Unable to find the view type with name CameraTest.Orbit."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ViewSetup setup;
    setup.ragdoll = test.withRagdoll;
    CameraController* controller = MakeController(true, setup);
    TestCharacter c = MakeCharacter();
    controller->AttachCharacter(c.motor);
    controller->SetViewType<ThirdPerson>();
    // The capture starts after the valid switch to third person, so the count of 1 belongs to the
    // failing request alone.
    Engine::LogCapture log;
    controller->SetViewType(test.type);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, test.message)) << log.Entries().front().message;
    EXPECT_EQ(controller->ViewType(), controller->FindViewType<ThirdPerson>());
    // The single entry comes from the switch to third person before the failing request.
    EXPECT_EQ(c.probe->changes.size(), 1u);
    // "None" does nothing, silently.
    controller->SetViewType(typeid(void));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    // All cases share one world, so the controller and the character are destroyed here before the
    // next case makes its own.
    Engine::DestroyImmediate(controller->gameObject());
    Engine::DestroyImmediate(c.object);
  }
}

TEST_F(ControllerTest, TheControllerIsTheLookSourceTheMotorReads) {
  CameraController* controller = MakeController();
  TestCharacter c = MakeCharacter({2, 0, -1}, 90);
  EXPECT_EQ(c.motor->LookSource(), nullptr);
  controller->AttachCharacter(c.motor);
  Controller::Character::ILookSource* source = c.motor->LookSource();
  ASSERT_EQ(source, static_cast<Controller::Character::ILookSource*>(controller));
  EXPECT_EQ(source->SceneObject(), controller->gameObject());

  // A heading of 90 makes the character face +x, so the expected vectors below are plain axes. The
  // pitch of 15 is taken back by the next Move, 15 - 15 = 0, to leave a level camera.
  controller->SetViewType<ThirdPerson>();  // heading 90, pitch 15
  controller->Move(0, -15, {0, 0});       // level
  // Behind the character (it faces +x), raised to the anchor and to the camera's right (−z).
  const Vector3 anchor = Vector3(2, 0, -1) + Vector3(0, 1.6f, 0);
  // Anchor (2, 1.6, -1), then 0.4 to the right along -z and 3 back along -x, gives (-1, 1.6,
  // -1.4).
  const Vector3 expected = anchor + Vector3(0, 0, -1) * 0.4f + Vector3(1, 0, 0) * -3.0f;
  ExpectNear(source->GetLookPosition(), expected);
  ExpectNear(source->GetLookDirection(), {1, 0, 0});

  controller->Move(0, 30, {0, 0});  // looking 30° down
  const float rad = 30 * Engine::Mathf::Deg2Rad;
  // A positive pitch looks down, hence the minus on y: at 30 degrees the direction is about (0.87,
  // -0.5, 0).
  ExpectNear(source->GetLookDirection(), {std::cos(rad), -std::sin(rad), 0});
  // The look position is the camera's own position, so it follows when the pitch moves the camera.
  ExpectNear(source->GetLookPosition(), controller->transform()->position());

  // The motor lets go of a controller that is gone.
  Engine::DestroyImmediate(controller->gameObject());
  // The motor has to answer null here; a pointer kept to the destroyed controller would dangle.
  EXPECT_EQ(c.motor->LookSource(), nullptr);
}

// In first person the camera hangs under the character's head, so destroying the character would
// take the camera along. Attaching null has to move it back under the controller first.
TEST_F(ControllerTest, AttachingNoneDeactivatesAndBringsTheFirstPersonCameraHome) {
  CameraController* controller = MakeController();
  TestCharacter c = MakeCharacter({0, 0, 0}, 0, /*humanoid=*/true);
  controller->AttachCharacter(c.motor);
  controller->SetViewType<FirstPerson>();
  Engine::Transform* fpCamera = controller->FirstPersonCamera()->transform();
  // This has to hold before the detach, or finding the camera under the controller afterwards
  // would prove nothing.
  ASSERT_EQ(fpCamera->parent(), c.head);

  controller->AttachCharacter(nullptr);
  EXPECT_EQ(controller->ViewType(), nullptr);
  EXPECT_FLOAT_EQ(controller->FindViewType<FirstPerson>()->Pitch(), 0);
  EXPECT_EQ(fpCamera->parent(), controller->transform());
  // The character can go now without taking the camera with it.
  Engine::DestroyImmediate(c.object);
  ASSERT_NE(controller->FirstPersonCamera(), nullptr);
  controller->Move(5, 5, {0, 0});  // no view: nothing moves, nothing breaks
}

// The reset is checked twice: called directly, then through EndGame, which reaches the controller
// by way of GameComponents.
TEST_F(ControllerTest, ResetPositionAndRotationAtTheEndOfAGame) {
  CameraController* controller = MakeController();
  TestCharacter c = MakeCharacter({3, 0, 4}, 45);
  controller->AttachCharacter(c.motor);
  controller->SetViewType<ThirdPerson>();
  // The view has to have moved the camera away from the origin first, otherwise the reset below
  // would pass without doing anything.
  ASSERT_GT(Engine::Magnitude(controller->transform()->position()), 1.0f);

  controller->ResetPositionAndRotation();
  ExpectNear(controller->transform()->position(), {0, 0, 0});
  // The quaternion is written with w first, so (1, 0, 0, 0) is no rotation and the angle to it
  // must be 0.
  EXPECT_FLOAT_EQ(Engine::QuaternionAngle(controller->transform()->rotation(), Engine::Quaternion(1, 0, 0, 0)), 0);

  // The driver's EndGame does it through GameComponents.
  controller->Move(20, 10, {0, 0});
  auto* components = world.CreateObject("GameComponents")->AddComponent<Framework::GameComponents>();
  components->m_CameraController = controller;
  Framework::FrameworkManager* driver = nullptr;
  {
    Engine::LogCapture quiet;  // a driver without its network template says so
    driver = world.CreateObject("Driver")->AddComponent<Framework::FrameworkManager>();
  }
  // The Move after the first reset applied the view again, so this call has a turned camera to
  // bring back. Forward (0, 0, 1) is the direction of an unrotated transform.
  driver->EndGame(true);
  ExpectNear(controller->transform()->position(), {0, 0, 0});
  ExpectNear(controller->transform()->forward(), {0, 0, 1});
}

// Runs a player's whole life once for each saved perspective: Initialize attaches the character
// and picks the view from the saved flag, and Despawn detaches it again. Nothing in the test calls
// AttachCharacter or SetViewType itself.
TEST_F(ControllerTest, ThePlayerSetsUpTheCameraWithTheSavedPerspectiveAndLetsGoOnDespawn) {
  for (const bool savedFirstPerson : {false, true}) {
    SCOPED_TRACE(savedFirstPerson ? "first person saved" : "third person saved");
    CameraController* controller = MakeController();
    auto* components = world.CreateObject("GameComponents")->AddComponent<Framework::GameComponents>();
    components->m_CameraController = controller;
    // Set before Initialize, which chooses the first view from it.
    CameraController::SetIsFirstPersonSaved(savedFirstPerson);

    TestCharacter c = MakeCharacter({0, 0, 0}, 0, /*humanoid=*/true, /*player=*/true);
    auto* identity = c.object->GetComponent<Framework::NetworkCharacter>();
    c.object->GetComponent<Controller::Character::PlayerCharacter>()->Initialize(0);

    EXPECT_EQ(controller->CharacterLocomotion(), c.motor);
    EXPECT_EQ(c.motor->LookSource(), static_cast<Controller::Character::ILookSource*>(controller));
    // Exactly one event, carrying the saved value: the set-up must not pass through the other
    // perspective on its way.
    EXPECT_EQ(c.probe->changes, (std::vector<bool>{savedFirstPerson}));
    Engine::Transform* fpCamera = controller->FirstPersonCamera()->transform();
    // With first person saved the camera sits under the head; otherwise it never leaves the
    // controller.
    EXPECT_EQ(fpCamera->parent(), savedFirstPerson ? c.head : controller->transform());

    identity->Despawn();
    world.Step();
    EXPECT_EQ(controller->ViewType(), nullptr);
    ASSERT_NE(controller->FirstPersonCamera(), nullptr);  // not destroyed with the head
    EXPECT_EQ(controller->FirstPersonCamera()->transform()->parent(), controller->transform());

    Engine::DestroyImmediate(components->gameObject());
    Engine::DestroyImmediate(controller->gameObject());
    // The saved perspective and the GameComponents state are static and outlive the objects
    // destroyed above, so they are reset to keep one pass from leaking into the next.
    CameraController::ResetStatics();
    Framework::GameComponents::ResetStatics();
  }
}

// Scripted mouse movement goes through the input system, the player's handler and the controller
// to the view. Comparing the view's total turn with the sum of what the handler gave out shows
// whether a frame's look was missed or applied twice.
TEST_F(ControllerTest, ThePlayersLookTurnsTheCameraOnceAFrame) {
  Engine::Application::AddSystem(std::make_shared<Engine::InputSystem>());
  auto pad = std::make_shared<Engine::ScriptedInputSource>();
  Engine::Input::AddSource(pad);
  CameraController* controller = MakeController();
  world.CreateObject("GameComponents")->AddComponent<Framework::GameComponents>()->m_CameraController = controller;
  TestCharacter c = MakeCharacter({0, 0, 0}, 0, false, /*player=*/true, [](SceneObject* object) {
    object->AddComponent<Controller::Character::TouchControlsInput>();
    object->AddComponent<Controller::Character::PlayerLocomotionHandler>();
  });
  auto* handler = c.object->GetComponent<Controller::Character::PlayerLocomotionHandler>();
  c.object->GetComponent<Controller::Character::PlayerCharacter>()->Initialize(0);
  auto* third = controller->FindViewType<ThirdPerson>();
  ASSERT_EQ(controller->ViewType(), third);
  // Two frames run before the starting angles are read, so that what follows is measured against a
  // view already in use.
  world.Step(2);
  const float startYaw = third->Yaw(), startPitch = third->Pitch();

  // The camera gets exactly what the handler hands over each frame: (look x, -look y).
  Engine::Vector2 handed(0, 0);
  for (int frame = 0; frame < 6; ++frame) {
    pad->MoveMouse({30, 20});
    world.Step();
    // Read after the step, so it is the look of the frame just run. Had the camera used it twice
    // in a frame, the yaw would have turned by twice this sum.
    handed += handler->CameraLook();
  }
  EXPECT_GT(handed.x, 0);
  EXPECT_FLOAT_EQ(third->Yaw() - startYaw, handed.x);
  EXPECT_FLOAT_EQ(third->Pitch() - startPitch, handed.y);  // mouse up looks up
  // The mouse moves by +20 on y, yet the pitch drops, because a larger pitch looks further down.
  EXPECT_LT(third->Pitch(), startPitch);
  // The pad was added through a static call and is not tied to this world, so the input state is
  // reset by hand.
  Engine::Input::Reset();
}

class SwitchButtonTest : public CameraWorld {
 protected:
  // The order matters for set-up: GameComponents holds the controller and the object has its
  // Button before CameraSwitchButton is added. No view is chosen here, so each test starts from a
  // controller without one.
  SwitchButtonTest() {
    controller = MakeController();
    world.CreateObject("GameComponents")->AddComponent<Framework::GameComponents>()->m_CameraController = controller;
    character = MakeCharacter();
    controller->AttachCharacter(character.motor);
    SceneObject* object = world.CreateObject("CameraSwitch");
    button = object->AddComponent<Engine::Button>();
    object->AddComponent<Controller::Camera::CameraSwitchButton>();
  }
  CameraController* controller = nullptr;
  TestCharacter character;
  Engine::Button* button = nullptr;
};

// Every click changes both the active view and the saved flag, and publishes one event, so three
// clicks leave three alternating entries.
TEST_F(SwitchButtonTest, ClicksToggleThePerspectiveAndRememberIt) {
  // No view yet: the first click goes to first person.
  ASSERT_TRUE(button->Click());
  EXPECT_NE(dynamic_cast<FirstPerson*>(controller->ViewType()), nullptr);
  EXPECT_TRUE(CameraController::IsFirstPersonSaved());
  button->Click();
  EXPECT_EQ(controller->ViewType(), controller->FindViewType<ThirdPerson>());
  EXPECT_FALSE(CameraController::IsFirstPersonSaved());
  button->Click();
  EXPECT_TRUE(CameraController::IsFirstPersonSaved());
  EXPECT_EQ(character.probe->changes, (std::vector<bool>{true, false, true}));
}

TEST_F(SwitchButtonTest, TheSwitchCameraKeyTogglesLikeAClick) {
  Engine::Application::AddSystem(std::make_shared<Engine::InputSystem>());
  auto keys = std::make_shared<Engine::ScriptedInputSource>();
  Engine::Input::AddSource(keys);
  world.Step();
  keys->TapButton("SwitchCamera");
  world.Step();
  EXPECT_NE(dynamic_cast<FirstPerson*>(controller->ViewType()), nullptr);
  // Three is an odd number on purpose for this check: a toggle in each of these frames would go
  // third, first, third and end in the wrong view.
  world.Step(3);  // held for one frame only: no further toggles
  EXPECT_NE(dynamic_cast<FirstPerson*>(controller->ViewType()), nullptr);
  keys->TapButton("SwitchCamera");
  world.Step();
  EXPECT_EQ(controller->ViewType(), controller->FindViewType<ThirdPerson>());
  // Two taps, two events: the idle frames in between added none.
  EXPECT_EQ(character.probe->changes, (std::vector<bool>{true, false}));
  Engine::Input::Reset();
}

// While the ragdoll view is active a click must neither change the view nor publish anything.
TEST_F(SwitchButtonTest, ClicksDuringTheRagdollViewAreIgnored) {
  CameraController::SetIsFirstPersonSaved(true);
  controller->SetViewType<Ragdoll>();
  button->Click();
  EXPECT_EQ(controller->ViewType(), controller->FindViewType<Ragdoll>());
  EXPECT_TRUE(CameraController::IsFirstPersonSaved());
  // The one entry was published by the switch to the ragdoll view; a click that got through would
  // have added a second.
  EXPECT_EQ(character.probe->changes, (std::vector<bool>{false}));
}

// Only the switch component is destroyed and its Button lives on. The switch has to take its
// listener off onClick, or a later click would call into a destroyed component.
TEST_F(SwitchButtonTest, ADestroyedSwitchNoLongerListens) {
  Engine::DestroyImmediate(button->gameObject()->GetComponent<Controller::Camera::CameraSwitchButton>());
  EXPECT_EQ(button->onClick.Count(), 0u);
}

}  // namespace
}  // namespace CameraTest
