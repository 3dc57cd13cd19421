// Culling: an animator nobody sees keeps its states, events and root motion (CullUpdateTransforms)
// but leaves the bones alone until it is seen, or stops altogether (CullCompletely). Seen means drawn
// by a camera in the last rendered frame, as the render queue marks it.
#include <fmt/format.h>

#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/animation/AnimationTestSupport.h"

namespace Engine::AnimationTests {
namespace {

constexpr float kStep = 1.0f / 60.0f;

class CullingTest : public AnimationTest {
 protected:
  // Walking (a looping step with an event per foot, 2 m of root motion per loop) and, on the "Wave"
  // trigger, a wave that raises its own event and goes back to walking at its end.
  std::shared_ptr<AnimatorController> Controller() {
    return Make<AnimatorController>(R"({"$type": "AnimatorController",
      "m_Parameters": [{"m_Name": "Wave", "m_Type": "Trigger"}],
      "m_Layers": [{"m_States": [
        {"m_Name": "Walk", "m_Clip": {"$type": "AnimationClip", "m_Length": 1, "m_Loop": true,
          "m_Curves": [{"m_Bone": "LeftUpperLeg", "m_Rotation": [{"t": 0, "v": [-20, 0, 0]}, {"t": 0.5, "v": [20, 0, 0]}, {"t": 1, "v": [-20, 0, 0]}]}],
          "m_Events": [{"m_Time": 0.25, "m_FunctionName": "Step", "m_StringParameter": "Left"},
                       {"m_Time": 0.75, "m_FunctionName": "Step", "m_StringParameter": "Right"}],
          "m_RootPosition": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0, 2]}]}},
        {"m_Name": "Waving", "m_Clip": {"$type": "AnimationClip", "m_Length": 0.5,
          "m_Curves": [{"m_Bone": "RightUpperArm", "m_Rotation": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [0, 0, 120]}]}],
          "m_Events": [{"m_Time": 0.4, "m_FunctionName": "Waved"}],
          "m_RootPosition": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [0.5, 0, 0]}]},
         "m_Transitions": [{"m_Destination": "Walk", "m_HasExitTime": true, "m_ExitTime": 1, "m_Duration": 0.1}]}],
        "m_AnyStateTransitions": [{"m_Destination": "Waving", "m_Duration": 0.1,
          "m_Conditions": [{"m_Mode": "If", "m_Parameter": "Wave"}]}]}]})");
  }

  Animator* Character(const std::string& name, AnimatorCullingMode mode) {
    Animator* a = MakeAnimated(controller, name);
    a->SetCullingMode(mode);
    a->gameObject()->AddComponent<EventLog>();
    return a;
  }
  static std::vector<std::string>& Events(Animator* a) { return a->GetComponent<EventLog>()->events; }
  static std::vector<Transform*> Bones(Animator* a) {
    std::vector<Transform*> out;
    for (int b = 0; b < kHumanBoneCount; ++b) out.push_back(a->GetBoneTransform(static_cast<HumanBodyBones>(b)));
    return out;
  }
  /// What the renderer does when a camera draws a mesh part on the character's left foot.
  static void Seen(Animator* a) { a->GetBoneTransform(HumanBodyBones::LeftFoot)->MarkRendered(); }

  std::shared_ptr<AnimatorController> controller = Controller();
};

TEST_F(CullingTest, CullUpdateTransformsKeepsStatesEventsAndRootMotionButLeavesTheBonesUntilSeen) {
  Animator* seen = Character("Seen", AnimatorCullingMode::AlwaysAnimate);
  Animator* culled = Character("Culled", AnimatorCullingMode::CullUpdateTransforms);
  // Root motion moves the characters, and with them the world pose (and version) of every bone: what
  // culling leaves alone is the bones' local poses.
  auto localPoses = [](Animator* a) {
    std::vector<std::pair<Vector3, Quaternion>> out;
    for (Transform* b : Bones(a)) out.emplace_back(b ? b->localPosition() : Vector3(0), b ? b->localRotation() : Quaternion());
    return out;
  };
  const auto bind = localPoses(culled);

  auto frame = [&](int f) {
    if (f == 40) {
      seen->SetTrigger("Wave");
      culled->SetTrigger("Wave");
    }
    seen->Evaluate(kStep);
    culled->Evaluate(kStep);
    SCOPED_TRACE(fmt::format("frame {}", f));
    EXPECT_EQ(Events(culled), Events(seen)) << "the same events on the same frames";
    EXPECT_EQ(culled->deltaPosition(), seen->deltaPosition());
    EXPECT_EQ(culled->transform()->position(), seen->transform()->position());
    EXPECT_EQ(culled->IsInTransition(0), seen->IsInTransition(0));
    const AnimatorStateInfo a = culled->GetCurrentAnimatorStateInfo(0), b = seen->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(a.shortNameHash, b.shortNameHash);
    EXPECT_EQ(a.normalizedTime, b.normalizedTime);
  };
  for (int f = 0; f < 120; ++f) {
    frame(f);
    EXPECT_TRUE(culled->isCulled());
    EXPECT_FALSE(seen->isCulled());
  }
  // The wave starts at 0.68 of the first step; the walk's right foot still lands during the fade.
  EXPECT_EQ(Events(seen), (std::vector<std::string>{"Step:Left", "Step:Right", "Waved:", "Step:Left", "Step:Right"}));
  EXPECT_GT(glm::length(seen->transform()->position()), 1.0f);
  EXPECT_EQ(localPoses(culled), bind) << "never written while unseen";
  EXPECT_NE(localPoses(seen), bind);

  // Drawn in the last rendered frame: the next evaluation poses the rig as if it had always been.
  Transform::BeginRenderedFrame();
  Seen(culled);
  frame(120);
  EXPECT_FALSE(culled->isCulled());
  EXPECT_EQ(localPoses(culled), localPoses(seen));

  // Out of sight again: the bones hold what was last written, the rest goes on.
  Transform::BeginRenderedFrame();
  const auto written = localPoses(culled);
  for (int f = 121; f < 150; ++f) frame(f);
  EXPECT_TRUE(culled->isCulled());
  EXPECT_EQ(localPoses(culled), written);
  EXPECT_NE(localPoses(seen), written);
}

TEST_F(CullingTest, CullCompletelyStandsStillWhileUnseenAndLosesThatRootMotion) {
  Animator* a = Character("Hero", AnimatorCullingMode::CullCompletely);
  auto* taker = a->gameObject()->AddComponent<MotionTaker>();
  Transform::BeginRenderedFrame();  // a frame that drew nothing
  const uint64_t leg = a->GetBoneTransform(HumanBodyBones::LeftUpperLeg)->Version();
  for (int f = 0; f < 60; ++f) a->Evaluate(kStep);
  EXPECT_TRUE(a->isCulled());
  EXPECT_TRUE(Events(a).empty());
  EXPECT_EQ(taker->calls, 0) << "no OnAnimatorMove";
  EXPECT_EQ(a->deltaPosition(), Vector3(0));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftUpperLeg)->Version(), leg);

  // Seen: it goes on from where it stood.
  Transform::BeginRenderedFrame();
  Seen(a);
  for (int f = 0; f < 20; ++f) a->Evaluate(kStep);
  EXPECT_FALSE(a->isCulled());
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 20 * kStep, 1e-5f);
  EXPECT_EQ(Events(a), std::vector<std::string>{"Step:Left"});
  EXPECT_EQ(taker->calls, 20);
  EXPECT_NE(a->GetBoneTransform(HumanBodyBones::LeftUpperLeg)->Version(), leg);
}

// The real render queue marks what a camera drew: a character in front of the camera is seen, one
// behind it is not, a shadow view sees nothing, and a new frame starts unseen.
TEST_F(CullingTest, TheRenderQueueDecidesWhatIsSeen) {
  RegisterRenderTypes();
  SceneObject* eye = SceneObject::Create("Camera");
  eye->transform()->SetPosition(Vector3(0, 1, -10));
  Camera* camera = eye->AddComponent<Camera>();
  auto character = [&](const char* name, float z) {
    Animator* a = Character(name, AnimatorCullingMode::CullUpdateTransforms);
    a->transform()->SetPosition(Vector3(0, 0, z));
    SceneObject* part = SceneObject::Create("HeadPart", a->GetBoneTransform(HumanBodyBones::Head));
    part->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
    part->AddComponent<MeshRenderer>();
    return a;
  };
  Animator* front = character("InFront", 0);
  Animator* behind = character("Behind", -30);
  for (Animator* a : {front, behind}) a->SetApplyRootMotion(false);  // so a bone's version tells a write
  auto render = [&](bool shadowOnly) {
    RenderQueue::BeginFrame();
    RenderView view = RenderView::FromCamera(*camera, camera->aspect());
    view.shadowPass = shadowOnly;
    RenderQueue queue;
    queue.Build(view);
  };
  const uint64_t frontLeg = front->GetBoneTransform(HumanBodyBones::LeftUpperLeg)->Version();
  const uint64_t behindLeg = behind->GetBoneTransform(HumanBodyBones::LeftUpperLeg)->Version();

  render(false);
  EXPECT_TRUE(front->transform()->renderedInLastFrame());
  EXPECT_FALSE(behind->transform()->renderedInLastFrame());
  front->Evaluate(kStep);
  behind->Evaluate(kStep);
  EXPECT_FALSE(front->isCulled());
  EXPECT_TRUE(behind->isCulled());
  EXPECT_NE(front->GetBoneTransform(HumanBodyBones::LeftUpperLeg)->Version(), frontLeg);
  EXPECT_EQ(behind->GetBoneTransform(HumanBodyBones::LeftUpperLeg)->Version(), behindLeg);

  render(true);
  EXPECT_FALSE(front->transform()->renderedInLastFrame()) << "shadows are not being seen";
  front->Evaluate(kStep);
  EXPECT_TRUE(front->isCulled());
}

TEST_F(CullingTest, TheModeIsReadFromTheAnimatorsFields) {
  struct Case {
    const char* value;
    AnimatorCullingMode expected;
    bool error;
  };
  const Case cases[] = {{nullptr, AnimatorCullingMode::AlwaysAnimate, false},
                        {"CullUpdateTransforms", AnimatorCullingMode::CullUpdateTransforms, false},
                        {"CullCompletely", AnimatorCullingMode::CullCompletely, false},
                        {"WhenItFeelsLikeIt", AnimatorCullingMode::AlwaysAnimate, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(not given)");
    Json animator = {{"$type", "Animator"}};
    if (c.value) animator["m_CullingMode"] = c.value;
    Json file = {{"$type", "Template"}, {"root", {{"name", "Hero"}, {"components", Json::array({animator})}}}};
    LogCapture log;
    Template t;
    ASSERT_TRUE(t.Parse(file, "hero.json"));
    SceneObject* o = t.Instantiate();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->GetComponent<Animator>()->cullingMode(), c.expected);
    EXPECT_EQ(log.Count(LogLevel::Error, "m_CullingMode") > 0, c.error);
  }
}

}  // namespace
}  // namespace Engine::AnimationTests
