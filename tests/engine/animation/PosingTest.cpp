// Posing the rig cheaply without changing what it shows: key hints give the values a full search gives,
// kept blend weights follow every parameter change, and the batch that writes the bones gives a new
// version to every transform that moved and to nothing else.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "tests/engine/animation/AnimationTestSupport.h"

namespace Engine::AnimationTests {
namespace {

// Every transform at or under `root`, depth first.
void Collect(Transform* root, std::vector<Transform*>& out) {
  out.push_back(root);
  for (Transform* c : root->children()) Collect(c, out);
}
std::vector<Transform*> Hierarchy(Transform* root) {
  std::vector<Transform*> out;
  Collect(root, out);
  return out;
}

void ExpectSameQuaternion(const Quaternion& a, const Quaternion& b, float tolerance = 0) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

class PosingTest : public AnimationTest {};

// Keys bunched and spread out, two at one time, the position keys starting late: sampled through a
// wrapping loop, then by jumps back and forth and outside the keys.
TEST_F(PosingTest, SamplingWithKeyHintsGivesExactlyWhatTheSearchGives) {
  for (const char* interpolation : {"Smooth", "Linear"}) {
    SCOPED_TRACE(interpolation);
    auto clip = Make<AnimationClip>(fmt::format(R"({{"$type": "AnimationClip", "m_Length": 2, "m_Loop": true,
      "m_Interpolation": "{}",
      "m_Curves": [{{"m_Bone": "LeftUpperArm",
        "m_Rotation": [{{"t": 0, "v": [0, 0, 0]}}, {{"t": 0.1, "v": [30, 0, 0]}}, {{"t": 0.35, "v": [10, 40, 0]}},
                       {{"t": 0.35, "v": [-20, 40, 5]}}, {{"t": 0.9, "v": [0, 0, 60]}}, {{"t": 1.2, "v": [45, 10, 0]}},
                       {{"t": 1.6, "v": [0, -30, 0]}}, {{"t": 2, "v": [0, 0, 0]}}],
        "m_Position": [{{"t": 0.2, "v": [0, 0.1, 0]}}, {{"t": 0.5, "v": [0.2, 0, 0]}}, {{"t": 1.9, "v": [0, 0, 0.3]}}]}}]}})",
                                                interpolation));
    ASSERT_TRUE(clip);
    std::vector<float> times;
    for (int f = 0; f < 400; ++f) times.push_back(clip->LocalTime(static_cast<float>(f) / 60.0f));  // three loops
    for (float t : {1.5f, 0.3f, 0.35f, 0.35f, 1.99f, -0.1f, 5.0f, 0.05f, 1.7f, 0.1f, 2.0f, 0.0f, 0.2f, 1.9f})
      times.push_back(t);
    for (BoneKeyHint start : {BoneKeyHint{}, BoneKeyHint{1000, 1000}, BoneKeyHint{5, 1}}) {
      BoneKeyHint hint = start;
      for (float t : times) {
        SCOPED_TRACE(fmt::format("t = {}", t));
        Quaternion q0, q1;
        Vector3 p0, p1;
        clip->SampleBone(HumanBodyBones::LeftUpperArm, t, q0, p0);
        clip->SampleBone(HumanBodyBones::LeftUpperArm, t, q1, p1, &hint);
        ExpectSameQuaternion(q1, q0);
        EXPECT_EQ(p1, p0);
      }
    }
  }
}

// A 1D walk-run blend by "Speed" whose value stays, changes every frame, jumps and comes back: after
// every frame each bone is the blend of the two clips at the state's time with the weights of the
// present value (worked out here from scratch, without hints or kept weights).
TEST_F(PosingTest, ThePoseOfEveryFrameIsTheBlendOfTheClipsAtThePresentParameters) {
  auto controller = Make<AnimatorController>(R"({"$type": "AnimatorController",
    "m_Parameters": [{"m_Name": "Speed", "m_Type": "Float"}],
    "m_Layers": [{"m_States": [{"m_Name": "Move", "m_BlendTree": {"m_BlendType": "Simple1D", "m_BlendParameter": "Speed",
      "m_Children": [
        {"m_Threshold": 0, "m_Clip": {"$type": "AnimationClip", "m_Length": 1, "m_Loop": true, "m_Curves": [
          {"m_Bone": "LeftUpperLeg", "m_Rotation": [{"t": 0, "v": [-20, 0, 0]}, {"t": 0.3, "v": [5, 0, 0]},
                                                    {"t": 0.5, "v": [20, 0, 0]}, {"t": 1, "v": [-20, 0, 0]}]},
          {"m_Bone": "Hips", "m_Position": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [0, -0.05, 0]}, {"t": 1, "v": [0, 0, 0]}]}]}},
        {"m_Threshold": 1, "m_Clip": {"$type": "AnimationClip", "m_Length": 0.7, "m_Loop": true, "m_Curves": [
          {"m_Bone": "LeftUpperLeg", "m_Rotation": [{"t": 0, "v": [-45, 0, 0]}, {"t": 0.35, "v": [45, 10, 0]},
                                                    {"t": 0.7, "v": [-45, 0, 0]}]},
          {"m_Bone": "RightLowerArm", "m_Rotation": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.2, "v": [-60, 0, 0]},
                                                     {"t": 0.7, "v": [0, 0, 0]}]}]}}]}}]}]})");
  Animator* a = MakeAnimated(controller);
  const BlendTree& tree = controller->m_Layers[0].m_States[0].m_BlendTree;
  const HumanBodyBones bones[] = {HumanBodyBones::LeftUpperLeg, HumanBodyBones::RightLowerArm, HumanBodyBones::Hips};
  std::map<HumanBodyBones, std::pair<Vector3, Quaternion>> bind;
  for (HumanBodyBones b : bones)
    bind[b] = {a->GetBoneTransform(b)->localPosition(), a->GetBoneTransform(b)->localRotation()};

  for (int frame = 0; frame < 150; ++frame) {
    float speed = 0.25f;
    if (frame >= 30 && frame < 60) speed = 0.25f + 0.02f * static_cast<float>(frame - 30);  // every frame new
    else if (frame >= 60 && frame < 100) speed = 0.8f;
    else if (frame >= 100 && frame < 110) speed = frame % 2 ? 0.0f : 1.0f;  // back and forth
    a->SetFloat("Speed", speed);
    a->Evaluate(1.0f / 60.0f);
    SCOPED_TRACE(fmt::format("frame {} at speed {}", frame, speed));

    std::vector<float> w;
    ComputeBlendWeights(tree, speed, 0, w);
    const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    float length = 0;
    for (size_t i = 0; i < w.size(); ++i) length += w[i] * tree.m_Children[i].m_Clip->length();
    EXPECT_NEAR(info.length, length, 1e-6f) << "the state's length follows the present weights";
    for (HumanBodyBones b : bones) {
      SCOPED_TRACE(std::string(HumanBoneName(b)));
      Quaternion qSum(0, 0, 0, 0);
      Vector3 pSum(0);
      for (size_t i = 0; i < w.size(); ++i) {
        const AnimationClip& clip = *tree.m_Children[i].m_Clip;
        Quaternion q;
        Vector3 p;
        clip.SampleBone(b, clip.LocalTime(info.normalizedTime * clip.length()), q, p);
        if (i > 0 && glm::dot(q, qSum) < 0) q = -q;
        qSum += q * w[i];
        pSum += p * w[i];
      }
      const Transform* t = a->GetBoneTransform(b);
      ExpectSameQuaternion(t->localRotation(), glm::normalize(bind[b].second * glm::normalize(qSum)), 1e-6f);
      EXPECT_NEAR(glm::length(t->localPosition() - (bind[b].first + pSum)), 0.0f, 1e-6f);
    }
  }
}

// A prepared 2D tree keeps its children's directions and distances (one child left out for sharing a
// point with another): its weights are those a tree built in code works out from scratch.
TEST_F(PosingTest, APreparedTwoDimensionalTreeWeighsAsOneBuiltInCode) {
  for (const char* type : {"FreeformDirectional2D", "FreeformCartesian2D", "SimpleDirectional2D"}) {
    SCOPED_TRACE(type);
    LogCapture log;
    auto controller = Make<AnimatorController>(fmt::format(R"({{"$type": "AnimatorController",
      "m_Parameters": [{{"m_Name": "X", "m_Type": "Float"}}, {{"m_Name": "Y", "m_Type": "Float"}}],
      "m_Layers": [{{"m_States": [{{"m_Name": "Move", "m_BlendTree": {{"m_BlendType": "{}",
        "m_BlendParameter": "X", "m_BlendParameterY": "Y", "m_Children": [
          {{"m_Clip": {{"$type": "AnimationClip"}}, "m_Position": [0, 0]}},
          {{"m_Clip": {{"$type": "AnimationClip"}}, "m_Position": [0, 1]}},
          {{"m_Clip": {{"$type": "AnimationClip"}}, "m_Position": [0, 1]}},
          {{"m_Clip": {{"$type": "AnimationClip"}}, "m_Position": [1, 0]}},
          {{"m_Clip": {{"$type": "AnimationClip"}}, "m_Position": [-0.7, -0.7]}},
          {{"m_Clip": {{"$type": "AnimationClip"}}, "m_Position": [0, -0.5]}}]}}}}]}}]}})",
                                                           type));
    ASSERT_TRUE(controller);
    const BlendTree& prepared = controller->m_Layers[0].m_States[0].m_BlendTree;
    ASSERT_EQ(prepared.m_Children.size(), 5u);
    EXPECT_EQ(log.Count(LogLevel::Error, "left out"), 1);
    BlendTree inCode = prepared;
    inCode.childLengths.clear();
    inCode.childAngles.clear();
    for (float x = -1.5f; x <= 1.5f; x += 0.25f)
      for (float y = -1.5f; y <= 1.5f; y += 0.25f) {
        std::vector<float> a, b;
        ComputeBlendWeights(prepared, x, y, a);
        ComputeBlendWeights(inCode, x, y, b);
        EXPECT_EQ(a, b) << "at (" << x << ", " << y << ")";
      }
  }
}

// A rig with a mesh part on every bone; the clip swings the left arm only.
TEST_F(PosingTest, OnlyWhatMovedGetsANewVersionAndABoneMovedByHandIsPutBack) {
  auto controller = Make<AnimatorController>(R"({"$type": "AnimatorController", "m_Layers": [{"m_States": [
    {"m_Name": "Wave", "m_Clip": {"$type": "AnimationClip", "m_Length": 1, "m_Loop": true, "m_Curves": [
      {"m_Bone": "LeftUpperArm", "m_Rotation": [{"t": 0, "v": [0, 0, -10]}, {"t": 0.5, "v": [0, 0, -80]}, {"t": 1, "v": [0, 0, -10]}]}]}}]}]})");
  Animator* a = MakeAnimated(controller);
  for (Transform* t : Hierarchy(a->transform()))
    if (t != a->transform()) SceneObject::Create(t->name() + "Part", t);
  Transform* arm = a->GetBoneTransform(HumanBodyBones::LeftUpperArm);
  const std::vector<Transform*> all = Hierarchy(a->transform());
  a->Evaluate(1.0f / 60.0f);

  struct Seen {
    Matrix4x4 world;
    uint64_t version;
  };
  auto take = [&] {
    std::vector<Seen> out;
    for (Transform* t : all) out.push_back({t->localToWorldMatrix(), t->Version()});
    return out;
  };
  for (int frame = 0; frame < 20; ++frame) {
    const std::vector<Seen> before = take();
    a->Evaluate(1.0f / 60.0f);
    for (size_t i = 0; i < all.size(); ++i) {
      SCOPED_TRACE(fmt::format("frame {}, {}", frame, all[i]->name()));
      const bool moved = all[i]->localToWorldMatrix() != before[i].world;
      EXPECT_EQ(moved, all[i]->IsChildOf(arm)) << "the arm and what hangs on it move, nothing else";
      EXPECT_EQ(all[i]->Version() != before[i].version, moved);
    }
  }

  // Paused: the pose stands, so nothing is written.
  a->SetSpeed(0);
  const std::vector<Seen> paused = take();
  a->Evaluate(1.0f / 60.0f);
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->Version(), paused[i].version) << all[i]->name();

  // A bone turned by hand since the last evaluation is put back in its pose.
  const Quaternion posed = arm->localRotation();
  arm->SetLocalRotation(Euler(0, 0, 90));
  a->Evaluate(1.0f / 60.0f);
  ExpectSameQuaternion(arm->localRotation(), posed);
}

// Root → A → B → C, A → D, and a second root E: SetLocalPoses against each pose set in turn.
TEST_F(PosingTest, SetLocalPosesEqualsSettingEachInTurnWithOneVersionForWhatMoved) {
  struct Rig {
    std::map<std::string, Transform*> t;
    Rig() {
      t["Root"] = SceneObject::Create("Root")->transform();
      t["A"] = SceneObject::Create("A", t["Root"])->transform();
      t["B"] = SceneObject::Create("B", t["A"])->transform();
      t["C"] = SceneObject::Create("C", t["B"])->transform();
      t["D"] = SceneObject::Create("D", t["A"])->transform();
      t["E"] = SceneObject::Create("E")->transform();
      for (auto& [name, tr] : t) tr->SetLocalPosition(Vector3(0, 1, 0));
    }
  };
  const Vector3 same(0, 1, 0);
  const Quaternion none(1, 0, 0, 0);
  struct Pose {
    const char* name;  // null: a null entry
    Vector3 position;
    Quaternion rotation;
  };
  struct Case {
    const char* label;
    std::vector<Pose> poses;
    std::set<std::string> changed;
  };
  const std::vector<Case> cases = {
      {"a leaf", {{"C", same, Euler(0, 30, 0)}}, {"C"}},
      {"a parent: everything under it", {{"A", Vector3(0, 2, 0), none}}, {"A", "B", "C", "D"}},
      {"a grandchild before its grandparent",
       {{"C", Vector3(1, 0, 0), none}, {"A", same, Euler(10, 0, 0)}},
       {"A", "B", "C", "D"}},
      {"poses already held", {{"B", same, none}, {"D", same, none}}, {}},
      {"a rotation to be normalised", {{"D", same, Quaternion(2, 0, 0, 0)}}, {}},
      {"two hierarchies and a null entry",
       {{nullptr, same, none}, {"D", same, Euler(0, 0, 45)}, {"E", Vector3(3, 0, 0), none}},
       {"D", "E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig batch, each;
    std::map<std::string, uint64_t> versions;
    for (auto& [name, tr] : batch.t) versions[name] = tr->Version();
    std::vector<Transform::LocalPose> poses;
    for (const Pose& p : c.poses) {
      poses.push_back({p.name ? batch.t[p.name] : nullptr, p.position, p.rotation});
      if (!p.name) continue;
      each.t[p.name]->SetLocalPosition(p.position);
      each.t[p.name]->SetLocalRotation(p.rotation);
    }
    EXPECT_EQ(Transform::SetLocalPoses(poses), static_cast<int>(std::count_if(c.poses.begin(), c.poses.end(), [&](const Pose& p) {
                return p.name && c.changed.count(p.name);
              })));
    for (auto& [name, tr] : batch.t) {
      SCOPED_TRACE(name);
      EXPECT_EQ(tr->localToWorldMatrix(), each.t[name]->localToWorldMatrix());
      EXPECT_EQ(tr->Version() != versions[name], c.changed.count(name) == 1);
    }
  }
}

}  // namespace
}  // namespace Engine::AnimationTests
