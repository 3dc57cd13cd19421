// The whole-second timer: its text format, ticks and end, stop, restart, pause and resume.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "lift/UITimer.h"
#include "tests/lift/LiftTestWorld.h"

namespace LiftTest {
namespace {

using Framework::UI::UITimer;

// A timer whose FormatValue is reachable for the table below.
class ShownTimer : public UITimer {
 public:
  using UITimer::FormatValue;
};

Engine::Testing::EngineTestWorld::Options TimerWorld() {
  Engine::Testing::EngineTestWorld::Options o;
  o.frameStep = kFrameStep;
  return o;
}

// Needs only the engine, so it holds a bare world instead of deriving from the game fixture. The
// constructor sets up a countdown, one down per tick until zero, and records the changes and the
// end.
class UITimerTest : public ::testing::Test {
 protected:
  UITimerTest() : world(TimerWorld()) {
    Engine::SceneObject* object = world.CreateObject("Timer");
    text = object->AddComponent<Engine::Text>();
    timer = object->AddComponent<ShownTimer>();
    timer->changeStep = -1;
    timer->endValue = 0;
    timer->OnValueChanged.Add(Engine::Delegate<void(int)>::Lambda(nullptr, [this](int v) { values.push_back(v); }));
    timer->OnEnd.Add(Engine::Delegate<void()>::Lambda(nullptr, [this] {
      ++ends;
      endTime = Engine::Time::time();
    }));
  }

  Engine::Testing::EngineTestWorld world;
  Engine::Text* text = nullptr;
  ShownTimer* timer = nullptr;
  std::vector<int> values;
  int ends = 0;
  float endTime = -1;
};

TEST_F(UITimerTest, ShowsMinutesAndSecondsAndDropsTheHours) {
  // 3725 s is 1 h 2 min 5 s, shown as 02:05. SetValue updates the text at once, with no start and
  // no frame.
  const std::pair<int, std::string> cases[] = {
      {30, "00:30"}, {59, "00:59"}, {60, "01:00"}, {3725, "02:05"}, {0, "00:00"}};
  for (const auto& [value, shown] : cases) {
    timer->SetValue(value);
    EXPECT_EQ(timer->FormattedValue(), shown) << value;
    EXPECT_EQ(text->text(), shown) << value;
  }
}

TEST_F(UITimerTest, ACountdownFromThirtyTicksThirtyTimesAndEndsOnceAfterThirtySeconds) {
  ASSERT_EQ(timer->TimerText(), text);
  const float start = Engine::Time::time();
  timer->StartTimer(30);
  EXPECT_EQ(text->text(), "00:30");
  // Ticks fall on whole seconds: 29 have come by 29.5 s, leaving 1. The 30th, at 30 s, reaches 0
  // and raises the end.
  world.StepSeconds(29.5f);
  EXPECT_EQ(text->text(), "00:01");
  EXPECT_EQ(ends, 0);
  world.StepSeconds(1);
  ASSERT_EQ(values.size(), 30u);
  // The start value is not announced, so the list runs from 29 down to 0, which makes 30 entries.
  EXPECT_EQ(values.front(), 29);
  EXPECT_EQ(values.back(), 0);
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(endTime - start, 30.0f, 2 * world.frameStep());
  EXPECT_FALSE(timer->IsEnabled());
  world.StepSeconds(3);
  EXPECT_EQ(values.size(), 30u) << "an ended timer does not tick";
}

TEST_F(UITimerTest, StoppingJumpsToTheEndValueAndRaisesNothing) {
  timer->StartTimer(30);
  world.StepSeconds(18.2f);
  ASSERT_EQ(timer->Value(), 12);
  // Drops the 18 ticks so far, so that a change raised by StopTimer itself would show.
  values.clear();
  timer->StopTimer();
  EXPECT_EQ(text->text(), "00:00");
  world.StepSeconds(2);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(ends, 0);
}

TEST_F(UITimerTest, StartingARunningTimerRestartsItFromTheNewValue) {
  timer->StartTimer(10);
  world.StepSeconds(3.5f);
  ASSERT_EQ(timer->Value(), 7);
  // The old routine was half a second from its next tick, while the new one waits a full second,
  // so a surviving old routine would put extra values into the list.
  timer->StartTimer(5);
  values.clear();
  world.StepSeconds(5.5f);
  EXPECT_EQ(values, (std::vector<int>{4, 3, 2, 1, 0})) << "one tick routine, not two";
  EXPECT_EQ(ends, 1);
}

TEST_F(UITimerTest, APausedTimerKeepsItsValueAndTicksAtOnceWhenResumed) {
  timer->StartTimer(10);
  world.StepSeconds(2.5f);
  timer->PauseTimer();
  ASSERT_EQ(timer->Value(), 8);
  world.StepSeconds(5);
  EXPECT_EQ(timer->Value(), 8);
  EXPECT_EQ(text->text(), "00:08");
  timer->ResumeTimer();
  EXPECT_EQ(timer->Value(), 7) << "the pending tick comes at once";
  // The next tick comes a full second after the resume, not after the half second left at the
  // pause; 0.02 s is slack for the frame step.
  world.StepSeconds(1.02f);
  EXPECT_EQ(timer->Value(), 6);
}

}  // namespace
}  // namespace LiftTest
