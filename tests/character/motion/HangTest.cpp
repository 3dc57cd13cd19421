// Hang on a fixture: an airborne character in front of a wall whose top is a ledge. Which ledges it
// catches (height window, wall angle, ledge slope, headroom, room on top), what hanging does to the
// body and the other abilities, and the climb driven by the real climb animation to its exact end.
//
//        ^ z (the character faces +z)
//        |   [ledge box: front face at z = 0.4, 2 m deep, top at the ledge height]
//        o   the character's feet at the origin, nothing under it down to y = -10
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "character/AnimatorMonitor.h"
#include "character/Hang.h"
#include "character/MathUtility.h"
#include "character/MovementAbilities.h"
#include "engine/data/Resources.h"
#include "engine/animation/AnimationAsset.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "tests/character/motion/MotionTestWorld.h"
#include "toolkit/EventHandler.h"

namespace MotionTest {
namespace {

using Controller::Character::AnimatorMonitor;
using Controller::Character::Fall;
using Controller::Character::Hang;
using Controller::Character::HeightChange;
using Controller::Character::Jump;
using Controller::Character::MathUtility;

constexpr float kWallFace = 0.4f;  // the ledge box's front face, 0.05 m in front of the capsule

class HangTest : public MotionWorld {
 protected:
  HangTest() {
    Engine::AnimationAssets::Clear();
    Box("Pit_Floor", {0, -15, 0}, {30, 10, 30});
  }
  ~HangTest() override { Engine::AnimationAssets::Clear(); }

  /// A ledge box in front of the feet at `at`: its front face kWallFace ahead, its top at `height`
  /// above the feet, the whole turned `yaw` degrees about the feet.
  void Ledge(const Vector3& at, float height, float yaw = 0) {
    const Engine::Quaternion turn = Engine::Euler(0, yaw, 0);
    const float bottom = -10;
    Box("Ledge", at + turn * Vector3(0, (height + bottom) / 2, kWallFace + 1), {3, height - bottom, 2}, {0, yaw, 0});
    Engine::Physics::SyncTransforms();
  }

  /// A slab whose top slopes up away from the feet at `at` by `degrees`, crossing the probe line 1.82 m
  /// above the feet and clear of the capsule.
  void Slope(const Vector3& at, float degrees) {
    const float rad = degrees * Engine::Mathf::Deg2Rad;
    const Vector3 normal(0, std::cos(rad), -std::sin(rad));
    Box("Slope", at + Vector3(0, 2.0f, 0.6f) - normal * 0.1f, {3, 0.2f, 1}, {-degrees, 0, 0});
    Engine::Physics::SyncTransforms();
  }

  /// An airborne character at the origin facing `yaw` with Hang (layer mask: the default layer) and
  /// Fall; with `animated`, the game's character animator and its monitor.
  TestCharacter Hanger(const Vector3& at = Vector3(0), float yaw = 0, bool animated = false) {
    auto hang = std::make_unique<Hang>();
    hang->m_LayerMask = 1;
    hang->m_StartType = Ability::AbilityStartType::Automatic;
    hang->m_AbilityIndexParameter = 6;
    auto fall = std::make_unique<Fall>();
    fall->m_StartType = Ability::AbilityStartType::Automatic;
    fall->m_StopType = Ability::AbilityStopType::Automatic;
    fall->m_AbilityIndexParameter = 2;
    auto crouch = std::make_unique<HeightChange>();
    return MakeCharacter(at, Abilities(std::move(hang), std::move(fall), std::move(crouch)), yaw,
                         [animated](SceneObject* o) {
                           if (!animated) return;
                           o->AddComponent<Engine::Animator>()->m_Controller =
                               Engine::AnimationAssets::Load<Engine::AnimatorController>("Controllers/Character");
                           o->AddComponent<AnimatorMonitor>();
                         });
  }
};

TEST_F(HangTest, CatchesLedgesFromOnePointEightToTwoPointFiveAboveTheFeet) {
  struct Case {
    float height;
    bool caught;
  };
  const Case cases[] = {{1.79f, false}, {1.8f, true}, {2.1f, true}, {2.5f, true}, {2.51f, false}};
  float x = -10;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.height);
    const Vector3 at(x += 5, 0, 0);
    Ledge(at, row.height);
    TestCharacter c = Hanger(at);
    Hang* hang = c.Get<Hang>();
    ASSERT_FALSE(c.motor->IsGrounded());
    EXPECT_EQ(hang->CanStartAbility(), row.caught);
    if (!row.caught) continue;
    // The end stands on the ledge top 0.2 m past the probe point (0.5 m ahead); the wall was met at its face.
    EXPECT_NEAR(hang->EndPosition().y, row.height, 1e-3f);
    EXPECT_NEAR(hang->EndPosition().z, 0.7f, 1e-3f);
    EXPECT_NEAR(hang->ForwardRaycastHit().point.z, kWallFace, 1e-3f);
  }
}

TEST_F(HangTest, RefusesAWallApproachedOffItsFacingASteepTopNoHeadroomAndNoRoomOnTop) {
  enum Extra { None, SlopedTop, Ceiling, BlockOnTop };
  struct Case {
    const char* what;
    float characterYaw;
    Extra extra;
    bool caught;
    float slope = 0;
  };
  const Case cases[] = {
      {"square on", 0, None, true},
      {"4 degrees off", 4, None, true},
      {"5 degrees off", 5, None, true},
      {"6 degrees off", 6, None, false},
      {"-6 degrees off", -6, None, false},
      {"a 59 degree top", 0, SlopedTop, true, 59},
      {"a 61 degree top", 0, SlopedTop, false, 61},
      {"a ceiling over the character", 0, Ceiling, false},
      {"a block where it would stand", 0, BlockOnTop, false},
  };
  float x = -20;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    const Vector3 at(x += 5, 0, 0);
    if (row.extra == SlopedTop) Slope(at, row.slope);
    else Ledge(at, 2.0f);
    if (row.extra == Ceiling) Box("Ceiling", at + Vector3(0, 3.4f, -0.5f), {3, 0.4f, 1.6f});
    if (row.extra == BlockOnTop) Box("Crate", at + Vector3(0, 2.5f, 1.2f), {3, 1, 0.8f});
    Engine::Physics::SyncTransforms();
    TestCharacter c = Hanger(at, row.characterYaw);
    EXPECT_EQ(c.Get<Hang>()->CanStartAbility(), row.caught);
  }
}

TEST_F(HangTest, NeverStartsOnTheGroundWithNoProbePointsOrWithAnEmptyLayerMask) {
  Ledge(Vector3(0), 2.0f);
  TestCharacter c = Hanger();
  Hang* hang = c.Get<Hang>();
  ASSERT_TRUE(hang->CanStartAbility());
  hang->m_LayerMask = 0;
  EXPECT_FALSE(hang->CanStartAbility());
  hang->m_LayerMask = 1;
  hang->m_ClimbOriginDown.clear();
  EXPECT_FALSE(hang->CanStartAbility());
  // Probe points are tried in order: one that finds nothing, then the default one.
  hang->m_ClimbOriginDown = {Vector3(0, 2.9f, -3), Vector3(0, 2.9f, 0.5f)};
  EXPECT_TRUE(hang->CanStartAbility());

  // Standing on a floor right under the same kind of ledge: no hang.
  const Vector3 at(10, 0, 0);
  Ledge(at, 2.0f);
  Box("Floor", at + Vector3(0, -0.5f, -1.8f), {3, 1, 4.4f});
  Engine::Physics::SyncTransforms();
  TestCharacter standing = Hanger(at);
  StepFixed(3);
  ASSERT_TRUE(standing.motor->IsGrounded());
  EXPECT_FALSE(standing.Get<Hang>()->IsActive());
  EXPECT_FALSE(standing.Get<Hang>()->CanStartAbility());
}

TEST_F(HangTest, HangingSnapsBelowTheLedgeMakesTheCapsuleATriggerAndHoldsOtherAbilities) {
  Ledge(Vector3(0), 2.0f);
  TestCharacter c = Hanger(Vector3(0), 3);
  Hang* hang = c.Get<Hang>();
  Fall* fall = c.Get<Fall>();
  ASSERT_TRUE(c.abilities->TryStartAbility(fall, true));
  StepFixed();  // the automatic start on the next physics step
  ASSERT_TRUE(hang->IsActive());
  EXPECT_FALSE(fall->IsActive()) << "a hang ends the fall";
  EXPECT_TRUE(c.capsule->isTrigger());
  // 1.475 m below the end position, in the character's frame at the start.
  EXPECT_NEAR(hang->StartPosition().y, hang->EndPosition().y - 1.475f, 1e-4f);
  EXPECT_NEAR(c.Position().y, hang->StartPosition().y, 1e-3f);
  EXPECT_FALSE(c.abilities->TryStartAbility(fall));
  EXPECT_FALSE(c.abilities->TryStartAbility<HeightChange>());
  // Turned square to the wall, and without an animation it does not move and never ends.
  StepSeconds(2);
  EXPECT_NEAR(MathUtility::Heading(c.motor->Rotation()), 0.0f, 1e-2f);
  EXPECT_NEAR(c.Position().y, hang->StartPosition().y, 1e-3f);
  EXPECT_TRUE(hang->IsActive());
  // The climb's end event stops it and puts the body exactly on the end position, solid again.
  Toolkit::EventHandler::Execute(c.object, Toolkit::AnimatorEvents::OnCharacterAnimatorClimbingComplete);
  EXPECT_FALSE(hang->IsActive());
  EXPECT_FALSE(c.capsule->isTrigger());
  EXPECT_EQ(c.body->position(), hang->EndPosition());
  EXPECT_NEAR(c.handler->Yaw(), 0.0f, 1e-2f);
}

TEST_F(HangTest, TheClimbAnimationCarriesTheBodyUpAndItsEventEndsOnTopFacingTheWall) {
  // A wall turned 30 degrees, approached 3 degrees off its facing.
  Ledge(Vector3(0), 2.2f, 30);
  TestCharacter c = Hanger(Vector3(0), 33, true);
  Hang* hang = c.Get<Hang>();
  StepFixed();
  ASSERT_TRUE(hang->IsActive());
  const Vector3 end = hang->EndPosition();
  EXPECT_NEAR(end.y, 2.2f, 1e-3f);
  float highest = c.Position().y;
  int stepsToStop = 0;
  for (; stepsToStop < 150 && hang->IsActive(); ++stepsToStop) {
    StepFixed();
    EXPECT_LE(c.Position().y, end.y + 1e-3f) << "never past the end position";
    highest = std::max(highest, c.Position().y);
  }
  EXPECT_FALSE(hang->IsActive()) << "the climb clip's event ends the hang";
  EXPECT_GT(stepsToStop * 0.02f, 1.2f) << "ended by the event near the clip's end, not at once";
  EXPECT_NEAR(highest, end.y, 1e-3f) << "the animation moved the body all the way up before the event";
  EXPECT_EQ(c.body->position(), end);
  EXPECT_NEAR(MathUtility::Heading(c.motor->Rotation()), 30.0f, 0.05f);
  EXPECT_NEAR(c.handler->Yaw(), 30.0f, 0.05f);
  // Standing on the ledge afterwards: grounded, no fall.
  StepSeconds(0.5f);
  EXPECT_TRUE(c.motor->IsGrounded());
  EXPECT_NEAR(c.Position().y, 2.2f, 0.03f);
  EXPECT_FALSE(c.Get<Fall>()->IsActive());
}

// The Warehouse's 3 m mezzanine (east face at x = -11) with the game's player template: in the air in
// front of it with the ledge 1.8 and 2.5 m above the feet, the player catches it and the template's
// climb clip carries it on top; 1.79 and 2.51 m, or a wall faced 6 degrees off, are refused.
class WarehouseHangTest : public MotionWorld {
 protected:
  WarehouseHangTest() { boxes = AddMapBoxes("Warehouse"); }
  ~WarehouseHangTest() override { Engine::Resources::Clear(); }
  int boxes = 0;
};

TEST_F(WarehouseHangTest, ThePlayerCatchesTheMezzanineFromOnePointEightToTwoPointFiveBelowItsTop) {
  ASSERT_GT(boxes, 40) << "the Warehouse's geometry was not read";
  constexpr float kTop = 3.0f;
  struct Case {
    float height;  // of the ledge above the feet
    float yaw;     // the wall faces +x: square on is 270
    bool caught;
  };
  const Case cases[] = {{1.79f, 270, false}, {1.8f, 270, true}, {2.5f, 270, true},
                        {2.51f, 270, false}, {2.2f, 276, false}, {2.2f, 265.5f, true}};
  float z = 0;
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::Message() << row.height << " m, facing " << row.yaw);
    z += 1.4f;
    TestCharacter c = Spawn("Player", {-10.6f, kTop - row.height, z}, row.yaw);
    if (!c.abilities) continue;
    Hang* hang = c.Get<Hang>();
    ASSERT_NE(hang, nullptr);
    ASSERT_FALSE(c.motor->IsGrounded());
    EXPECT_EQ(hang->CanStartAbility(), row.caught);
    if (!row.caught) continue;
    StepFixed();
    ASSERT_TRUE(hang->IsActive());
    for (int i = 0; i < 150 && hang->IsActive(); ++i) StepFixed();
    EXPECT_FALSE(hang->IsActive());
    EXPECT_NEAR(c.Position().y, kTop, 1e-3f) << "on the mezzanine";
    EXPECT_LT(c.Position().x, -11.0f) << "past its edge";
    EXPECT_NEAR(c.handler->Yaw(), 270.0f, 0.1f) << "facing the way it climbed";
  }
}

}  // namespace
}  // namespace MotionTest
