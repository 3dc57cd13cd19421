// Coroutines owned by components: first step at once, every awaitable, nesting, stopping, and dying
// with the owner.
#include "engine/core/Coroutine.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/engine/core/CoreTestTypes.h"

namespace {

using namespace Engine;
using namespace CoreTest;

/// Counts live routine frames: a routine that is stopped or dies must free its locals.
struct FrameGuard {
  // One count for the whole program. Each test has to bring it back to 0, or the next one that
  // checks it starts from a wrong number.
  static inline int live = 0;
  FrameGuard() { ++live; }
  ~FrameGuard() { --live; }
};

// Holds one small routine for each kind of wait. They write what happened and in which frame to
// log, so a test can check order and timing by comparing a list of strings.
class Runner : public Component {
 public:
  std::vector<std::string> log;
  // The frame number is appended when the line is written: "frame@2" means the routine was resumed
  // in frame 2, and "@0" means before the first step.
  void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }

  Coroutine Frames(int n) {
    // A local of a coroutine lives in its frame, so the guard is destroyed both when the body ends
    // and when a suspended routine is thrown away.
    FrameGuard guard;
    Note("begin");
    for (int i = 0; i < n; ++i) {
      co_await WaitForNextFrame();
      Note("frame");
    }
  }
  Coroutine Seconds(float s) {
    co_await WaitForSeconds(s);
    Note("seconds");
  }
  Coroutine Realtime(float s) {
    co_await WaitForSecondsRealtime(s);
    Note("realtime");
  }
  // Only the pointer is captured, so the flag must outlive the wait.
  Coroutine Until(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    Note("until");
  }
  Coroutine Fixed(int n) {
    for (int i = 0; i < n; ++i) {
      co_await WaitForFixedUpdate();
      // The line tells a resume inside a fixed step from one made elsewhere in the frame, which a
      // frame number alone cannot show.
      Note(Time::inFixedTimeStep() ? "fixed" : "fixed-outside-step");
    }
  }
  Coroutine Child(int frames) {
    Note("child begin");
    for (int i = 0; i < frames; ++i) co_await WaitForNextFrame();
    Note("child end");
  }
  Coroutine Parent(int childFrames) {
    Note("parent begin");
    // The child is a routine of its own, and the parent stays suspended until it ends.
    co_await Child(childFrames);
    Note("parent after child");
    co_await WaitForNextFrame();
    Note("parent end");
  }
  Coroutine Grandparent() {
    Note("grandparent begin");
    co_await Parent(1);
    Note("grandparent end");
  }
  // The shared pointer is taken by value, so the routine's frame keeps the operation alive across
  // the wait and for the isDone check after it.
  Coroutine Operation(std::shared_ptr<AsyncOperation> op) {
    co_await WaitForOperation(op);
    Note(op->isDone() ? "operation done" : "operation pending");
  }
  // The body never ends, so the guard goes only when the routine is stopped or its owner dies.
  // That makes it the probe for the freeing tests.
  Coroutine Forever() {
    FrameGuard guard;
    for (;;) {
      Note("tick");
      co_await WaitForNextFrame();
    }
  }
};

using CoroutineTest = CoreFixture;

TEST_F(CoroutineTest, FirstStepRunsInsideStartCoroutineAndTheNextInTheNextFrame) {
  auto* r = MakeWith<Runner>("R");
  auto handle = r->StartCoroutine(r->Frames(2));
  EXPECT_EQ(r->log, (Lines{"begin@0"}));
  EXPECT_TRUE(handle.IsRunning());
  world.Step(3);
  // The routine ends in frame 2 and the third step adds nothing.
  EXPECT_EQ(r->log, (Lines{"begin@0", "frame@1", "frame@2"}));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(FrameGuard::live, 0);
}

TEST_F(CoroutineTest, StartedDuringUpdateTheNextFrameWaitIsNotCutShortByThatFramesPass) {
  auto* p = MakeWith("P");
  auto* r = p->gameObject()->AddComponent<Runner>();
  world.Step();
  // The routine starts in frame 2's Update, ahead of that frame's coroutine pass. If that pass
  // resumed it, the log would read "frame@2". The action removes itself so that only one routine
  // starts, which is allowed because Probe runs a copy of it.
  p->on["Update"] = [r](Probe& self) {
    r->StartCoroutine(r->Frames(1));
    self.on.erase("Update");
  };
  world.Step(2);
  EXPECT_EQ(r->log, (Lines{"begin@2", "frame@3"}));
}

// Eighths of a second add up without rounding error, so a frame's time can equal a delay exactly
// and the boundary cases are reliable.
Engine::Testing::EngineTestWorld::Options Eighths() {
  Engine::Testing::EngineTestWorld::Options options;
  options.frameStep = 0.125f;
  return options;
}

TEST(CoroutineWaitTest, WaitForSecondsResumesInTheFirstFrameWhoseTimeReachesTheEnd) {
  // Frames of 1/8 s (exact in binary). Each row: delay and time scale; the routine starts at time 0.
  struct Row {
    // The frame is the first whose scaled time is at least the delay. 0.126 s just misses frame 1
    // at 0.125 and resumes in frame 2. At half speed a frame adds 0.0625 s, so 0.25 s takes 4. At
    // double speed it adds 0.25 s, so 0.3 s takes 2.
    float delay, timeScale;
    int frame;  // the frame in which it must resume
  };
  const Row rows[] = {
      {0.0f, 1, 1},  {0.1f, 1, 1},  {0.125f, 1, 1}, {0.126f, 1, 2}, {0.25f, 1, 2},
      {1.0f, 1, 8},  {0.25f, 0.5f, 4}, {0.3f, 2, 2}, {5.0f, 1, 40},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.delay << " s at x" << row.timeScale);
    Engine::Testing::EngineTestWorld eighths(Eighths());
    Time::SetTimeScale(row.timeScale);
    auto* r = eighths.CreateObject("R")->AddComponent<Runner>();
    r->StartCoroutine(r->Seconds(row.delay));
    float timeBefore = 0;
    // The limit of 100 frames ends the loop if the routine never resumes. The longest row needs
    // 40.
    while (r->log.empty() && Time::frameCount() < 100) {
      // Keeps the time of the frame before the last step, to show that the routine could not have
      // resumed any earlier.
      timeBefore = Time::time();
      eighths.Step();
    }
    EXPECT_EQ(r->log, Lines{"seconds@" + std::to_string(row.frame)});
    EXPECT_GE(Time::time(), row.delay);
    // In frame 1 the time before is 0, which is not less than a delay of 0, so that row would fail
    // for no reason.
    if (row.frame > 1) {
      EXPECT_LT(timeBefore, row.delay) << "it must not wait a frame longer than needed";
    }
  }
}

TEST(CoroutineWaitTest, RealtimeWaitIgnoresAPausedGameWhileScaledWaitsHold) {
  Engine::Testing::EngineTestWorld eighths(Eighths());
  auto* r = eighths.CreateObject("R")->AddComponent<Runner>();
  Time::SetTimeScale(0);
  r->StartCoroutine(r->Realtime(0.25f));
  r->StartCoroutine(r->Seconds(0.25f));
  // Real time reaches 0.25 s after two frames of 1/8 s, while scaled time stays at 0 for all ten.
  // Once the scale is 1 again, frames 11 and 12 supply the scaled 0.25 s.
  eighths.Step(10);
  EXPECT_EQ(r->log, Lines{"realtime@2"});
  Time::SetTimeScale(1);
  eighths.Step(2);
  EXPECT_EQ(r->log, (Lines{"realtime@2", "seconds@12"}));
}

TEST_F(CoroutineTest, WaitUntilResumesInTheFirstPassWhereThePredicateHolds) {
  auto* r = MakeWith<Runner>("R");
  bool ready = false;
  r->StartCoroutine(r->Until(&ready));
  world.Step(3);
  EXPECT_TRUE(r->log.empty());
  // The flag changes between frames 3 and 4, so the pass in frame 4 is the first to see it.
  ready = true;
  world.Step();
  EXPECT_EQ(r->log, Lines{"until@4"});
  // Already true: no wait at all.
  r->StartCoroutine(r->Until(&ready));
  EXPECT_EQ(r->log, (Lines{"until@4", "until@4"}));
}

TEST_F(CoroutineTest, WaitForFixedUpdateResumesOncePerFixedStepInsideIt) {
  auto* r = MakeWith<Runner>("R");
  // With a fixed step of 0.02 s, frame 1 runs two steps and carries 0.01. Frame 2 brings that to
  // 0.02 and runs one. Frame 3 has only 0.005 and runs none. Frame 4 reaches 0.025 and runs the
  // fourth, which ends the loop.
  r->StartCoroutine(r->Fixed(4));
  world.StepBy(0.05f);  // two fixed steps
  world.StepBy(0.01f);  // none: 0.01 carried + 0.01 = one step
  world.StepBy(0.005f);  // none
  world.StepBy(0.02f);  // one
  EXPECT_EQ(r->log, (Lines{"fixed@1", "fixed@1", "fixed@2", "fixed@4"}));
}

// A child that never waits ends inside the parent's first step, and otherwise the parent goes on
// in the very frame the child ends. The parent's own wait then adds one more frame, so "parent
// end" always comes one frame after "child end".
TEST(CoroutineNestingTest, AwaitingARoutineRunsItsFirstStepAtOnceAndGoesOnWhenItEnds) {
  struct Row {
    int childFrames;
    Lines expected;
  };
  const Row rows[] = {
      {0, {"parent begin@0", "child begin@0", "child end@0", "parent after child@0", "parent end@1"}},
      {1, {"parent begin@0", "child begin@0", "child end@1", "parent after child@1", "parent end@2"}},
      {3, {"parent begin@0", "child begin@0", "child end@3", "parent after child@3", "parent end@4"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.childFrames);
    Engine::Testing::EngineTestWorld world;
    auto* r = world.CreateObject("R")->AddComponent<Runner>();
    auto handle = r->StartCoroutine(r->Parent(row.childFrames));
    world.Step(6);
    EXPECT_EQ(r->log, row.expected);
    EXPECT_FALSE(handle.IsRunning());
  }
}

TEST_F(CoroutineTest, NestingThreeDeep) {
  auto* r = MakeWith<Runner>("R");
  r->StartCoroutine(r->Grandparent());
  world.Step(4);
  // An ending routine resumes the one awaiting it in the same pass. Child and parent both move on
  // in frame 1, and the parent's end in frame 2 carries straight through to the grandparent.
  EXPECT_EQ(r->log, (Lines{"grandparent begin@0", "parent begin@0", "child begin@0", "child end@1",
                           "parent after child@1", "parent end@2", "grandparent end@2"}));
}

TEST_F(CoroutineTest, StoppingEndsTheRoutineAndFreesItsFrame) {
  auto* r = MakeWith<Runner>("R");
  auto a = r->StartCoroutine(r->Forever());
  auto b = r->StartCoroutine(r->Forever());
  world.Step(2);
  r->StopCoroutine(a);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  world.Step();
  // Two identical routines ran, and stopping one must leave the other's frame alone.
  EXPECT_EQ(FrameGuard::live, 1);
  r->StopAllCoroutines();
  EXPECT_FALSE(b.IsRunning());
  world.Step();
  EXPECT_EQ(FrameGuard::live, 0);
  // Both tick in frames 0 to 2. After the first is stopped, only the second adds a line, in frame
  // 3.
  EXPECT_EQ(r->log, (Lines{"tick@0", "tick@0", "tick@1", "tick@1", "tick@2", "tick@2", "tick@3"}));
  // A routine that ends within its first step hands back a handle that is not running.
  EXPECT_FALSE(r->StartCoroutine(r->Frames(0)));
}

// Each case starts an endless routine on a child object, acts on its owner, and then checks the
// handle and the count of live frames. Disabling the component is the one action that lets the
// routine go on.
TEST_F(CoroutineTest, RoutinesDieWithTheirOwnerAndWithDeactivationButNotWithDisabling) {
  struct Case {
    const char* what;
    std::function<void(Runner*)> act;
    bool keepsRunning;
  };
  const Case cases[] = {
      {"Destroy(object)", [](Runner* r) { Destroy(r->gameObject()); }, false},
      {"Destroy(component)", [](Runner* r) { Destroy(r); }, false},
      {"DestroyImmediate(object)", [](Runner* r) { DestroyImmediate(r->gameObject()); }, false},
      {"SetActive(false)", [](Runner* r) { r->gameObject()->SetActive(false); }, false},
      {"parent SetActive(false)", [](Runner* r) { r->gameObject()->Parent()->SetActive(false); }, false},
      {"SetEnabled(false)", [](Runner* r) { r->SetEnabled(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* parent = Make("Parent");
    auto* r = Make("R", parent->transform())->AddComponent<Runner>();
    auto handle = r->StartCoroutine(r->Forever());
    world.Step();
    // The refs are taken while both objects exist. Some actions destroy the runner, and the raw
    // pointer r may then be used only if runnerRef still holds.
    Ref<SceneObject> parentRef(parent);
    Ref<Runner> runnerRef(r);
    c.act(r);
    // Destroy is completed by the frame loop, so the result is checked after stepping.
    world.Step(2);
    EXPECT_EQ(handle.IsRunning(), c.keepsRunning);
    EXPECT_EQ(FrameGuard::live, c.keepsRunning ? 1 : 0);
    if (runnerRef) {
      // Either the parent or the child may be the inactive one, so both are switched on before
      // checking that a dead routine stays dead.
      parent->SetActive(true);
      r->gameObject()->SetActive(true);
      world.Step();
      EXPECT_EQ(handle.IsRunning(), c.keepsRunning) << "reactivation does not bring a routine back";
    }
    // No action destroys the parent, so removing it clears the whole case. It also ends the
    // routine that survived disabling, bringing the count back to 0 for the next case.
    DestroyImmediate(parentRef.Get());
    world.Step();
    EXPECT_EQ(FrameGuard::live, 0);
  }
}

TEST_F(CoroutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
  auto* r = MakeWith<Runner>("Sleeper");
  r->gameObject()->SetActive(false);
  LogCapture log;
  // Calling Forever() creates the routine before StartCoroutine can refuse it, so the refusal has
  // to dispose of it as well.
  auto handle = r->StartCoroutine(r->Forever());
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Sleeper' is inactive or destroyed"));
  EXPECT_EQ(FrameGuard::live, 0) << "the refused routine is freed";
}

// A scene source that needs no files: "Level" is the only name it knows, and loading it adds
// nothing to the scene. A load then waits only for what the test controls.
class InstantSceneSource : public SceneSource {
 public:
  bool Exists(const std::string& name) override { return name == "Level"; }
  std::unique_ptr<Prepared> Prepare(const std::string&) override { return std::make_unique<Prepared>(); }
  void Instantiate(Prepared&, Scene&) override {}
};

TEST_F(CoroutineTest, AwaitingAnAsyncOperationResumesOnceItIsDone) {
  SceneManager::SetSceneSource(std::make_shared<InstantSceneSource>());
  auto* r = MakeWith<Runner>("R");
  auto op = SceneManager::LoadSceneAsync("Level");
  op->allowSceneActivation = false;
  r->StartCoroutine(r->Operation(op));
  // The load cannot finish while activation is withheld, so the routine is still waiting after
  // frame 3. Activation follows in frame 4, after the coroutines have run, and the routine
  // therefore resumes in frame 5.
  world.Step(3);
  EXPECT_TRUE(r->log.empty()) << "held at 0.9";
  op->allowSceneActivation = true;
  world.Step();  // activated in this frame's scene-load step, after the coroutine pass
  EXPECT_TRUE(op->isDone());
  world.Step();
  EXPECT_EQ(r->log, Lines{"operation done@5"});
  // An operation that is already done (a failed load) does not wait.
  LogCapture log;
  // The source does not know "Missing", so the operation is over when the routine awaits it. The
  // line is written inside StartCoroutine, still in frame 5.
  r->StartCoroutine(r->Operation(SceneManager::LoadSceneAsync("Missing")));
  EXPECT_EQ(r->log.back(), "operation done@5");
}

TEST_F(CoroutineTest, ShutdownFreesRunningRoutines) {
  auto* r = MakeWith<Runner>("R");
  r->StartCoroutine(r->Forever());
  r->StartCoroutine(r->Frames(100));
  world.Step();
  // No frame follows the shutdown, so it must free the suspended routines itself: one that never
  // ends and one with most of its 100 waits left.
  Application::Shutdown();
  EXPECT_EQ(FrameGuard::live, 0);
}

// Starts and stops routines from inside a running step, when the component's set of routines is in
// use. spawned counts how far they got.
class SelfStarter : public Component {
 public:
  int spawned = 0;
  // Filled in only after StartCoroutine returns, when Spawner's first step has already run. The
  // stop comes three frames later, so the handle is set by then.
  CoroutineHandle self;
  Coroutine Spawner() {
    for (int i = 0; i < 3; ++i) {
      StartCoroutine(Leaf());  // started from inside a step: its first step runs at once
      co_await WaitForNextFrame();
    }
    // A routine cannot be torn down while its own code is running. It goes on to the co_await
    // below and is never resumed from there.
    StopCoroutine(self);  // stopping itself: nothing runs after its next suspension
    co_await WaitForNextFrame();
    ++spawned;
  }
  Coroutine Leaf() {
    ++spawned;
    co_await WaitForNextFrame();
    ++spawned;
  }
};

TEST_F(CoroutineTest, RoutinesMayStartOthersAndStopThemselvesFromInsideAStep) {
  auto* s = MakeWith<SelfStarter>("S");
  s->self = s->StartCoroutine(s->Spawner());
  world.Step(6);
  // Three leaves add 2 each, one at the start and one a frame later. A total of 7 would mean that
  // Spawner ran on after stopping itself.
  EXPECT_EQ(s->spawned, 6);
  EXPECT_FALSE(s->self.IsRunning());
}

}  // namespace
