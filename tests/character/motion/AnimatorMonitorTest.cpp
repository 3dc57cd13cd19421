// The animator monitor with the game's character controller (assets/Animation/Controllers/Character):
// the ability index and its change trigger follow the ability system, a repeated index does nothing,
// and the push clip's animation events reach the character's own event bus by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/AnimatorMonitor.h"
#include "character/MovementAbilities.h"
#include "engine/animation/AnimationAsset.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "tests/character/motion/MotionTestWorld.h"

namespace MotionTest {
namespace {

using Controller::Character::AnimatorMonitor;
using Controller::Character::HeightChange;
using Controller::Character::Jump;
using Toolkit::EventHandler;

class AnimatorMonitorTest : public MotionWorld {
 protected:
  AnimatorMonitorTest() {
    Engine::AnimationAssets::Clear();
    Box("Floor", {0, -5, 0}, {30, 10, 30});
    Engine::Physics::SyncTransforms();
    auto jump = std::make_unique<Jump>();
    jump->m_AbilityIndexParameter = 1;
    jump->m_JumpForce = 9;
    auto crouch = std::make_unique<HeightChange>();
    crouch->m_AbilityIndexParameter = 3;
    c = MakeCharacter({0, 0, 0}, Abilities(std::move(jump), std::move(crouch)), 0, [](SceneObject* o) {
      auto* animator = o->AddComponent<Engine::Animator>();
      animator->m_Controller = Engine::AnimationAssets::Load<Engine::AnimatorController>("Controllers/Character");
      o->AddComponent<AnimatorMonitor>();
    });
    animator = c.object->GetComponent<Engine::Animator>();
    monitor = c.object->GetComponent<AnimatorMonitor>();
  }
  ~AnimatorMonitorTest() override { Engine::AnimationAssets::Clear(); }

  TestCharacter c;
  Engine::Animator* animator = nullptr;
  AnimatorMonitor* monitor = nullptr;
};

TEST_F(AnimatorMonitorTest, AbilityIndexAndChangeTriggerFollowTheActiveAbilities) {
  ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
  ASSERT_EQ(monitor->Animator(), animator);
  ASSERT_TRUE(c.abilities->TryStartAbility<Jump>());
  EXPECT_EQ(animator->GetInteger("AbilityIndex"), 1);
  EXPECT_TRUE(animator->GetBool("AbilityChange"));
  ASSERT_TRUE(c.abilities->TryStartAbility<HeightChange>());
  EXPECT_EQ(animator->GetInteger("AbilityIndex"), 3);
  animator->SetInteger("AbilityIntData", 7);
  ASSERT_TRUE(c.abilities->TryStopAbility<HeightChange>());
  EXPECT_EQ(animator->GetInteger("AbilityIndex"), 1) << "back to the running jump's index";
  EXPECT_EQ(animator->GetInteger("AbilityIntData"), -1);
  EXPECT_EQ(c.abilities->GetAbilityIntData(), -1);

  // The index already stored: nothing at all, not even the trigger.
  animator->ResetTrigger("AbilityChange");
  monitor->SetAbilityIndexParameter(1);
  EXPECT_FALSE(animator->GetBool("AbilityChange"));
  // The trigger is set for an index above 0 and reset for -1 or 0; the call says whether it changed.
  EXPECT_TRUE(monitor->SetAbilityChangeParameter(true));
  EXPECT_FALSE(monitor->SetAbilityChangeParameter(true));
  monitor->SetAbilityIndexParameter(-1);
  EXPECT_FALSE(animator->GetBool("AbilityChange"));
  EXPECT_EQ(animator->GetInteger("AbilityIndex"), -1);
}

TEST_F(AnimatorMonitorTest, LocomotionParametersAreWrittenEveryStep) {
  c.handler->SetInput(0.5f, 1);
  StepSeconds(2);
  EXPECT_TRUE(animator->GetBool("IsMoving"));
  EXPECT_NEAR(animator->GetFloat("Forward"), 1.0f, 0.01f);
  EXPECT_NEAR(animator->GetFloat("Horizontal"), 0.5f, 0.01f);
  c.handler->SetInput(0, 0);
  StepFixed();
  EXPECT_FALSE(animator->GetBool("IsMoving"));
  monitor->SetIsDeadParameter(true);
  EXPECT_TRUE(animator->GetBool("IsDead"));
}

TEST_F(AnimatorMonitorTest, ThePushClipsEventsArePublishedOnTheCharacterByName) {
  std::vector<std::string> heard;
  for (const char* name : {"OnAnimatorPushStart", "OnAnimatorPushComplete"})
    EventHandler::Subscribe(c.object, name, Engine::Delegate<void()>::Lambda(nullptr, [&heard, name] { heard.push_back(name); }));
  // Index 4 with the change trigger: the controller plays the push; its clip raises both events.
  monitor->SetAbilityIndexParameter(4);
  world.StepSeconds(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"OnAnimatorPushStart", "OnAnimatorPushComplete"}));
  // Other event functions are not relayed.
  heard.clear();
  monitor->OnAnimationEvent("PlaySound", "OnAnimatorPushStart");
  EXPECT_TRUE(heard.empty());
  monitor->OnAnimationEvent("ExecuteEvent", "OnAnimatorPushStart");
  EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace MotionTest
