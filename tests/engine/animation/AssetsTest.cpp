// The game's animation content in assets/: it loads cleanly, the rig carries a humanoid avatar, the
// clips put feet on the ground, and the controllers answer the ability parameters as the characters
// drive them (events and root motion included).
#include <algorithm>

#include "engine/animation/AnimationAsset.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "tests/engine/animation/AnimationTestSupport.h"

namespace Engine::AnimationTests {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Ability indices the controllers use (docs/animation.md).
enum { kJump = 1, kFall = 2, kHeightChange = 3, kPush = 4, kPushed = 5, kHang = 6, kClimb = 7 };

class AssetsTest : public AnimationTest {
 protected:
  void TearDown() override {
    Resources::Clear();
    AnimationTest::TearDown();
  }

  /// A character as the templates build it: animator on the root, the rig template under a skin.
  Animator* Character(const char* controller, const char* name = "Hero") {
    Json file = Json::parse(std::string(R"({"$type": "Template", "root": {"name": "Character", "components": [
        {"$type": "Animator", "m_Controller": "Controllers/)") + controller + R"(", "m_Avatar": "Avatars/Humanoid"},
        {"$type": "EventLog"}, {"$type": "MotionTaker"}],
      "children": [{"name": "Skin", "children": [{"template": "Templates/Rigs/Humanoid"}]}]}})");
    Template t;
    EXPECT_TRUE(t.Parse(file, "inline.json"));
    SceneObject* o = t.Instantiate();
    o->SetName(name);
    return o->GetComponent<Animator>();
  }

  /// What the character's animator monitor does when an ability starts or stops.
  static void SetAbility(Animator* a, int index, int intData = -1) {
    const bool change = index > 0;
    if (a->GetBool("AbilityChange") != change) {
      if (change) a->SetTrigger("AbilityChange");
      else a->ResetTrigger("AbilityChange");
    }
    a->SetInteger("AbilityIndex", index);
    a->SetInteger("AbilityIntData", intData);
  }

  static void Run(Animator* a, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) a->Evaluate(kFrame);
  }
  static bool In(const Animator* a, const char* state) { return a->GetCurrentAnimatorStateInfo(0).IsName(state); }
  static std::vector<std::string>& Events(Animator* a) { return a->GetComponent<EventLog>()->events; }

  void SetUp() override {
    AnimationTest::SetUp();
    TypeRegistry::Register<EventLog>();
    TypeRegistry::Register<MotionTaker>();
  }
};

TEST_F(AssetsTest, EveryAnimationAssetLoadsWithoutAComplaint) {
  LogCapture log;
  auto clips = AnimationAssets::LoadAll<AnimationClip>("Clips");
  auto controllers = AnimationAssets::LoadAll<AnimatorController>("Controllers");
  auto avatar = AnimationAssets::Load<Avatar>("Avatars/Humanoid");
  EXPECT_EQ(clips.size(), 22u);
  EXPECT_EQ(controllers.size(), 2u);
  ASSERT_TRUE(avatar);
  EXPECT_TRUE(avatar->isHuman());
  for (const auto& e : log.Entries()) ADD_FAILURE() << e.message;
  // Every clip is played by a controller.
  std::vector<const AnimationClip*> used;
  for (const auto& c : controllers)
    for (const auto& s : c->m_Layers[0].m_States) {
      if (s.m_Clip) used.push_back(s.m_Clip.get());
      for (const auto& ch : s.m_BlendTree.m_Children) used.push_back(ch.m_Clip.get());
    }
  for (const auto& clip : clips)
    EXPECT_NE(std::find(used.begin(), used.end(), clip.get()), used.end()) << clip->name() << " is never played";
}

TEST_F(AssetsTest, TheRigTemplateIsAHumanoidStandingOnTheGround) {
  LogCapture log;
  Animator* a = Character("Character");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  ASSERT_TRUE(a->isHuman());
  for (int b = 0; b < kHumanBoneCount; ++b)
    EXPECT_NE(a->GetBoneTransform(static_cast<HumanBodyBones>(b)), nullptr) << HumanBoneName(static_cast<HumanBodyBones>(b));
  auto y = [&](HumanBodyBones b) { return a->GetBoneTransform(b)->position().y; };
  EXPECT_NEAR(y(HumanBodyBones::Hips), 0.95f, 1e-5f);
  EXPECT_NEAR(y(HumanBodyBones::LeftFoot), 0.08f, 1e-5f);
  EXPECT_NEAR(y(HumanBodyBones::Head), 1.57f, 1e-5f);
  EXPECT_LT(a->GetBoneTransform(HumanBodyBones::LeftHand)->position().x, 0.0f);  // left is -x

  // Idle keeps both feet planted and the body upright.
  Run(a, 1.0f);
  EXPECT_TRUE(In(a, "Locomotion"));
  EXPECT_NEAR(y(HumanBodyBones::LeftFoot), 0.08f, 0.01f);
  EXPECT_NEAR(y(HumanBodyBones::RightFoot), 0.08f, 0.01f);
  EXPECT_GT(y(HumanBodyBones::Head), 1.5f);
}

TEST_F(AssetsTest, WalkingFeetPlantLiftAndSwingForward) {
  Animator* a = Character("Character");
  Transform* foot = a->GetBoneTransform(HumanBodyBones::LeftFoot);
  a->SetFloat("Forward", 0.5f);  // the walk alone
  a->SetBool("IsMoving", true);
  Run(a, 0.5f);
  float low = 10, high = -10, back = 10, front = -10;
  for (int i = 0; i < 60; ++i) {
    a->Evaluate(kFrame);
    Vector3 p = foot->position();
    low = std::min(low, p.y), high = std::max(high, p.y);
    back = std::min(back, p.z), front = std::max(front, p.z);
  }
  EXPECT_NEAR(low, 0.08f, 0.015f);  // on the ground during the stance
  EXPECT_GT(high, 0.14f);           // lifted in the swing
  EXPECT_LT(back, -0.12f);
  EXPECT_GT(front, 0.12f);

  // Crouched, the hips are low and the feet still on the ground.
  SetAbility(a, kHeightChange);
  a->SetFloat("Forward", 0);
  Run(a, 1.0f);
  EXPECT_TRUE(In(a, "Crouch"));
  EXPECT_LT(a->GetBoneTransform(HumanBodyBones::Hips)->position().y, 0.7f);
  EXPECT_NEAR(foot->position().y, 0.08f, 0.02f);
}

TEST_F(AssetsTest, AbilityParametersEnterAndLeaveTheirStates) {
  Animator* a = Character("Character");
  Run(a, 0.2f);
  struct Case {
    int index;
    int data;
    const char* state;
  };
  for (const Case& c : std::vector<Case>{{kJump, -1, "Jump"},
                                         {kFall, -1, "Fall"},
                                         {kHeightChange, -1, "Crouch"},
                                         {kPush, -1, "Push"},
                                         {kPushed, 1, "GetUpFront"},
                                         {kPushed, 2, "GetUpBack"},
                                         {kHang, -1, "Climb"},
                                         {kClimb, -1, "Climb"}}) {
    SCOPED_TRACE(c.state);
    SetAbility(a, c.index, c.data);
    Run(a, 0.3f);
    EXPECT_TRUE(In(a, c.state));
    EXPECT_FALSE(a->GetBool("AbilityChange"));  // used by the transition
    SetAbility(a, -1);
    Run(a, 0.4f);
    EXPECT_TRUE(In(a, "Locomotion"));
  }
  // One ability hands over to the next in the same step (a jump that turns into a fall).
  SetAbility(a, kJump);
  Run(a, 0.3f);
  SetAbility(a, -1);
  SetAbility(a, kFall);
  Run(a, 0.4f);
  EXPECT_TRUE(In(a, "Fall"));
}

TEST_F(AssetsTest, PushAndGetUpRaiseTheirEventsInOrder) {
  Animator* a = Character("Character");
  Run(a, 0.1f);
  SetAbility(a, kPush);
  Run(a, 1.2f);
  EXPECT_EQ(Events(a), (std::vector<std::string>{"ExecuteEvent:OnAnimatorPushStart",
                                                 "ExecuteEvent:OnAnimatorPushComplete"}));
  SetAbility(a, -1);
  Run(a, 0.5f);

  // The get-up variants start as the lying pose says: face down for 1, on the back for 2 (the hips'
  // forward then points up, which is how the knocked-down character chooses 2).
  for (int data : {1, 2}) {
    SCOPED_TRACE(data);
    Events(a).clear();
    SetAbility(a, kPushed, data);
    a->Evaluate(kFrame);
    const float up = glm::dot(a->GetBoneTransform(HumanBodyBones::Hips)->forward(), Vec3::up);
    if (data == 2) EXPECT_GT(up, 0.866f);
    else EXPECT_LT(up, -0.866f);
    Run(a, 2.0f);
    EXPECT_EQ(Events(a), std::vector<std::string>{"ExecuteEvent:OnCharacterAnimatorPushRevealComplete"});
    SetAbility(a, -1);
    Run(a, 0.5f);
  }
}

TEST_F(AssetsTest, ClimbMovesTheRootUpOntoTheLedgeLongEnoughForTheHang) {
  Animator* a = Character("Character");
  Run(a, 0.1f);
  auto* taker = a->GetComponent<MotionTaker>();
  SetAbility(a, kHang);
  int moving = 0;
  for (int i = 0; i < 120; ++i) {
    a->Evaluate(kFrame);
    if (glm::length(a->deltaPosition()) > 0.01f) ++moving;
  }
  // The hang moves the body while the root motion of a frame is above 1 cm; it needs about 0.86 s
  // to cover its 1.5 m at 1.75 m/s.
  EXPECT_GT(moving * kFrame, 0.9f);
  EXPECT_NEAR(taker->gathered.y, 1.475f, 0.01f);
  EXPECT_NEAR(taker->gathered.z, 0.35f, 0.01f);
  EXPECT_EQ(a->transform()->position(), Vector3(0, 0, 0));  // the override took the motion
  EXPECT_EQ(Events(a), std::vector<std::string>{"ExecuteEvent:OnCharacterAnimatorClimbingComplete"});
}

TEST_F(AssetsTest, TheEnemyHitsOnTheAbilityChangeWithNoAbility) {
  Animator* e = Character("Enemy", "Enemy");
  e->SetFloat("Forward", 1);
  Run(e, 0.3f);
  e->SetTrigger("AbilityChange");  // the hit: no ability index
  Run(e, 0.3f);
  EXPECT_TRUE(In(e, "Hit"));
  Run(e, 1.2f);
  EXPECT_TRUE(In(e, "Locomotion"));
  // With an ability running, the change is that ability's.
  SetAbility(e, kFall);
  Run(e, 0.3f);
  EXPECT_TRUE(In(e, "Fall"));
}

}  // namespace
}  // namespace Engine::AnimationTests
