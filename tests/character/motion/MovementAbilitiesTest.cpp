// The movement abilities on the fixture course: when a fall starts and ends, jumps that leave the
// ground and jumps that do not, crouching and the capsule, sprint stamina, speed changes, and the
// rules between them.
#include <gtest/gtest.h>

#include <vector>

#include "character/MovementAbilities.h"
#include "tests/character/motion/MotionTestWorld.h"

namespace MotionTest {
namespace {

using Controller::Character::Fall;
using Controller::Character::HeightChange;
using Controller::Character::Jump;
using Controller::Character::SpeedChange;
using Controller::Character::Sprint;
using Start = Ability::AbilityStartType;
using Stop = Ability::AbilityStopType;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

constexpr float kGroundSpeed = 0.18f / 0.27f;

template <typename T> std::unique_ptr<T> Make(Start start = Start::Manual, Stop stop = Stop::Manual) {
  auto ability = std::make_unique<T>();
  ability->m_StartType = start;
  ability->m_StopType = stop;
  return ability;
}

/// The movement set as the character templates order it.
std::vector<std::unique_ptr<Ability>> MovementSet(float jumpForce = 9) {
  auto jump = Make<Jump>(Start::Manual, Stop::Automatic);
  jump->m_JumpForce = jumpForce;
  return Abilities(std::move(jump), Make<Fall>(Start::Automatic, Stop::Automatic), Make<HeightChange>(),
                   Make<Sprint>(), Make<SpeedChange>());
}

class MovementAbilitiesTest : public MotionWorld {
 protected:
  MovementAbilitiesTest() { BuildCourse(); }

  /// Records "OnCharacterAbilityActive" as (type name, active).
  void Record(const TestCharacter& c) {
    EventHandler::Subscribe(c.object, CharacterEvents::OnCharacterAbilityActive,
                            Engine::Delegate<void(Ability*, bool)>::Lambda(nullptr, [this](Ability* a, bool on) {
                              events.emplace_back(a->TypeName(), on);
                            }));
  }
  std::vector<std::pair<std::string, bool>> events;
};

TEST_F(MovementAbilitiesTest, FallNeedsNoGroundWithinTheMinimumFallHeight) {
  struct Case {
    float height, minFall;
    bool canStart;
  };
  // 0.35 m up is airborne for the motor (its probe reaches about 0.31 m below the feet).
  const Case cases[] = {{0.35f, 0.4f, false}, {0.6f, 0.4f, true}, {0.35f, 0.0f, true}, {0.0f, 0.4f, false}};
  for (const Case& k : cases) {
    auto fall = Make<Fall>();
    fall->m_MinFallHeight = k.minFall;
    Fall* f = fall.get();
    TestCharacter c = MakeCharacter({0, k.height, -8}, Abilities(std::move(fall)));
    c.motor->m_GravityAcceleration = 0;  // hover while probing
    c.motor->m_Stickness = 0.01f;
    StepFixed();
    EXPECT_EQ(c.motor->IsGrounded(), k.height == 0.0f) << k.height;
    EXPECT_EQ(f->CanStartAbility(), k.canStart) << k.height << " " << k.minFall;
    Engine::DestroyImmediate(c.object);
  }
}

TEST_F(MovementAbilitiesTest, WalkingOffTheLowStepIsNoFallButOffTheLedgeIs) {
  TestCharacter c = MakeCharacter({0, 0.3f, 5.5f}, MovementSet());
  Record(c);
  c.handler->SetInput(0, 1);  // north, off the step's far edge (z = 6) onto the floor
  StepSeconds(2);
  EXPECT_NEAR(c.Position().y, 0.0f, 0.03f);
  EXPECT_TRUE(events.empty()) << "a 0.3 m drop started " << (events.empty() ? "" : events[0].first);

  TestCharacter high = MakeCharacter({-6, 2, 7.5f}, MovementSet());
  events.clear();
  Record(high);
  high.handler->SetInput(0, 1);  // off the ledge's north edge (z = 8)
  StepSeconds(3);
  EXPECT_NEAR(high.Position().y, 0.0f, 0.03f);
  EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{{"Fall", true}, {"Fall", false}}));
  EXPECT_FALSE(high.Get<Fall>()->IsActive());
}

TEST_F(MovementAbilitiesTest, JumpStartsOnlyOnTheGroundBlocksFallAndEndsAtTheTopOrOnLanding) {
  TestCharacter c = MakeCharacter({0, 0, -8}, MovementSet());
  Record(c);
  StepFixed(2);
  ASSERT_TRUE(c.motor->IsGrounded());
  ASSERT_TRUE(c.abilities->TryStartAbility<Jump>());
  float top = 0;
  bool fallTriedWhileJumping = false;
  for (int i = 0; i < 200; ++i) {
    StepFixed();
    top = std::max(top, c.Position().y);
    if (c.Get<Jump>()->IsActive() && !c.motor->IsGrounded()) {
      fallTriedWhileJumping = true;
      EXPECT_FALSE(c.abilities->TryStartAbility<Fall>()) << "a fall started during the jump";
      EXPECT_FALSE(c.abilities->TryStartAbility<Jump>()) << "a second jump in the air";
    }
  }
  EXPECT_TRUE(fallTriedWhileJumping);
  EXPECT_GT(top, 1.0f);
  EXPECT_NEAR(c.Position().y, 0.0f, 0.03f);
  // The jump ends by its own stop test at the top, the fall takes over and ends on landing.
  EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{
                        {"Jump", true}, {"Jump", false}, {"Fall", true}, {"Fall", false}}));
}

TEST_F(MovementAbilitiesTest, AJumpThatNeverLeavesTheGroundEndsTwoStepsLaterWithoutGroundEvents) {
  TestCharacter c = MakeCharacter({0, 0, -8}, MovementSet(0.3f));  // the default strength × mass 1
  Record(c);
  int groundEvents = 0;
  EventHandler::Subscribe(c.object, CharacterEvents::OnCharacterIsGroundedChanged,
                          Engine::Delegate<void(bool)>::Lambda(nullptr, [&](bool) { ++groundEvents; }));
  StepFixed(2);
  groundEvents = 0;
  ASSERT_TRUE(c.abilities->TryStartAbility<Jump>());
  StepSeconds(0.2f);
  EXPECT_FALSE(c.Get<Jump>()->IsActive());
  EXPECT_EQ(groundEvents, 0);
  EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{{"Jump", true}, {"Jump", false}}));
  EXPECT_GT(c.motor->ExternalForce().y, 0.0f) << "the push went into the motor's external force";
}

TEST_F(MovementAbilitiesTest, CrouchShrinksTheCapsuleKeepingItsBottomAndRestoresItExactly) {
  TestCharacter c = MakeCharacter({0, 0, -8}, MovementSet());
  std::vector<float> adjustments;
  EventHandler::Subscribe(c.object, CharacterEvents::OnHeightChangeAdjustHeight,
                          Engine::Delegate<void(float)>::Lambda(nullptr, [&](float a) { adjustments.push_back(a); }));
  const float height = c.capsule->height();
  const Vector3 center = c.capsule->center();
  ASSERT_TRUE(c.abilities->TryStartAbility<HeightChange>());
  EXPECT_FLOAT_EQ(c.capsule->height(), height - 0.4f);
  EXPECT_FLOAT_EQ(c.capsule->center().y, center.y - 0.2f);
  EXPECT_FLOAT_EQ(c.capsule->center().y - c.capsule->height() / 2, center.y - height / 2);

  // Crouched input is halved: the throttle settles at half the walking speed.
  c.handler->SetInput(0, 1);
  StepSeconds(1.5f);
  EXPECT_NEAR(glm::length(c.motor->MotorThrottle()), kGroundSpeed * 0.5f, 2e-3f);
  EXPECT_TRUE(c.motor->IsGrounded()) << "the lower capsule still finds the ground";

  ASSERT_TRUE(c.abilities->TryStopAbility<HeightChange>());
  EXPECT_EQ(c.capsule->height(), height);
  EXPECT_EQ(c.capsule->center(), center);
  EXPECT_EQ(adjustments, (std::vector<float>{-0.4f, 0.4f}));
}

TEST_F(MovementAbilitiesTest, CrouchIsConcurrentWithTheFall) {
  TestCharacter c = MakeCharacter({-6, 2, 7.5f}, MovementSet());
  ASSERT_TRUE(c.abilities->TryStartAbility<HeightChange>());
  c.handler->SetInput(0, 1);
  while (!c.Get<Fall>()->IsActive() && counter->steps < 500) StepFixed();
  EXPECT_TRUE(c.Get<HeightChange>()->IsActive());
  EXPECT_TRUE(c.Get<Fall>()->IsActive());
}

TEST_F(MovementAbilitiesTest, SprintSpendsStaminaStopsBelowTheMinimumAndRefillsWhenOff) {
  TestCharacter c = MakeCharacter({0, 0, -8}, MovementSet());
  Sprint* sprint = c.Get<Sprint>();
  EXPECT_FLOAT_EQ(sprint->CurrentStamina(), 100);
  StepFixed(2);

  sprint->SetCurrentStamina(0.1f);
  ASSERT_TRUE(c.abilities->TryStartAbility<Sprint>()) << "exactly the minimum may start";
  StepFixed();  // 0.1 - 0.02
  EXPECT_NEAR(sprint->CurrentStamina(), 0.08f, 1e-6f);
  StepFixed();  // below the minimum: stops, no drain this step
  EXPECT_FALSE(sprint->IsActive());
  EXPECT_NEAR(sprint->CurrentStamina(), 0.08f, 1e-6f);
  EXPECT_FALSE(c.abilities->TryStartAbility<Sprint>());
  StepFixed(50);  // one second off: +1
  EXPECT_NEAR(sprint->CurrentStamina(), 1.08f, 1e-4f);

  // Sprinting multiplies the input by 4: four times the walking speed.
  sprint->SetCurrentStamina(50);
  ASSERT_TRUE(c.abilities->TryStartAbility<Sprint>());
  c.handler->SetInput(0, 1);
  StepSeconds(1.5f);
  EXPECT_NEAR(glm::length(c.motor->MotorThrottle()), 4 * kGroundSpeed, 1e-2f);
  EXPECT_NEAR(sprint->CurrentStamina(), 50 - 1.5f, 1e-3f);

  // Refill passes the maximum by at most one step's worth.
  ASSERT_TRUE(c.abilities->TryStopAbility<Sprint>());
  sprint->SetCurrentStamina(99.99f);
  StepFixed(3);
  EXPECT_NEAR(sprint->CurrentStamina(), 100.01f, 1e-4f);
}

TEST_F(MovementAbilitiesTest, SprintAndSpeedChangeRules) {
  TestCharacter c = MakeCharacter({0, 0, -8}, MovementSet());
  StepFixed(2);
  ASSERT_TRUE(c.abilities->TryStartAbility<SpeedChange>());
  ASSERT_TRUE(c.abilities->TryStartAbility<Sprint>());
  EXPECT_FALSE(c.Get<SpeedChange>()->IsActive()) << "starting a sprint stops a speed change";
  EXPECT_FALSE(c.abilities->TryStartAbility<SpeedChange>()) << "no speed change while sprinting";
  ASSERT_TRUE(c.abilities->TryStopAbility<Sprint>());

  // A speed change multiplies the input by 3, and a crouch on top halves it again.
  ASSERT_TRUE(c.abilities->TryStartAbility<SpeedChange>());
  ASSERT_TRUE(c.abilities->TryStartAbility<HeightChange>());
  c.handler->SetInput(0, 1);
  StepSeconds(1.5f);
  EXPECT_NEAR(glm::length(c.motor->MotorThrottle()), 1.5f * kGroundSpeed, 5e-3f);
}

TEST_F(MovementAbilitiesTest, GroundedOnlyStartsTable) {
  // In the air (high above the floor): jump, sprint and a grounded speed change refuse; a speed
  // change that need not be grounded starts.
  auto list = MovementSet();
  auto loose = Make<SpeedChange>();
  loose->m_ShouldBeGrounded = false;
  list.push_back(std::move(loose));
  TestCharacter c = MakeCharacter({0, 30, -8}, std::move(list));
  StepFixed(2);
  ASSERT_FALSE(c.motor->IsGrounded());
  EXPECT_FALSE(c.abilities->TryStartAbility(c.abilities->Abilities()[0].get())) << "jump";
  EXPECT_FALSE(c.abilities->TryStartAbility(c.abilities->Abilities()[3].get())) << "sprint";
  EXPECT_FALSE(c.abilities->TryStartAbility(c.abilities->Abilities()[4].get())) << "grounded speed change";
  EXPECT_TRUE(c.abilities->TryStartAbility(c.abilities->Abilities()[5].get())) << "speed change in the air";
  EXPECT_TRUE(c.Get<Fall>()->IsActive());
}

}  // namespace
}  // namespace MotionTest
