// Clips: key sampling (linear, smooth, loop wrap), the pose they put on the rig, and events fired
// exactly once per crossing.
#include <fmt/format.h>

#include "tests/engine/animation/AnimationTestSupport.h"

namespace Engine::AnimationTests {
namespace {

class ClipTest : public AnimationTest {
 protected:
  // A controller whose one state plays `clip`.
  std::shared_ptr<AnimatorController> Playing(const std::string& clip) {
    return Make<AnimatorController>(fmt::format(R"({{"$type": "AnimatorController",
      "m_Layers": [{{"m_States": [{{"m_Name": "Play", "m_Clip": {}}}]}}]}})",
                                                clip));
  }
};

const char* kLinear = R"({"$type": "AnimationClip", "m_Length": 1, "m_Interpolation": "Linear",
  "m_Curves": [{"m_Bone": "Hips", "m_Rotation": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 90, 0]}],
                "m_Position": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [0, 1, 0]}, {"t": 1, "v": [0, 0, 0]}]}]})";

TEST_F(ClipTest, LinearKeysAndLoopWrap) {
  auto clip = Make<AnimationClip>(kLinear);
  Quaternion q;
  Vector3 p;
  ASSERT_TRUE(clip->SampleBone(HumanBodyBones::Hips, 0.25f, q, p));
  EXPECT_NEAR(QuaternionAngle(q, Euler(0, 22.5f, 0)), 0.0f, 0.01f);
  EXPECT_NEAR(p.y, 0.5f, 1e-5f);
  clip->SampleBone(HumanBodyBones::Hips, 0.75f, q, p);
  EXPECT_NEAR(p.y, 0.5f, 1e-5f);
  EXPECT_FALSE(clip->SampleBone(HumanBodyBones::Head, 0.5f, q, p));
  EXPECT_EQ(q, Quaternion(1, 0, 0, 0));

  // Play time past the end: clamped without loop, wrapped with it.
  EXPECT_FLOAT_EQ(clip->LocalTime(1.25f), 1.0f);
  clip->m_Loop = true;
  EXPECT_NEAR(clip->LocalTime(1.25f), 0.25f, 1e-6f);
  EXPECT_NEAR(clip->LocalTime(3.0f), 0.0f, 1e-6f);
}

TEST_F(ClipTest, SmoothCurvesPassThroughTheirKeysAndLoopWithoutAKink) {
  // A looping bob with unequal spacing; smooth curves must hit each key and keep their slope across
  // the loop point.
  auto clip = Make<AnimationClip>(R"({"$type": "AnimationClip", "m_Length": 1, "m_Loop": true,
    "m_Curves": [{"m_Bone": "Hips", "m_Position": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.2, "v": [0, 1, 0]},
                   {"t": 0.7, "v": [0, -1, 0]}, {"t": 1, "v": [0, 0, 0]}],
                  "m_Rotation": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [40, 0, 0]}, {"t": 1, "v": [0, 0, 0]}]}]})");
  Quaternion q;
  Vector3 p;
  for (auto [t, y] : std::vector<std::pair<float, float>>{{0, 0}, {0.2f, 1}, {0.7f, -1}, {1, 0}}) {
    clip->SampleBone(HumanBodyBones::Hips, t, q, p);
    EXPECT_NEAR(p.y, y, 1e-5f) << t;
  }
  clip->SampleBone(HumanBodyBones::Hips, 0.5f, q, p);
  EXPECT_NEAR(QuaternionAngle(q, Euler(40, 0, 0)), 0.0f, 0.01f);
  // Slope just before the wrap equals the slope just after it.
  const float e = 1e-3f;
  Vector3 a, b, c, d;
  clip->SampleBone(HumanBodyBones::Hips, 1 - 2 * e, q, a);
  clip->SampleBone(HumanBodyBones::Hips, 1 - e, q, b);
  clip->SampleBone(HumanBodyBones::Hips, 0, q, c);
  clip->SampleBone(HumanBodyBones::Hips, e, q, d);
  EXPECT_NEAR((b.y - a.y) / e, (d.y - c.y) / e, 0.05f);
  // Smooth, not straight: between the first two keys the curve is off the line.
  clip->SampleBone(HumanBodyBones::Hips, 0.1f, q, p);
  EXPECT_GT(std::fabs(p.y - 0.5f), 0.02f);
}

TEST_F(ClipTest, TheAnimatorPosesBonesAsBindPoseTimesKey) {
  Animator* a = MakeAnimated(Playing(kLinear));
  Transform* hips = a->GetBoneTransform(HumanBodyBones::Hips);
  ASSERT_TRUE(hips);
  a->Evaluate(0.5f);
  // Bind pose: hips at (0, 1, 0), no turn; the key adds (0, 1, 0) and 45 degrees of yaw.
  EXPECT_NEAR(glm::length(hips->localPosition() - Vector3(0, 2, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(QuaternionAngle(hips->localRotation(), Euler(0, 45, 0)), 0.0f, 0.01f);
  // Bones the clip does not animate stay at their bind pose.
  EXPECT_NEAR(glm::length(a->GetBoneTransform(HumanBodyBones::Head)->localPosition() - Vector3(0, -0.4f, 0)), 0.0f,
              1e-6f);
}

TEST_F(ClipTest, EventsFireOncePerCrossingAcrossLoopsAndWideSteps) {
  Animator* a = MakeAnimated(Playing(R"({"$type": "AnimationClip", "m_Length": 1, "m_Loop": true,
    "m_Events": [{"m_Time": 0.5, "m_FunctionName": "ExecuteEvent", "m_StringParameter": "Mid"},
                 {"m_Time": 0, "m_FunctionName": "ExecuteEvent", "m_StringParameter": "Start"}]})"));
  auto* log = a->gameObject()->AddComponent<EventLog>();
  struct Step {
    float dt;
    std::vector<std::string> fired;
  };
  const std::vector<Step> steps = {
      {0.25f, {"Start"}},              // 0 → 0.25: the start of the first loop
      {0.25f, {"Mid"}},                // → 0.5: exactly on the event
      {0.25f, {}},                     // → 0.75
      {0.25f, {"Start"}},              // → 1.0: the wrap is the next loop's start
      {0.0f, {}},                      // no time, nothing again
      {2.25f, {"Mid", "Start", "Mid", "Start"}},  // → 3.25: every crossing, in order
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    log->events.clear();
    a->Evaluate(steps[i].dt);
    std::vector<std::string> want;
    for (const auto& s : steps[i].fired) want.push_back("ExecuteEvent:" + s);
    EXPECT_EQ(log->events, want) << "step " << i;
  }
}

TEST_F(ClipTest, AnEventAtTheEndOfAOneShotFiresOnce) {
  Animator* a = MakeAnimated(Playing(R"({"$type": "AnimationClip", "m_Length": 1,
    "m_Events": [{"m_Time": 1, "m_FunctionName": "Done"}]})"));
  auto* log = a->gameObject()->AddComponent<EventLog>();
  a->Evaluate(0.6f);
  EXPECT_TRUE(log->events.empty());
  a->Evaluate(0.6f);
  a->Evaluate(1.0f);
  a->Evaluate(5.0f);
  EXPECT_EQ(log->events, std::vector<std::string>{"Done:"});
  EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);  // a one-shot runs on past its end
}

TEST_F(ClipTest, EventsWithoutAReceiverAreReportedOnce) {
  Animator* a = MakeAnimated(Playing(R"({"$type": "AnimationClip", "m_Length": 0.5, "m_Loop": true,
    "m_Events": [{"m_Time": 0.25, "m_FunctionName": "ExecuteEvent", "m_StringParameter": "X"}]})"));
  LogCapture log;
  for (int i = 0; i < 6; ++i) a->Evaluate(0.25f);
  EXPECT_EQ(log.Count(LogLevel::Warning, "receives the animation event 'ExecuteEvent'"), 1);
}

TEST_F(ClipTest, TheSystemEvaluatesAfterUpdateAndBeforeLateUpdate) {
  // Update sets the trigger; LateUpdate of the same frame already sees the new state.
  struct Driver : Component {
    Animator* animator = nullptr;
    bool fire = false;
    std::string seenInLate;
    void Update() override {
      if (fire) animator->SetTrigger("Go");
    }
    void LateUpdate() override {
      seenInLate = animator->GetCurrentAnimatorStateInfo(0).IsName("B") ? "B" : "A";
    }
  };
  Animator* a = MakeAnimated(Make<AnimatorController>(R"({"$type": "AnimatorController",
    "m_Parameters": [{"m_Name": "Go", "m_Type": "Trigger"}],
    "m_Layers": [{"m_States": [{"m_Name": "A", "m_Transitions": [{"m_Destination": "B", "m_Duration": 0,
                     "m_Conditions": [{"m_Mode": "If", "m_Parameter": "Go"}]}]}, {"m_Name": "B"}]}]})"));
  auto* d = a->gameObject()->AddComponent<Driver>();
  d->animator = a;
  world.Step();
  EXPECT_EQ(d->seenInLate, "A");
  d->fire = true;
  world.Step();
  EXPECT_EQ(d->seenInLate, "B");
  // A disabled animator is not evaluated.
  a->SetEnabled(false);
  a->SetEnabled(true);  // enabling again starts from the default state
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
  a->SetEnabled(false);
  world.Step(3);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace Engine::AnimationTests
