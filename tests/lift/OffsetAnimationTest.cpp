// The group that starts its animators one after another.
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "lift/OffsetAnimation.h"
#include "tests/lift/LiftTestWorld.h"

namespace LiftTest {
namespace {

// Stands in for the engine's animator while none is registered; the test makes its animators through
// the registry, so it runs on the real one as soon as there is one.
class StandInAnimator : public Engine::Component {
  ENGINE_TYPE(Animator)
};

class OffsetAnimationTest : public LiftFixture {
 protected:
  Engine::Component* AddAnimator(Engine::SceneObject* object) {
    const Engine::TypeInfo* type = Engine::TypeRegistry::Find(Framework::UI::OffsetAnimation::kAnimatorTypeName);
    std::unique_ptr<Engine::Object> made = type->create();
    auto* component = static_cast<Engine::Component*>(made.release());
    object->AttachComponent(std::unique_ptr<Engine::Component>(component));
    return component;
  }
};

TEST_F(OffsetAnimationTest, StartsItsAnimatorsInTurnAfterTheStartDelay) {
  if (!Engine::TypeRegistry::Find(Framework::UI::OffsetAnimation::kAnimatorTypeName))
    Engine::TypeRegistry::Register<StandInAnimator>("Engine.Animator");
  Engine::SceneObject* group = world.CreateObject("Group");
  std::vector<Engine::Component*> animators;
  for (const char* name : {"First", "Second", "Third"})
    animators.push_back(AddAnimator(world.CreateObject(name, group->transform())));
  world.CreateObject("NoAnimator", group->transform());
  auto* offsets = group->AddComponent<Framework::UI::OffsetAnimation>();
  offsets->startDelay = 0.5f;
  offsets->delay = 0.25f;

  Step();
  const float start = Engine::Time::time();
  ASSERT_EQ(offsets->Controllers().size(), 3u);
  for (auto* a : animators) {
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(a->gameObject()->activeSelf());
  }
  auto shown = [&] {
    int n = 0;
    for (auto* a : animators) n += a->enabled() && a->gameObject()->activeSelf();
    return n;
  };
  const float expected[] = {0.5f, 0.75f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(StepUntil([&] { return shown() == i + 1; }, 2));
    EXPECT_NEAR(Engine::Time::time() - start, expected[i], 1.5f * kFrameStep) << i;
    EXPECT_TRUE(animators[static_cast<size_t>(i)]->enabled()) << "in hierarchy order";
  }
}

}  // namespace
}  // namespace LiftTest
