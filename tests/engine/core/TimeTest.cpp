// Frame time: scaling, clamping, fixed steps, unscaled time, frame count, smoothing.
#include "engine/core/Time.h"

#include <vector>

#include "tests/engine/core/CoreTestTypes.h"

namespace {

using namespace Engine;
using namespace CoreTest;

using TimeTest = CoreFixture;

// Steps the engine's frame clock by chosen amounts and checks what Time then reports. The scale,
// the fixed step and the delta limit are global settings that have to be in place before the step
// they should affect. Scaled time drives the fixed steps, while unscaled time and the frame count
// advance on their own. Inside a fixed step, the ordinary time and delta calls answer with the
// fixed clock instead.
TEST_F(TimeTest, DeltaTimeIsScaledThenClampedWhileUnscaledTimeIsNeither) {
  struct Row {
    float unscaled, timeScale, maximum;
    float delta;  // expected Time::deltaTime
  };
  // The 0.5 s row shows the order: 0.5 * 4 = 2, then cut to 0.1. Clamping first would give 0.1 * 4
  // = 0.4.
  const Row rows[] = {
      {0.02f, 1, 0.333f, 0.02f},  {0.02f, 0.5f, 0.333f, 0.01f}, {0.02f, 2, 0.333f, 0.04f},
      {0.02f, 0, 0.333f, 0.0f},   {1.0f, 1, 0.333f, 0.333f},    {0.5f, 4, 0.1f, 0.1f},
      {-0.1f, 1, 0.333f, 0.0f},  // a clock going backwards counts as no time
  };
  float time = 0, unscaledTime = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.unscaled << " s at x" << r.timeScale << " capped at " << r.maximum);
    Time::SetTimeScale(r.timeScale);
    Time::SetMaximumDeltaTime(r.maximum);
    world.StepBy(r.unscaled);
    time += r.delta;
    unscaledTime += std::max(r.unscaled, 0.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), r.delta);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), std::max(r.unscaled, 0.0f));
    EXPECT_NEAR(Time::time(), time, 1e-5f);
    EXPECT_NEAR(Time::unscaledTime(), unscaledTime, 1e-5f);
  }
  EXPECT_EQ(Time::frameCount(), static_cast<int>(std::size(rows)));
}

// A negative time scale becomes 0, whereas a fixed step of 0 and a maximum of -1 leave 0.02 and
// 1/3 in force.
TEST_F(TimeTest, InvalidSettingsAreIgnoredOrClamped) {
  Time::SetTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0);
  Time::SetFixedDeltaTime(0);
  EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
  Time::SetMaximumDeltaTime(-1);
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.0f / 3.0f);
}

TEST_F(TimeTest, PausedGameRunsNoFixedStepsButFramesAndRealTimeGoOn) {
  Application::AddSystem(std::make_shared<RecordingSystem>());
  Time::SetTimeScale(0);
  world.Step(10);
  EXPECT_EQ(Journal::Count("sys.FixedStep"), 0);
  EXPECT_EQ(Journal::Count("sys.BeginFrame"), 10);
  EXPECT_EQ(Time::time(), 0);
  EXPECT_EQ(Time::fixedTime(), 0);
  EXPECT_NEAR(Time::unscaledTime(), 10 * world.frameStep(), 1e-5f);
  EXPECT_EQ(Time::frameCount(), 10);
}

// Two stoppers (a pause menu, a popup) hold game time still each on its own: whichever lets go first,
// the game stays still until the other lets go too, and then runs at the scale it had.
TEST_F(TimeTest, GameTimeStaysStillUntilTheLastHolderLetsGo) {
  const int menu = 0, popup = 0;
  struct Step {
    const void* holder;
    bool hold;
    float scaleAfter;
  };
  const std::vector<Step> orders[] = {
      {{&menu, true, 0}, {&popup, true, 0}, {&menu, false, 0}, {&popup, false, 0.5f}},
      {{&menu, true, 0}, {&popup, true, 0}, {&popup, false, 0}, {&menu, false, 0.5f}},
      {{&menu, true, 0}, {&menu, true, 0}, {&menu, false, 0.5f}},  // holding twice is holding once
      {{&popup, false, 0.5f}, {&popup, true, 0}, {&popup, false, 0.5f}},  // letting go unheld is nothing
  };
  for (const auto& order : orders) {
    Time::SetTimeScale(0.5f);
    for (size_t i = 0; i < order.size(); ++i) {
      const Step& step = order[i];
      if (step.hold) Time::HoldStill(step.holder);
      else Time::ReleaseStill(step.holder);
      EXPECT_EQ(Time::timeScale(), step.scaleAfter) << "step " << i << " of a " << order.size() << "-step order";
    }
    EXPECT_FALSE(Time::heldStill());
  }

  // A scale set while time is held waits for the release; frames meanwhile add no game time.
  Time::HoldStill(&menu);
  Time::SetTimeScale(2);
  world.StepBy(0.02f);
  EXPECT_EQ(Time::deltaTime(), 0);
  Time::ReleaseStill(&menu);
  world.StepBy(0.02f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.04f);
}

// Makes its checks inside the callbacks, since the fixed clock is visible only while a fixed step
// runs.
class FixedReader : public Component {
 public:
  void FixedUpdate() override {
    EXPECT_TRUE(Time::inFixedTimeStep());
    EXPECT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
    EXPECT_EQ(Time::time(), Time::fixedTime());
    times.push_back(Time::time());
  }
  void Update() override { EXPECT_FALSE(Time::inFixedTimeStep()); }
  std::vector<float> times;
};

TEST_F(TimeTest, InsideAFixedStepTimeIsTheFixedClock) {
  auto* reader = MakeWith<FixedReader>("R");
  world.StepBy(0.02f);  // starts
  world.StepBy(0.05f);
  // The frame clock reaches 0.02 + 0.05 = 0.07. Steps at 0.04 and 0.06 fit below that; the one at
  // 0.08 is not yet due.
  ASSERT_EQ(reader->times.size(), 2u);
  EXPECT_NEAR(reader->times[0], 0.04f, 1e-5f);
  EXPECT_NEAR(reader->times[1], 0.06f, 1e-5f);
  EXPECT_NEAR(Time::time(), 0.07f, 1e-5f) << "the frame clock is ahead of the last fixed step";
}

TEST_F(TimeTest, SmoothDeltaTimeFollowsTheFrameDeltaGradually) {
  world.StepBy(0.02f);
  EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.02f) << "the first frame starts it at its own delta";
  world.StepBy(0.02f);
  EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 0.02f);
  world.StepBy(0.2f);  // a hitch
  const float afterHitch = Time::smoothDeltaTime();
  EXPECT_GT(afterHitch, 0.02f);
  EXPECT_LT(afterHitch, 0.2f);
  float previous = afterHitch;
  for (int i = 0; i < 30; ++i) {
    world.StepBy(0.02f);
    EXPECT_LT(Time::smoothDeltaTime(), previous);
    previous = Time::smoothDeltaTime();
  }
  EXPECT_NEAR(previous, 0.02f, 0.001f);
}

TEST(TimeHeadlessTest, HeadlessTickAdvancesByTheVirtualFrameStep) {
  Engine::Testing::EngineTestWorld::Options options;
  // 0.125 is exact in binary, so four ticks add up to exactly 0.5 and EXPECT_EQ can be used.
  options.frameStep = 0.125f;
  Engine::Testing::EngineTestWorld world(options);
  for (int i = 0; i < 4; ++i) Application::Tick();
  EXPECT_EQ(Time::time(), 0.5f);
  EXPECT_EQ(Time::frameCount(), 4);
  EXPECT_TRUE(Application::isBatchMode());
}

}  // namespace
