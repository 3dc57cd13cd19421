// Avatars: bones bound by name, rebinding after a rig change, humanoid checks.
#include "tests/engine/animation/AnimationTestSupport.h"

namespace Engine::AnimationTests {
namespace {

class AvatarTest : public AnimationTest {};

const char* kPose = R"({"$type": "AnimatorController",
  "m_Layers": [{"m_States": [{"m_Name": "Pose", "m_Clip": {"$type": "AnimationClip", "m_Length": 1,
    "m_Curves": [{"m_Bone": "Head", "m_Rotation": [{"t": 0, "v": [0, 30, 0]}]}]}}]}]})";

TEST_F(AvatarTest, GetBoneTransformFollowsTheRigAfterRebind) {
  SceneObject* hero = world.CreateObject("Hero");
  SceneObject* rig = MakeRig(hero->transform(), "OldSkin");
  auto* a = hero->AddComponent<Animator>();
  a->SetAvatar(Avatar::MakeDefaultHumanoid());
  EXPECT_TRUE(a->isHuman());
  Transform* oldHead = a->GetBoneTransform(HumanBodyBones::Head);
  ASSERT_TRUE(oldHead);
  EXPECT_TRUE(oldHead->IsChildOf(rig->transform()));
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftFoot)->name(), "LeftFoot");

  // The skin changes: the old rig goes, a new one comes. Bones read null until the rebind.
  DestroyImmediate(rig);
  SceneObject* fresh = MakeRig(hero->transform(), "NewSkin");
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Head), nullptr);
  a->Rebind();
  Transform* newHead = a->GetBoneTransform(HumanBodyBones::Head);
  ASSERT_TRUE(newHead);
  EXPECT_TRUE(newHead->IsChildOf(fresh->transform()));
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LastBone), nullptr);
}

TEST_F(AvatarTest, AnEvaluationRebindsBonesThatWereDestroyedAndKeepsBindPoses) {
  Animator* a = MakeAnimated(Make<AnimatorController>(kPose));
  a->Evaluate(0.1f);
  a->Evaluate(0.1f);  // posed twice: the bind pose must not take the pose in
  Transform* head = a->GetBoneTransform(HumanBodyBones::Head);
  EXPECT_NEAR(QuaternionAngle(head->localRotation(), Euler(0, 30, 0)), 0.0f, 0.01f);
  a->Rebind();
  a->Evaluate(0.1f);
  EXPECT_NEAR(QuaternionAngle(head->localRotation(), Euler(0, 30, 0)), 0.0f, 0.01f);

  // A new rig with a turned head bone: bind pose × key.
  DestroyImmediate(a->GetBoneTransform(HumanBodyBones::Hips)->parent()->gameObject());
  MakeRig(a->transform());
  Transform* name = a->transform()->Find("Rig");
  ASSERT_TRUE(name);
  Transform* newHead = nullptr;
  name->gameObject()->VisitHierarchy(true, [&](const SceneObject* o) {
    if (o->name() == "Head") newHead = o->transform();
    return !newHead;
  });
  newHead->SetLocalRotation(Euler(10, 0, 0));
  a->Evaluate(0.1f);
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Head), newHead);
  EXPECT_NEAR(QuaternionAngle(newHead->localRotation(), Euler(10, 0, 0) * Euler(0, 30, 0)), 0.0f, 0.01f);
}

TEST_F(AvatarTest, PartialMappingsAreNotHumanoid) {
  LogCapture log;
  auto avatar = Make<Avatar>(R"({"$type": "Avatar", "m_Bones": [{"m_Bone": "Hips", "m_Name": "Pelvis"},
    {"m_Bone": "Head", "m_Name": "Skull"}, {"m_Bone": "Head", "m_Name": "Other"}, {"m_Bone": "Spine", "m_Name": ""}]})");
  EXPECT_FALSE(avatar->isHuman());
  EXPECT_EQ(avatar->BoneName(HumanBodyBones::Head), "Skull");
  EXPECT_EQ(log.Count(LogLevel::Error, "test.json: /m_Bones/2/m_Bone: Head is mapped twice"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "/m_Bones/3/m_Name: a bone needs the name"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "not humanoid: LeftUpperLeg"), 1);

  // A non-humanoid animator answers no bones, and still binds what it can for posing.
  SceneObject* thing = world.CreateObject("Thing");
  SceneObject::Create("Skull", thing->transform());
  auto* a = thing->AddComponent<Animator>();
  a->SetAvatar(avatar);
  EXPECT_FALSE(a->isHuman());
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Head), nullptr);
}

}  // namespace
}  // namespace Engine::AnimationTests
