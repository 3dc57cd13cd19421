// The player's input: button edges and axes through the input component, what reaches the motor
// (clamped, released, diagonal), the dead character taking no input until revived, ability buttons,
// and the look in first and third person, including frames that do not line up with physics steps.
#include <cmath>

#include "character/MovementAbilities.h"
#include "character/MathUtility.h"
#include "engine/core/Log.h"
#include "tests/character/input/InputTestWorld.h"

namespace InputTest {
namespace {

using Controller::Character::HeightChange;
using Controller::Character::Jump;
using Controller::Character::MathUtility;
using Controller::Character::SpeedChange;
using Engine::KeyCode;
using Engine::Vector2;

Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0, v.z); }

class PlayerInputTest : public InputWorld {
 protected:
  void SetUp() override { BuildFloor(); }
  float Heading(const TestPlayer& p) const { return MathUtility::Heading(p.motor->Rotation()); }
};

// What a button reads frame by frame through the player input, as the abilities see it.
TEST_F(PlayerInputTest, ButtonEdgesLastExactlyOneFrame) {
  TestPlayer p = MakePlayer({0, 0, 0});
  struct Frame {
    const char* action;
    bool held, down, up;
  };
  const Frame frames[] = {
      {"press", true, true, false},     {"hold", true, false, false},   {"release", false, false, true},
      {"idle", false, false, false},    {"tap", true, true, false},     {"after tap", false, false, true},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.action);
    const std::string action = f.action;
    if (action == "press") pad->PressButton("Jump");
    if (action == "release") pad->ReleaseButton("Jump");
    if (action == "tap") pad->TapButton("Jump");
    Step();
    EXPECT_EQ(p.input->GetButton("Jump"), f.held);
    EXPECT_EQ(p.input->GetButtonDown("Jump"), f.down);
    EXPECT_EQ(p.input->GetButtonUp("Jump"), f.up);
  }
}

// What the motor receives in the next physics step for each kind of stick input (first person: the
// movement vector is the input itself).
TEST_F(PlayerInputTest, MovementAxesReachTheMotorClampedAndRaw) {
  struct Case {
    const char* name;
    std::function<void(Engine::ScriptedInputSource&)> input;
    Vector2 expected;
  };
  const Case cases[] = {
      {"D key", [](auto& s) { s.PressKey(KeyCode::D); }, {1, 0}},
      {"W and S cancel", [](auto& s) { s.PressKey(KeyCode::W), s.PressKey(KeyCode::S); }, {0, 0}},
      {"keys are raw, not smoothed", [](auto& s) { s.PressKey(KeyCode::A); }, {-1, 0}},
      {"scripted value beyond the stick's travel", [](auto& s) { s.SetAxis("Vertical", 2.5f); }, {0, 1}},
      {"pad inside the dead zone", [](auto& s) { s.SetGamepadAxis(Engine::GamepadAxis::LeftX, 0.1f); }, {0, 0}},
      {"pad full left, down", [](auto& s) {
         s.SetGamepadAxis(Engine::GamepadAxis::LeftX, -1), s.SetGamepadAxis(Engine::GamepadAxis::LeftY, -1);
       }, {-1, -1}},
  };
  TestPlayer p = MakePlayer({0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pad->ReleaseAll();
    for (auto axis : {Engine::GamepadAxis::LeftX, Engine::GamepadAxis::LeftY}) pad->SetGamepadAxis(axis, 0);
    c.input(*pad);
    Step(2);  // the frame that reads the input, then the physics step that hands it on
    EXPECT_FLOAT_EQ(p.motor->InputVector().x, c.expected.x);
    EXPECT_FLOAT_EQ(p.motor->InputVector().y, c.expected.y);
  }
}

TEST_F(PlayerInputTest, ReleasingTheStickGivesExactlyZeroInTheNextStep) {
  TestPlayer p = MakePlayer({0, 0, 0});
  pad->SetAxis("Horizontal", 0.6f);
  pad->SetAxis("Vertical", -0.3f);
  Step(3);
  ASSERT_FLOAT_EQ(p.motor->InputVector().x, 0.6f);
  pad->ClearAxis("Horizontal");
  pad->ClearAxis("Vertical");
  Step(2);
  EXPECT_EQ(p.motor->InputVector(), Vector2(0, 0));
}

// Full diagonal input moves the character as fast as full forward input: its strength is the larger
// component, not the vector's length.
TEST_F(PlayerInputTest, DiagonalInputIsNotFasterThanStraightInput) {
  TestPlayer p = MakePlayer({0, 0, 0});
  Step(2);
  auto walk = [&](std::initializer_list<KeyCode> keys) {
    pad->ReleaseAll();
    Step(40);  // come to rest
    const Vector3 from = p.Position();
    for (KeyCode k : keys) pad->PressKey(k);
    Step(64);
    return Flat(p.Position() - from);
  };
  const Vector3 straight = walk({KeyCode::W});
  const Vector3 diagonal = walk({KeyCode::W, KeyCode::D});
  ASSERT_GT(glm::length(straight), 0.1f);
  EXPECT_NEAR(glm::length(diagonal), glm::length(straight), 0.01f * glm::length(straight));
  EXPECT_NEAR(std::atan2(diagonal.x, diagonal.z) * Engine::Mathf::Rad2Deg, 45.0f, 0.5f);
}

// A dead character takes no input: its input component is disabled by the death and answers nothing
// until the revive enables it again.
TEST_F(PlayerInputTest, DeadCharacterIgnoresInputUntilRevived) {
  auto jump = std::make_unique<Jump>();
  jump->m_StartType = Ability::AbilityStartType::ButtonDown;
  jump->m_InputNames = {"Jump"};
  TestPlayer p = MakePlayer({0, 0, 0}, Abilities(std::move(jump)));
  pad->PressKey(KeyCode::W);
  Step(10);
  ASSERT_GT(p.Position().z, 0.01f);

  Kill(p);
  EXPECT_FALSE(p.input->enabled());
  Step(2);
  EXPECT_EQ(p.motor->InputVector(), Vector2(0, 0));
  EXPECT_EQ(p.input->GetAxisRaw("Vertical"), 0.0f);
  pad->TapButton("Jump");
  Step(2);
  EXPECT_FALSE(p.Get<Jump>()->IsActive()) << "an ability button does nothing while dead";

  p.health->Revive();
  EXPECT_TRUE(p.input->enabled());
  Step(2);
  EXPECT_FLOAT_EQ(p.motor->InputVector().y, 1.0f) << "the key still held moves the revived character";
  pad->TapButton("Jump");
  Step(2);
  EXPECT_TRUE(p.Get<Jump>()->IsActive());
}

// Each ability tests its own input names: one button in two lists starts both when the arbitration
// lets both run (two concurrent abilities), and their release stops both.
TEST_F(PlayerInputTest, OneButtonInTwoAbilitiesStartsAndStopsBoth) {
  auto crouch = std::make_unique<HeightChange>();
  auto slow = std::make_unique<SpeedChange>();
  for (Ability* a : std::initializer_list<Ability*>{crouch.get(), slow.get()}) {
    a->m_StartType = Ability::AbilityStartType::ButtonDown;
    a->m_StopType = Ability::AbilityStopType::ButtonUp;
    a->m_InputNames = {"Sprint", "Crouch"};
  }
  TestPlayer p = MakePlayer({0, 0, 0}, Abilities(std::move(crouch), std::move(slow)));
  Step(2);
  pad->PressButton("Crouch");
  Step();
  EXPECT_TRUE(p.Get<HeightChange>()->IsActive());
  EXPECT_TRUE(p.Get<SpeedChange>()->IsActive());
  Step(3);
  EXPECT_TRUE(p.Get<HeightChange>()->IsActive()) << "held, not pressed again: nothing changes";
  pad->ReleaseButton("Crouch");
  Step();
  EXPECT_FALSE(p.Get<HeightChange>()->IsActive());
  EXPECT_FALSE(p.Get<SpeedChange>()->IsActive());
}

TEST_F(PlayerInputTest, LookTurnsTheBodyInFirstPersonButOnlyTheCameraInThirdPerson) {
  TestPlayer first = MakePlayer({-3, 0, 0}, {}, true);
  TestPlayer third = MakePlayer({3, 0, 0}, {}, false);
  Step(2);
  const float firstHeading = Heading(first), thirdHeading = Heading(third);
  // 50 px right with the shipped sensitivity 0.1: 5 per frame.
  pad->MoveMouse({50, 0});
  Step();  // the frame that reads the motion
  Step();  // the physics step that applies it
  EXPECT_NEAR(Engine::Mathf::DeltaAngle(firstHeading, Heading(first)), 5.0f, 1e-3f);
  EXPECT_NEAR(Engine::Mathf::DeltaAngle(thirdHeading, Heading(third)), 0.0f, 1e-4f)
      << "no stick input: third person keeps the heading";
  EXPECT_FLOAT_EQ(third.handler->CameraLook().x, 5.0f) << "but the camera gets the look";
  Step();
  EXPECT_FLOAT_EQ(third.handler->CameraLook().x, 0.0f) << "taken once";
}

// Frames and physics steps do not line up: a frame with two steps applies its look twice, a frame
// without a step loses its look.
TEST_F(PlayerInputTest, LookOfAFrameIsAppliedByEachOfItsStepsAndLostWithoutOne) {
  TestPlayer p = MakePlayer({0, 0, 0});
  Step(2);
  struct Case {
    const char* name;
    float nextFrame;  // length of the frame after the one that read the look [s]
    float expectedTurn;
  };
  const Case cases[] = {{"one step", kStep, 4}, {"two steps", 2 * kStep, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float before = Heading(p);
    pad->MoveMouse({40, 0});
    world.StepBy(kStep);  // reads the look (and runs one step with the previous, empty frame)
    world.StepBy(c.nextFrame);
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(before, Heading(p)), c.expectedTurn, 1e-3f);
  }
  // A frame too short for a physics step: its look never reaches the motor.
  const float before = Heading(p);
  pad->MoveMouse({40, 0});
  world.StepBy(kStep / 4);  // reads it, no step
  world.StepBy(kStep / 4);  // the next frame starts from zero, no step
  world.StepBy(kStep);
  EXPECT_NEAR(Engine::Mathf::DeltaAngle(before, Heading(p)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace InputTest
