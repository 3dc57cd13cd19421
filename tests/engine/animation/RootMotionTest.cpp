// Root motion: the animator moves its object, unless a component takes the motion over.
#include <fmt/format.h>

#include "tests/engine/animation/AnimationTestSupport.h"

namespace Engine::AnimationTests {
namespace {

class RootMotionTest : public AnimationTest {
 protected:
  // One looping state: the root walks 2 m forward per second-long loop (and turns `yaw` degrees).
  std::shared_ptr<AnimatorController> Walking(float yaw = 0, float forward = 2) {
    return Make<AnimatorController>(fmt::format(R"({{"$type": "AnimatorController",
      "m_Layers": [{{"m_States": [{{"m_Name": "Walk", "m_Clip": {{"$type": "AnimationClip", "m_Length": 1,
        "m_Loop": true, "m_Interpolation": "Linear",
        "m_RootPosition": [{{"t": 0, "v": [0, 0, 0]}}, {{"t": 1, "v": [0, 0, {}]}}],
        "m_RootRotation": [{{"t": 0, "v": [0, 0, 0]}}, {{"t": 1, "v": [0, {}, 0]}}]}}}}]}}]}})",
                                                forward, yaw));
  }
};

TEST_F(RootMotionTest, MovesTheTransformAlongItsOwnForwardAcrossLoops) {
  Animator* a = MakeAnimated(Walking());
  Transform* t = a->transform();
  t->SetPosition(Vector3(5, 0, 0));
  t->SetRotation(Euler(0, 90, 0));  // facing +x
  a->Evaluate(0.25f);
  EXPECT_NEAR(glm::length(a->deltaPosition() - Vector3(0.5f, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(a->velocity() - Vector3(2, 0, 0)), 0.0f, 1e-4f);
  a->Evaluate(0.5f);
  EXPECT_NEAR(glm::length(t->position() - Vector3(6.5f, 0, 0)), 0.0f, 1e-5f);
  // A step over the loop point and a wide step over two loops.
  a->Evaluate(0.5f);
  a->Evaluate(2.0f);
  EXPECT_NEAR(glm::length(t->position() - Vector3(11.5f, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(QuaternionAngle(t->rotation(), Euler(0, 90, 0)), 0.0f, 0.01f);
}

TEST_F(RootMotionTest, TurnsWithTheRootRotation) {
  Animator* a = MakeAnimated(Walking(90, 0));
  for (int i = 0; i < 4; ++i) a->Evaluate(0.25f);
  EXPECT_NEAR(QuaternionAngle(a->transform()->rotation(), Euler(0, 90, 0)), 0.0f, 0.05f);
  EXPECT_NEAR(QuaternionAngle(a->deltaRotation(), Euler(0, 22.5f, 0)), 0.0f, 0.05f);
}

TEST_F(RootMotionTest, AnOnAnimatorMoveOverrideTakesTheMotionInstead) {
  Animator* a = MakeAnimated(Walking());
  auto* taker = a->gameObject()->AddComponent<MotionTaker>();
  a->gameObject()->AddComponent<EventLog>();  // does not override the hook: it takes nothing over
  for (int i = 0; i < 4; ++i) a->Evaluate(0.25f);
  EXPECT_EQ(a->transform()->position(), Vector3(0, 0, 0));
  EXPECT_EQ(taker->calls, 4);
  EXPECT_NEAR(glm::length(taker->gathered - Vector3(0, 0, 2)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(a->deltaPosition() - Vector3(0, 0, 0.5f)), 0.0f, 1e-5f);

  // Disabled, the override no longer takes it: the animator moves the object again.
  taker->SetEnabled(false);
  a->Evaluate(0.25f);
  EXPECT_NEAR(a->transform()->position().z, 0.5f, 1e-5f);
  // Without applyRootMotion nothing moves, but the motion is still reported.
  a->SetApplyRootMotion(false);
  a->Evaluate(0.25f);
  EXPECT_NEAR(a->transform()->position().z, 0.5f, 1e-5f);
  EXPECT_NEAR(a->deltaPosition().z, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace Engine::AnimationTests
