#pragma once
// Shared pieces of the animation tests: a headless world with the animation types registered, clips
// and controllers from JSON text, a humanoid rig built in code and a component that records events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/JsonSceneSource.h"
#include "tests/support/EngineTestWorld.h"

namespace Engine::AnimationTests {

/// Records every animation event it hears as "function:parameter".
class EventLog : public Component, public IAnimationEventReceiver {
  ENGINE_TYPE(EventLog)
 public:
  std::vector<std::string> events;
  void OnAnimationEvent(const std::string& function, const std::string& parameter) override {
    events.push_back(function + ":" + parameter);
  }
};

/// Takes over root motion and keeps what it was given.
class MotionTaker : public Component {
  ENGINE_TYPE(MotionTaker)
 public:
  Vector3 gathered{0, 0, 0};
  int calls = 0;
  void OnAnimatorMove() override {
    ++calls;
    if (auto* a = GetComponent<Animator>()) gathered += a->deltaPosition();
  }
};

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeData();
    RegisterAnimationTypes();
    AnimationAssets::Clear();
  }
  void TearDown() override { AnimationAssets::Clear(); }

  /// An asset from JSON text; fails the test when it does not parse.
  template <typename T> static std::shared_ptr<T> Make(const std::string& json) {
    auto asset = std::dynamic_pointer_cast<T>(AnimationAssets::FromText(json, "test.json"));
    EXPECT_TRUE(asset) << json;
    return asset;
  }

  /// A rig whose transforms are named after the bones (hips at 1 m, limbs 0.4 m long), under `parent`.
  static SceneObject* MakeRig(Transform* parent, const std::string& rootName = "Rig") {
    SceneObject* root = SceneObject::Create(rootName, parent);
    std::vector<Transform*> made(kHumanBoneCount, nullptr);
    for (int b = 0; b < kHumanBoneCount; ++b) {
      auto bone = static_cast<HumanBodyBones>(b);
      HumanBodyBones up = HumanBoneParent(bone);
      Transform* p = up == HumanBodyBones::LastBone ? root->transform() : made[static_cast<int>(up)];
      SceneObject* o = SceneObject::Create(std::string(HumanBoneName(bone)), p);
      o->transform()->SetLocalPosition(bone == HumanBodyBones::Hips ? Vector3(0, 1, 0) : Vector3(0, -0.4f, 0));
      made[b] = o->transform();
    }
    return root;
  }

  /// An object with an animator playing `controller` over a rig with the default humanoid avatar.
  Animator* MakeAnimated(std::shared_ptr<AnimatorController> controller, const std::string& name = "Hero") {
    SceneObject* o = world.CreateObject(name);
    MakeRig(o->transform());
    auto* a = o->AddComponent<Animator>();
    a->SetAvatar(Avatar::MakeDefaultHumanoid());
    a->SetRuntimeAnimatorController(std::move(controller));
    return a;
  }

  Testing::EngineTestWorld world;
};

}  // namespace Engine::AnimationTests
