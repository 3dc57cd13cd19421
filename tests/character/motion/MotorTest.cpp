// The motor: throttle growth and decay, square input travel, gravity and its cap, external forces,
// ground state and its event, walls, step climbing against ramps, movement types and turning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "character/ILookSource.h"
#include "character/MathUtility.h"
#include "character/MovementType.h"
#include "engine/core/Log.h"
#include "tests/character/motion/MotionTestWorld.h"

namespace MotionTest {
namespace {

using Controller::Character::MathUtility;
using Controller::Character::MovementTypes::FirstPerson;
using Controller::Character::MovementTypes::ThirdPerson;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

constexpr float kGroundSpeed = 0.18f / 0.27f;  // gain / damping with the default tuning

class MotorTest : public MotionWorld {
 protected:
  MotorTest() { BuildCourse(); }
};

TEST_F(MotorTest, ThrottleSettlesAtGainOverDampingAndDecaysByOneOver127OnTheGround) {
  TestCharacter c = MakeCharacter({0, 0, -8});
  c.handler->SetInput(0, 1);
  StepSeconds(1.5f);
  ASSERT_TRUE(c.motor->IsGrounded());
  EXPECT_NEAR(glm::length(c.motor->MotorThrottle()), kGroundSpeed, 1e-3f);
  // The body moves by the throttle times the step length.
  const Vector3 before = c.Position();
  StepFixed();
  EXPECT_NEAR(c.Position().z - before.z, kGroundSpeed * 0.02f, 1e-4f);

  c.handler->SetInput(0, 0);
  const float start = glm::length(c.motor->MotorThrottle());
  for (int i = 1; i <= 3; ++i) {
    StepFixed();
    EXPECT_NEAR(glm::length(c.motor->MotorThrottle()), start / std::pow(1.27f, static_cast<float>(i)), 1e-5f) << i;
  }
}

TEST_F(MotorTest, InTheAirTheThrottleKeepsItsValueWithoutInput) {
  // High above the floor the gravity term is still tiny after a few steps: the character is airborne.
  TestCharacter c = MakeCharacter({0, 40, -8});
  c.handler->SetInput(0, 1);
  StepFixed(30);
  ASSERT_FALSE(c.motor->IsGrounded());
  const Vector3 airborne = c.motor->MotorThrottle();
  EXPECT_GT(airborne.z, 0.1f);
  c.handler->SetInput(0, 0);
  StepFixed(10);
  EXPECT_FLOAT_EQ(c.motor->MotorThrottle().z, airborne.z);
  EXPECT_FLOAT_EQ(c.motor->MotorThrottle().x, airborne.x);
}

TEST_F(MotorTest, InputMagnitudeIsTheLargerComponentNotTheVectorLength) {
  struct Case {
    float x, y, speed;
  };
  const Case cases[] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 1}, {-1, 1, 1}, {0.5f, 0.5f, 0.5f}, {0.3f, -0.6f, 0.6f}};
  float x = -9;
  for (const Case& k : cases) {
    TestCharacter c = MakeCharacter({x, 0, -6});
    x += 2.5f;
    c.handler->SetInput(k.x, k.y);
    StepSeconds(1.5f);
    const Vector3 throttle = c.motor->MotorThrottle();
    EXPECT_NEAR(glm::length(throttle), kGroundSpeed * k.speed, 2e-3f) << k.x << "," << k.y;
    // The direction is the input's (character space = world space at yaw 0).
    const Vector3 want = glm::normalize(Vector3(k.x, 0, k.y));
    EXPECT_NEAR(glm::dot(glm::normalize(throttle), want), 1.0f, 1e-4f) << k.x << "," << k.y;
    Engine::DestroyImmediate(c.object);
  }
}

TEST_F(MotorTest, ThrottleTurnsWithTheBody) {
  TestCharacter c = MakeCharacter({0, 0, -8});
  c.handler->SetInput(0, 1);
  StepSeconds(1.5f);
  c.handler->SetYaw(90);
  StepFixed(2);
  // Heading east now: the forward speed went with the body.
  EXPECT_NEAR(c.motor->MotorThrottle().x, kGroundSpeed, 2e-3f);
  EXPECT_NEAR(c.motor->MotorThrottle().z, 0, 2e-3f);
}

TEST_F(MotorTest, ExternalForceIgnoresItsModeAndDecaysByGroundOrAirDamping) {
  TestCharacter ground = MakeCharacter({-6, 0, -8});
  TestCharacter air = MakeCharacter({6, 40, -8});
  StepFixed(2);
  ASSERT_TRUE(ground.motor->IsGrounded());
  ASSERT_FALSE(air.motor->IsGrounded());
  ground.motor->AddForce({2, 0, 0}, Engine::ForceMode::Impulse);
  air.motor->AddForce({1, 0, 0}, Engine::ForceMode::Force);
  air.motor->AddForce({1, 0, 0}, Engine::ForceMode::VelocityChange);
  const Vector3 groundStart = ground.Position();
  StepFixed();
  EXPECT_NEAR(ground.motor->ExternalForce().x, 2.0f / (1 + 0.02f * 60 * 0.1f), 1e-5f);
  EXPECT_NEAR(air.motor->ExternalForce().x, 2.0f / (1 + 0.02f * 60 * 0.05f), 1e-5f);
  // The force is a displacement rate: 2 × 0.02 in the first step.
  EXPECT_NEAR(ground.Position().x - groundStart.x, 0.04f, 1e-4f);
  StepFixed();
  EXPECT_NEAR(ground.motor->ExternalForce().x, 2.0f / std::pow(1.12f, 2.0f), 1e-5f);
}

TEST_F(MotorTest, GravityStopsGrowingAtItsCapAndResetsInOneStepOnLanding) {
  TestCharacter c = MakeCharacter({0, 3, -8});
  c.motor->m_MaxGravitySpeed = 0.02f;
  c.motor->m_GravityAcceleration = 0.05f;
  float previous = 0;
  int capped = 0;
  while (!c.motor->IsGrounded() && counter->steps < 400) {
    StepFixed();
    const float g = std::fabs(c.motor->Gravity().y);
    if (g >= 0.02f) {
      if (capped++ > 0) {
        EXPECT_FLOAT_EQ(g, previous) << "the gravity term grew past its cap";
      }
    } else {
      EXPECT_GE(g, previous);
    }
    previous = g;
  }
  EXPECT_GT(capped, 5);
  ASSERT_TRUE(c.motor->IsGrounded());
  // Grounded is announced a little above the floor; the term stays at its cap until the feet touch,
  // then drops to zero in one step.
  for (int i = 0; i < 30 && c.motor->Gravity().y != 0; ++i) {
    EXPECT_FLOAT_EQ(std::fabs(c.motor->Gravity().y), previous);
    StepFixed();
  }
  EXPECT_EQ(c.motor->Gravity(), Vector3(0));
  EXPECT_EQ(c.motor->GravityAmount(), 0.0f);
  StepFixed(5);
  EXPECT_EQ(c.motor->Gravity(), Vector3(0));
  EXPECT_NEAR(c.Position().y, 0.0f, 0.03f);
}

TEST_F(MotorTest, GroundedEventOnceOnLandingAndOnceWhenWalkingOffTheLedge) {
  // Standing on the ledge's edge, then walking off to the south.
  TestCharacter c = MakeCharacter({-6, 2.5f, 4.6f}, {}, 180);
  std::vector<bool> events;
  auto handler = Engine::Delegate<void(bool)>::Lambda(nullptr, [&](bool grounded) { events.push_back(grounded); });
  EventHandler::Subscribe(c.object, CharacterEvents::OnCharacterIsGroundedChanged, handler);
  StepSeconds(1);
  EXPECT_EQ(events, (std::vector<bool>{true}));
  EXPECT_NEAR(c.Position().y, 2.0f, 0.03f);
  c.handler->SetInput(0, 1);
  c.handler->SetYaw(180);
  StepSeconds(3);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[1], false);
  EXPECT_EQ(events[2], true);
  EXPECT_NEAR(c.Position().y, 0.0f, 0.03f);
}

TEST_F(MotorTest, WalkingIntoAWallStopsAtTheWallWithoutPassingIt) {
  TestCharacter c = MakeCharacter({10, 0, -8}, {}, 90);
  c.handler->SetYaw(90);
  c.handler->SetInput(0, 1);
  c.motor->SetMotorAcceleration({2, 0, 2});  // fast, so it meets the wall soon
  StepSeconds(4);
  // The wall's face is at x = 12; the capsule's surface stops on it.
  EXPECT_LE(c.Position().x + 0.35f, 12.0f + 1e-3f);
  EXPECT_GT(c.Position().x + 0.35f, 11.9f);
}

/// Largest horizontal displacement of one step while walking for `seconds`.
float WalkAndMeasure(MotionWorld& w, TestCharacter& c, float seconds) {
  float largest = 0;
  Vector3 last = c.Position();
  for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
    w.StepFixed();
    const Vector3 now = c.Position();
    largest = std::max(largest, glm::length(Engine::Vector2(now.x - last.x, now.z - last.z)));
    last = now;
  }
  return largest;
}

TEST_F(MotorTest, ALowStepIsClimbedAndARampIsWalkedWithoutStepHelp) {
  // The 0.3 m step: the step probe lifts the body and pushes it forward by the step speed.
  TestCharacter toStep = MakeCharacter({0, 0, 2});
  toStep.handler->SetInput(0, 1);
  const float stepPush = WalkAndMeasure(*this, toStep, 5);
  EXPECT_NEAR(toStep.Position().y, 0.3f, 0.03f);
  EXPECT_GT(toStep.Position().z, 4.3f);
  EXPECT_GE(stepPush, 0.09f) << "the step push (0.1 per step) never happened";

  // The 20° ramp: a slope, never a step; the feet follow it up.
  TestCharacter toRamp = MakeCharacter({6, 0, -1});
  toRamp.handler->SetInput(0, 1);
  const float rampPush = WalkAndMeasure(*this, toRamp, 5);
  EXPECT_LT(rampPush, 0.02f) << "the ramp was taken for a step";
  EXPECT_GT(toRamp.Position().z, 2.0f);
  const float surface = std::min(1.0f, toRamp.Position().z * std::tan(20.0f * Engine::Mathf::Deg2Rad));
  EXPECT_NEAR(toRamp.Position().y, surface, 0.06f);
}

TEST_F(MotorTest, AWallTallerThanTheStepHeightIsNotClimbed) {
  TestCharacter c = MakeCharacter({-6, 0, 1});  // walks north into the 2 m ledge
  c.handler->SetInput(0, 1);
  c.motor->SetMotorAcceleration({1, 0, 1});
  StepSeconds(5);
  EXPECT_NEAR(c.Position().y, 0.0f, 0.03f);
  EXPECT_LE(c.Position().z + 0.35f, 4.0f + 1e-3f);
}

TEST_F(MotorTest, RotateTurnsAtOnceButTheHandlersYawWinsTheNextStep) {
  TestCharacter c = MakeCharacter({0, 0, -8});
  StepFixed();
  c.motor->Rotate(90);
  EXPECT_NEAR(MathUtility::Heading(c.motor->Rotation()), 90, 1e-3f);
  StepFixed();
  EXPECT_NEAR(Engine::Mathf::DeltaAngle(MathUtility::Heading(c.motor->Rotation()), 0), 0, 1e-3f);
  c.handler->Rotate(135);
  EXPECT_NEAR(MathUtility::Heading(c.motor->Rotation()), 135, 1e-3f);
  StepFixed(3);
  EXPECT_NEAR(MathUtility::Heading(c.motor->Rotation()), 135, 1e-3f);
}

TEST_F(MotorTest, ResetRotationPositionClearsTheMotionState) {
  TestCharacter c = MakeCharacter({0, 40, -8});
  c.handler->SetInput(1, 1);
  c.motor->AddForce({1, 1, 1});
  StepFixed(20);
  c.motor->ResetRotationPosition();
  EXPECT_EQ(c.motor->MotorThrottle(), Vector3(0));
  EXPECT_EQ(c.motor->ExternalForce(), Vector3(0));
  EXPECT_EQ(c.motor->Gravity(), Vector3(0));
  EXPECT_EQ(c.motor->GravityAmount(), 0.0f);
  EXPECT_EQ(c.motor->Velocity(), Vector3(0));
  EXPECT_EQ(c.motor->InputVector(), Engine::Vector2(0));
}

TEST_F(MotorTest, PerspectiveEventsSwitchMovementTypesAndAMissingTypeIsLogged) {
  TestCharacter c = MakeCharacter({0, 0, -8});
  EXPECT_NE(dynamic_cast<FirstPerson*>(c.motor->MovementType()), nullptr);
  EventHandler::Execute(c.object, CharacterEvents::OnPerspectiveChanged, false);
  EXPECT_NE(dynamic_cast<ThirdPerson*>(c.motor->MovementType()), nullptr);
  EventHandler::Execute(c.object, CharacterEvents::OnPerspectiveChanged, true);
  EXPECT_NE(dynamic_cast<FirstPerson*>(c.motor->MovementType()), nullptr);

  // A motor whose list has only first person: the switch to third person is refused and logged.
  SceneObject* object = SceneObject::Create("FirstOnly");
  object->SetActive(false);
  object->AddComponent<Engine::CapsuleCollider>();
  object->AddComponent<Engine::Rigidbody>()->m_IsKinematic = true;
  auto* motor = object->AddComponent<CharacterLocomotion>();
  motor->m_MovementTypes.push_back(std::make_unique<FirstPerson>());
  object->SetActive(true);
  Engine::LogCapture capture;
  motor->SetMovementType<ThirdPerson>();
  EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error,
                               "Error: Unable to find the view type with name Controller.Character.MovementTypes.ThirdPerson."));
  EXPECT_NE(dynamic_cast<FirstPerson*>(motor->MovementType()), nullptr);
}

class FixedLook : public Controller::Character::ILookSource {
 public:
  Vector3 direction{0, 0, 1};
  Engine::SceneObject* SceneObject() const override { return nullptr; }
  Vector3 GetLookPosition() const override { return {0, 1.6f, 0}; }
  Vector3 GetLookDirection() const override { return direction; }
};

TEST_F(MotorTest, ThirdPersonTurnsTowardTheStickRelativeToTheLookAndKeepsHeadingWhenReleased) {
  TestCharacter c = MakeCharacter({0, 0, -8});
  EventHandler::Execute(c.object, CharacterEvents::OnPerspectiveChanged, false);
  FixedLook look;
  look.direction = {1, 0, 0};  // the camera looks east
  EventHandler::Execute<Controller::Character::ILookSource*>(c.object, CharacterEvents::OnCharacterAttachLookSource, &look);
  ASSERT_EQ(c.motor->LookSource(), &look);
  auto* third = dynamic_cast<ThirdPerson*>(c.motor->MovementType());
  ASSERT_NE(third, nullptr);

  // Released stick: no turn, however the camera moves.
  EXPECT_EQ(third->GetYawRotation(0, 0, 30, 10), 0.0f);
  // Stick forward: turn toward the camera's forward (east), a slerp step of 5 × 0.02 at a time.
  float yaw = c.handler->Yaw();
  for (int i = 0; i < 200; ++i) {
    yaw += third->GetYawRotation(0, 1, 0, 0);
    c.handler->SetYaw(yaw);
    c.handler->SetInput(0, 1);
    StepFixed();
  }
  EXPECT_NEAR(MathUtility::Heading(c.motor->Rotation()), 90, 0.5f);
  // Third person walks straight ahead with the input's strength.
  EXPECT_EQ(third->GetInputVector({1, 0}), Engine::Vector2(0, 1));
  EXPECT_EQ(third->GetInputVector({0.6f, 0.8f}), Engine::Vector2(0, 1));
  EXPECT_NEAR(third->GetInputVector({0.3f, 0.4f}).y, 0.5f, 1e-6f);
}

TEST(MathUtilityTest, InnerAnglesAndInverseTransforms) {
  EXPECT_FLOAT_EQ(MathUtility::ClampInnerAngle(-190), 170);
  EXPECT_FLOAT_EQ(MathUtility::ClampInnerAngle(190), -170);
  EXPECT_FLOAT_EQ(MathUtility::ClampInnerAngle(180), 180);
  EXPECT_FLOAT_EQ(MathUtility::ClampInnerAngle(-180), -180);
  const Engine::Quaternion r = Engine::Euler(0, 90, 0);
  const Vector3 local = MathUtility::InverseTransformDirection({1, 0, 0}, r);
  EXPECT_NEAR(local.z, 1, 1e-6f);
  // A rotation that was never set turns nothing.
  EXPECT_EQ(MathUtility::InverseTransformDirection({1, 2, 3}, Engine::Quaternion(0, 0, 0, 0)), Vector3(1, 2, 3));
  EXPECT_NEAR(MathUtility::Heading(MathUtility::InverseTransformQuaternion(r, Engine::Euler(0, 120, 0))), 30, 1e-3f);
}

// A character standing still reuses its ground sweeps (nothing it could meet has changed); every way
// the ground can change under it must still reach it. It stands on a 1 m pad in the open (x = -2,
// z = -6), rests, then the pad changes.
TEST_F(MotorTest, AStandingCharacterFollowsEveryChangeOfTheGroundUnderIt) {
  struct Case {
    const char* what;
    bool kinematicPad;
    std::function<void(SceneObject* pad)> change;
    float expectedY;  // of the feet, once settled
  };
  const Case cases[] = {
      {"static pad removed: falls to the floor", false, [](SceneObject* pad) { pad->SetActive(false); }, 0.0f},
      {"static pad lowered by 0.1 m: the ground stick follows", false,
       [](SceneObject* pad) { pad->transform()->SetPosition({-2, 0.4f, -6}); }, 0.9f},
      {"kinematic pad lowered by 0.1 m: the ground stick follows", true,
       [](SceneObject* pad) { pad->GetComponent<Engine::Rigidbody>()->MovePosition({-2, 0.4f, -6}); }, 0.9f},
      {"kinematic pad taken away sideways: falls to the floor", true,
       [](SceneObject* pad) { pad->GetComponent<Engine::Rigidbody>()->MovePosition({-6, 0.5f, -6}); }, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* pad = Box("Pad", {-2, 0.5f, -6}, {1.2f, 1, 1.2f});
    if (c.kinematicPad) {
      auto* body = pad->AddComponent<Engine::Rigidbody>();
      body->m_IsKinematic = true;
      body->m_UseGravity = false;
    }
    Engine::Physics::SyncTransforms();
    TestCharacter character = MakeCharacter({-2, 1.0f, -6});
    StepSeconds(1);
    ASSERT_NEAR(character.Position().y, 1.0f, 0.03f);
    ASSERT_TRUE(character.motor->IsGrounded());
    c.change(pad);
    StepSeconds(3);
    EXPECT_NEAR(character.Position().y, c.expectedY, 0.03f);
    EXPECT_TRUE(character.motor->IsGrounded());
    Engine::DestroyImmediate(character.object);
    Engine::DestroyImmediate(pad);
  }
}

// A character nobody steers rests: its steps are skipped while nothing around it changes. Resting must be
// invisible: the same script of nudges gives, step for step, exactly the poses of a motor that computes
// every step, and each nudge wakes the motor at once.
TEST_F(MotorTest, ARestingCharacterWakesForEveryNudgeAndMovesExactlyAsAComputedOne) {
  struct Pose {
    Vector3 position;
    Engine::Quaternion rotation;
    bool grounded;
    bool operator==(const Pose&) const = default;
  };
  struct Run {
    std::vector<Pose> poses;
    std::vector<bool> resting;
  };
  auto play = [&](bool allowRest) {
    CharacterLocomotion::SetRestingAllowed(allowRest);
    TestCharacter c = MakeCharacter({-2, 0, -6});
    SceneObject* slider = Box("Slider", {-2, 0.5f, -12}, {1, 1, 1});
    auto* body = slider->AddComponent<Engine::Rigidbody>();
    body->m_IsKinematic = true;
    body->m_UseGravity = false;
    SceneObject* crate = nullptr;
    Run run;
    for (int step = 0; step < 400; ++step) {
      if (step == 60) c.motor->AddForce({0.02f, 0, 0});
      if (step == 120) c.handler->SetInput(0, 1);
      if (step == 130) c.handler->SetInput(0, 0);
      if (step == 200) c.motor->Teleport(c.Position() + Vector3(0, 0, 0.5f));
      if (step == 250) crate = Box("Crate", c.Position() + Vector3(0, 0.1f, 0.9f), {1, 0.4f, 1});  // a step appears
      // A kinematic block slides past the character's side and away again.
      if (step >= 300 && step < 340) body->MovePosition({-2 + 1.0f, 0.5f, -12 + 0.25f * (step - 299)});
      StepFixed();
      run.poses.push_back({c.Position(), c.object->transform()->rotation(), c.motor->IsGrounded()});
      run.resting.push_back(c.motor->IsResting());
    }
    if (crate) Engine::DestroyImmediate(crate);
    Engine::DestroyImmediate(slider);
    Engine::DestroyImmediate(c.object);
    CharacterLocomotion::SetRestingAllowed(true);
    return run;
  };
  const Run computed = play(false);
  const Run rested = play(true);
  ASSERT_EQ(computed.poses.size(), rested.poses.size());
  for (size_t i = 0; i < computed.poses.size(); ++i) {
    ASSERT_EQ(computed.poses[i], rested.poses[i]) << "step " << i;
    EXPECT_FALSE(computed.resting[i]);
  }
  // It rested before the push, after it settled, and between the nudges; every nudge woke it that step.
  EXPECT_TRUE(rested.resting[59]);
  for (int nudge : {60, 120, 200, 250}) EXPECT_FALSE(rested.resting[nudge]) << "step " << nudge;
  EXPECT_TRUE(rested.resting[299]);
  const long restingSteps = std::count(rested.resting.begin(), rested.resting.end(), true);
  EXPECT_GT(restingSteps, 200);
}

}  // namespace
}  // namespace MotionTest
