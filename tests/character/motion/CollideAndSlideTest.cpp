// The motor against walls: at no speed the game produces and no step length does the capsule pass
// through or end up inside static geometry, and a wall met at an angle is slid along.
//
//        z
//        ^          inner corner (z = 10 face)
//        |   ======================+
//        |                         |  thin wall, 5 cm (x = 5 face), 3 m high
//        |                         |
//        +-------------------------|--------> x
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/character/motion/MotionTestWorld.h"

namespace MotionTest {
namespace {

constexpr float kRadius = 0.35f;
constexpr float kWallFace = 5.0f;    // the thin wall's near face (x)
constexpr float kCornerFace = 10.0f; // the corner wall's near face (z)
constexpr int kWallLayer = 0;

class CollideAndSlideTest : public MotionWorld {
 protected:
  CollideAndSlideTest() {
    Box("Floor", {0, -5, 0}, {80, 10, 80});
    Box("ThinWall", {kWallFace + 0.025f, 1.5f, 0}, {0.05f, 3, 20.05f});
    Box("CornerWall", {0, 1.5f, kCornerFace + 0.025f}, {10.05f, 3, 0.05f});
    Engine::Physics::SyncTransforms();
  }

  /// Drives the motor by hand, one physics step of `dt` after each motor step, so any step length can
  /// be played (the handler would use the engine's fixed step).
  void Drive(TestCharacter& c, float yaw, float dt, int steps, const std::function<void(int)>& everyStep) {
    c.handler->SetEnabled(false);
    for (int i = 0; i < steps; ++i) {
      c.motor->Move(0, 1, yaw, dt);
      c.motor->UpdateLocomotion();
      Engine::PhysicsWorld::Instance()->Step(dt);
      everyStep(i);
    }
  }

  /// Whether the capsule overlaps a wall by more than a few millimetres.
  bool InsideAWall(const TestCharacter& c) const {
    const Vector3 p = c.Position();
    Engine::Collider* found[4];
    const int n = Engine::Physics::OverlapCapsule(p + Vector3(0, kRadius + 0.1f, 0), p + Vector3(0, 1.8f - kRadius, 0),
                                                  kRadius - 0.005f, found, 4, 1 << kWallLayer,
                                                  Engine::QueryTriggerInteraction::Ignore, Engine::QueryIgnore(c.body));
    return n > 0;
  }
};

TEST_F(CollideAndSlideTest, NoSpeedAngleOrStepLengthCarriesTheCapsuleThroughAThinWallOrACorner) {
  struct Speed {
    const char* name;
    float metresPerSecond;
    bool push;  // an external push (decaying) instead of the motor's own speed
  };
  // Walking, sprinting (x4) with the speed power-up (x3), a push of force 40 and a very hard one.
  const Speed speeds[] = {{"walk", 0.18f / 0.27f, false},
                          {"sprint with power-up", 12 * 0.18f / 0.27f, false},
                          {"push 40", 40, true},
                          {"push 400", 400, true}};
  const float steps[] = {0.02f, 1.0f / 60.0f, 1.0f / 3.0f};
  // Approach angles from the wall's normal (heading east is 90°); the corner runs go north-east into it.
  const float angles[] = {0, 30, 45, 60, 85};
  for (const Speed& speed : speeds)
    for (float dt : steps)
      for (float angle : angles)
        for (bool corner : {false, true}) {
          SCOPED_TRACE(std::string(speed.name) + " dt " + std::to_string(dt) + " angle " + std::to_string(angle) +
                       (corner ? " into the corner" : " into the thin wall"));
          const Vector3 start = corner ? Vector3(kWallFace - 1.5f, 0, kCornerFace - 1.5f) : Vector3(kWallFace - 1.5f, 0, 0);
          TestCharacter c = MakeCharacter(start, {}, 90 - angle);
          if (!speed.push) c.motor->SetMotorAcceleration(Vector3(speed.metresPerSecond * 0.27f, 0, speed.metresPerSecond * 0.27f));
          const float yaw = 90 - angle;
          const Vector3 heading(std::sin(yaw * Engine::Mathf::Deg2Rad), 0, std::cos(yaw * Engine::Mathf::Deg2Rad));
          bool through = false, inside = false;
          const int count = static_cast<int>(3.0f / dt) + 2;
          Drive(c, yaw, dt, count, [&](int i) {
            if (speed.push && i % 10 == 0) c.motor->AddForce(heading * speed.metresPerSecond);
            const Vector3 p = c.Position();
            through |= p.x > kWallFace || (corner && p.z > kCornerFace);
            inside |= InsideAWall(c);
          });
          EXPECT_FALSE(through) << "ended at " << c.Position().x << ", " << c.Position().z;
          EXPECT_FALSE(inside);
          EXPECT_NEAR(c.Position().y, 0.0f, 0.05f) << "climbed or sank";
          c.object->SetActive(false);
          Engine::DestroyImmediate(c.object);
        }
}

TEST_F(CollideAndSlideTest, AWallMetAtAnAngleIsSlidAlongAtTheTangentialSpeed) {
  struct Row {
    float angle;
    float alongShare;  // share of the speed kept along the wall once it touches: sin(angle)
  };
  const Row rows[] = {{30, 0.5f}, {45, 0.7071f}, {70, 0.9397f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.angle);
    TestCharacter c = MakeCharacter({kWallFace - 1.0f, 0, -8}, {}, 90 - row.angle);
    c.motor->SetMotorAcceleration({2 * 0.27f, 0, 2 * 0.27f});  // 2 m/s
    c.handler->SetYaw(90 - row.angle);
    c.handler->SetInput(0, 1);
    StepSeconds(2);  // reaches the wall
    ASSERT_GT(c.Position().x + kRadius, kWallFace - 0.05f) << "never reached the wall";
    const float z0 = c.Position().z;
    StepSeconds(1);
    // Pressed against the wall (not inside, not held off it) and still moving along it.
    EXPECT_LE(c.Position().x + kRadius, kWallFace + 1e-3f);
    EXPECT_GT(c.Position().x + kRadius, kWallFace - 0.03f);
    EXPECT_NEAR(c.Position().z - z0, 2.0f * row.alongShare, 0.1f);
    c.object->SetActive(false);
    Engine::DestroyImmediate(c.object);
  }
}

TEST_F(CollideAndSlideTest, IntoAnInnerCornerTheCharacterStopsInItAndCanWalkOutAlongEitherWall) {
  TestCharacter c = MakeCharacter({kWallFace - 2, 0, kCornerFace - 2}, {}, 45);
  c.motor->SetMotorAcceleration({2 * 0.27f, 0, 2 * 0.27f});
  c.handler->SetYaw(45);
  c.handler->SetInput(0, 1);
  StepSeconds(3);
  EXPECT_NEAR(c.Position().x + kRadius, kWallFace, 0.03f);
  EXPECT_NEAR(c.Position().z + kRadius, kCornerFace, 0.03f);
  EXPECT_FALSE(InsideAWall(c));
  // Out along the corner wall, westwards, with the same steep approach.
  c.handler->SetYaw(-60);
  StepSeconds(1);
  EXPECT_LT(c.Position().x, kWallFace - kRadius - 1.0f);
  EXPECT_NEAR(c.Position().z + kRadius, kCornerFace, 0.03f);
}

TEST_F(CollideAndSlideTest, ACapsulePlacedInsideAWallIsMovedOutToTheSideItMostlyStoodOn) {
  // Its centre 10 cm before the face: 25 cm into the wall, on the near side.
  TestCharacter c = MakeCharacter({kWallFace - 0.1f, 0, 0}, {}, 90);
  c.handler->SetYaw(90);
  c.handler->SetInput(0, 1);  // and it keeps walking into the wall
  StepSeconds(0.5f);
  EXPECT_LE(c.Position().x + kRadius, kWallFace + 1e-3f);
  EXPECT_FALSE(InsideAWall(c));
}

}  // namespace
}  // namespace MotionTest
