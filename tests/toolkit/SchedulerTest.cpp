// The scheduler: immediate and delayed runs, the frame rule, the dispatch order when events leave or
// join the list during a dispatch, progress, cancellation and its error, and destroyed targets.
#include "toolkit/Scheduler.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/toolkit/ToolkitTestWorld.h"

namespace ToolkitTest {
namespace {

using Engine::Delegate;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Time;
using Toolkit::ScheduledEventPtr;
using Toolkit::Scheduler;

// (what ran, in which frame)
using Runs = std::vector<std::pair<std::string, int>>;

// Frames of 1/8 s keep the game time exact in binary.
constexpr float kStep = 0.125f;

class SchedulerTest : public ToolkitFixture {
 protected:
  SchedulerTest() : ToolkitFixture(kStep) {}

  ScheduledEventPtr Record(float delay, std::string name) {
    return Scheduler::Schedule(delay, nullptr, [this, name] { runs.emplace_back(name, Time::frameCount()); });
  }

  Runs runs;
};

class Target : public Engine::Component {
 public:
  void Fire() { ++fired; }
  int fired = 0;
};

TEST_F(SchedulerTest, AZeroDelayRunsAtOnceAndSchedulesNothing) {
  EXPECT_EQ(Record(0, "now"), nullptr);
  EXPECT_EQ(runs, (Runs{{"now", 0}}));
  EXPECT_EQ(Scheduler::ScheduledEventsCount(), 0);
  EXPECT_EQ(Scheduler::Schedule(1, Delegate<void()>()), nullptr);  // an empty callback schedules nothing
}

TEST_F(SchedulerTest, ADelayedEventRunsInTheFirstFrameAtLeastThatLate) {
  world.Step(2);  // time 0.25, frame 2
  ScheduledEventPtr half = Record(0.5f, "half");
  ASSERT_NE(half, nullptr);
  world.Step(3);  // 0.375 .. 0.625: not yet
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(Scheduler::IsPending(half));
  world.Step(1);  // time 0.75 = 0.25 + 0.5
  EXPECT_EQ(runs, (Runs{{"half", 6}}));
  EXPECT_EQ(Scheduler::ScheduledEventsCount(), 0);
  EXPECT_FALSE(Scheduler::IsPending(half));
}

// An event due at once still waits for a later frame when it was scheduled in the dispatching frame.
TEST_F(SchedulerTest, NothingRunsInTheFrameItWasScheduled) {
  struct Scheduling : Engine::Component {
    Runs* runs = nullptr;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      runs->emplace_back("scheduled", Time::frameCount());
      Scheduler::Schedule(-1.0f, this, [r = runs] { r->emplace_back("ran", Time::frameCount()); });
    }
  };
  auto* scheduling = world.CreateObject("Scheduling")->AddComponent<Scheduling>();
  scheduling->runs = &runs;
  ASSERT_NE(Scheduler::Instance(), nullptr);  // dispatches after Scheduling's Update in each frame
  world.Step(3);
  EXPECT_EQ(runs, (Runs{{"scheduled", 1}, {"ran", 2}}));
}

TEST_F(SchedulerTest, TheDrivingObjectIsMadeOnFirstUseAndSurvivesSceneLoads) {
  EXPECT_EQ(Engine::SceneManager::PersistentScene()->rootCount(), 0);
  Record(1, "x");
  Scheduler* driver = Scheduler::Instance();
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->gameObject()->name(), "[Toolkit] Scheduler");
  EXPECT_EQ(driver->gameObject()->scene(), Engine::SceneManager::PersistentScene());
  Record(1, "y");
  EXPECT_EQ(Scheduler::Instance(), driver);
}

struct DispatchCase {
  const char* name;
  std::vector<float> delays;  // scheduled in this order at time 0, named E0, E1, ...
  Runs expected;              // (event, frame) in the order they ran
};

class SchedulerDispatchTest : public SchedulerTest, public ::testing::WithParamInterface<DispatchCase> {};

// When a due event at the head of the list runs, the next one moves into its place and the corrected
// index (never below 0) is advanced past it: it runs a frame later. Further down, the step back lands
// on it and it runs in the same dispatch.
INSTANTIATE_TEST_SUITE_P(
    Orders, SchedulerDispatchTest,
    ::testing::Values(
        DispatchCase{"TwoDueAtTheHead", {0.1f, 0.1f}, {{"E0", 1}, {"E1", 2}}},
        DispatchCase{"TwoDueBehindAWaitingOne", {10.0f, 0.1f, 0.1f}, {{"E1", 1}, {"E2", 1}}},
        DispatchCase{"ThreeDueAtTheHead", {0.1f, 0.1f, 0.1f}, {{"E0", 1}, {"E2", 1}, {"E1", 2}}},
        DispatchCase{"EachWhenItIsDue", {0.2f, 0.1f}, {{"E1", 1}, {"E0", 2}}},
        DispatchCase{"NegativeDelayIsDueNextFrame", {-5.0f}, {{"E0", 1}}},
        DispatchCase{"NotDueYet", {0.3f, 10.0f}, {{"E0", 3}}}),
    [](const ::testing::TestParamInfo<DispatchCase>& p) { return std::string(p.param.name); });

TEST_P(SchedulerDispatchTest, RunsDueEventsInThisOrder) {
  const DispatchCase& c = GetParam();
  for (size_t i = 0; i < c.delays.size(); ++i) Record(c.delays[i], "E" + std::to_string(i));
  world.Step(4);
  EXPECT_EQ(runs, c.expected);
}

// The dispatch skips its walk while nothing can be due; events that come due earlier than those
// already waiting, and the rest after the earliest is cancelled or has run, still run on time.
TEST_F(SchedulerTest, EveryEventRunsOnTimeWhateverWasScheduledOrCancelledBeforeIt) {
  Record(1.0f, "late");
  ScheduledEventPtr first = Record(0.2f, "cancelled");
  world.Step(1);  // 0.125
  Record(0.1f, "early");  // due 0.225, before "late"
  Scheduler::Cancel(first);
  Record(0.4f, "middle");  // due 0.525
  world.Step(8);  // to 1.125
  EXPECT_EQ(runs, (Runs{{"early", 2}, {"middle", 5}, {"late", 8}}));
}

// A callback that schedules another keeps the net count, so the walk does not step back: the next due
// event waits a frame, and the new one never runs in the frame it was made.
TEST_F(SchedulerTest, ACallbackThatSchedulesDelaysTheNextDueEvent) {
  Scheduler::Schedule(0.1f, nullptr, [this] {
    runs.emplace_back("A", Time::frameCount());
    Record(-1, "new");
  });
  Record(0.1f, "B");
  world.Step(3);
  EXPECT_EQ(runs, (Runs{{"A", 1}, {"B", 2}, {"new", 3}}));
}

TEST_F(SchedulerTest, SkipFrameRunsInALaterFrame) {
  world.Step(1);
  Scheduler::SkipFrame(nullptr, [this] { runs.emplace_back("skip", Time::frameCount()); });
  EXPECT_TRUE(runs.empty());
  world.Step(2);
  EXPECT_EQ(runs, (Runs{{"skip", 2}}));
}

TEST_F(SchedulerTest, ProgressGoesFromZeroToOneOverTheDelay) {
  // The handle can still be read after the event has run.
  ScheduledEventPtr e = Record(2.0f, "e");
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->GetProgress(), 0.0f);
  EXPECT_FLOAT_EQ(e->GetRemainingTime(), 2.0f);
  world.Step(8);  // 1 s
  EXPECT_FLOAT_EQ(e->GetProgress(), 0.5f);
  EXPECT_FLOAT_EQ(e->GetRemainingTime(), 1.0f);
  world.Step(8);  // 2 s
  EXPECT_FLOAT_EQ(e->GetProgress(), 1.0f);
  world.Step(8);  // 3 s
  EXPECT_FLOAT_EQ(e->GetRemainingTime(), 0.0f);
  EXPECT_FLOAT_EQ(e->GetProgress(), 1.0f);
}

TEST_F(SchedulerTest, ACancelledEventNeverRuns) {
  LogCapture log;
  ScheduledEventPtr a = Record(0.1f, "A");
  ScheduledEventPtr b = Record(0.1f, "B");
  Scheduler::Cancel(a);
  b->Cancel();
  Scheduler::Cancel(nullptr);  // nothing, and nothing logged
  world.Step(2);
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(Scheduler::ScheduledEventsCount(), 0);
  EXPECT_TRUE(log.Entries().empty());
}

std::string NotPendingError(const ScheduledEventPtr& e) {
  return "[Toolkit.Scheduler] You are trying to remove a scheduled event, \n but there is no such scheduled event "
         "(already removed? forgot to make it null?).\n Invocation actions of the scheduled event:\n " +
         e->Action.Describe();
}

TEST_F(SchedulerTest, CancellingAnEventThatIsNoLongerPendingLogsWhatItWouldHaveRun) {
  LogCapture log;
  auto* target = world.CreateObject("Door")->AddComponent<Target>();
  ScheduledEventPtr e = Scheduler::Schedule(0.1f, target, &Target::Fire);
  world.Step(1);
  EXPECT_EQ(target->fired, 1);
  Scheduler::Cancel(e);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
  EXPECT_EQ(log.Entries()[0].message, NotPendingError(e));

  // An event without a callback says so.
  auto bare = std::make_shared<Toolkit::ScheduledEvent>();
  log.Clear();
  bare->Cancel();
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_NE(log.Entries()[0].message.find("of the scheduled event:\n no invocation actions."), std::string::npos);
}

TEST_F(SchedulerTest, ACallbackThatCancelsItsOwnEventCausesTheErrorWhenItIsRemoved) {
  LogCapture log;
  ScheduledEventPtr self;
  self = Scheduler::Schedule(0.1f, nullptr, [&] { self->Cancel(); });
  world.Step(1);
  EXPECT_EQ(Scheduler::ScheduledEventsCount(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "no such scheduled event"), 1);
}

// Mended fault: the target of a pending callback is destroyed before it is due: it is dropped unrun.
TEST_F(SchedulerTest, ACallbackOfADestroyedObjectIsDroppedWithoutRunning) {
  LogCapture log;
  auto* target = world.CreateObject("Door")->AddComponent<Target>();
  Scheduler::Schedule(0.1f, target, &Target::Fire);
  Engine::SceneObject* owner = world.CreateObject("Bubble");
  Scheduler::Schedule(0.1f, owner, [this] { runs.emplace_back("bubble", 0); });
  Record(0.1f, "free");
  Engine::DestroyImmediate(target->gameObject());
  Engine::DestroyImmediate(owner);
  world.Step(2);
  EXPECT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first, "free");
  EXPECT_EQ(Scheduler::ScheduledEventsCount(), 0);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SchedulerTest, ClearDropsEverythingAndTheNextUseMakesANewDriver) {
  Record(0.1f, "A");
  Scheduler* first = Scheduler::Instance();
  Engine::Ref<Engine::SceneObject> firstObject(first->gameObject());
  Scheduler::Clear();
  EXPECT_EQ(Scheduler::ScheduledEventsCount(), 0);
  world.Step(2);
  EXPECT_TRUE(runs.empty());
  EXPECT_FALSE(firstObject);  // destroyed at the end of the frame

  Record(0.1f, "B");
  EXPECT_NE(Scheduler::Instance(), nullptr);
  world.Step(2);
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(SchedulerTest, ACallbackThatClearsTheSchedulerEndsTheDispatchSafely) {
  LogCapture log;
  Scheduler::Schedule(0.1f, nullptr, [this] {
    runs.emplace_back("clear", Time::frameCount());
    Scheduler::Clear();
  });
  Record(0.1f, "B");
  Record(0.1f, "C");
  world.Step(3);
  EXPECT_EQ(runs, (Runs{{"clear", 1}}));
  // Its own event was removed by Clear before Invoke removed it.
  EXPECT_EQ(log.Count(LogLevel::Error, "no such scheduled event"), 1);
}

TEST_F(SchedulerTest, ACallbackThatCancelsTheNextEventKeepsTheWalkInBounds) {
  ScheduledEventPtr b;
  Scheduler::Schedule(10.0f, nullptr, [] {});
  Scheduler::Schedule(0.1f, nullptr, [&] {
    runs.emplace_back("A", Time::frameCount());
    Scheduler::Cancel(b);
  });
  b = Record(0.1f, "B");
  Record(0.1f, "C");
  world.Step(2);
  EXPECT_EQ(runs, (Runs{{"A", 1}, {"C", 1}}));
}

}  // namespace
}  // namespace ToolkitTest
