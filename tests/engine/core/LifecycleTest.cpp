// Lifecycle hooks and the order of one frame of the main loop.
#include <memory>

#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/CoreTestTypes.h"

namespace {

using namespace Engine;
using namespace CoreTest;

// ---- Frame order ----------------------------------------------------------------------------------

/// A scene source whose reading step is visible in the journal ("load.Prepare").
class JournalSceneSource : public SceneSource {
 public:
  // Any scene name is accepted, so the test can load "Level" without scene data.
  bool Exists(const std::string&) override { return true; }
  std::unique_ptr<Prepared> Prepare(const std::string&) override {
    Journal::Add("load.Prepare");
    return std::make_unique<Prepared>();
  }
  // This line does not appear in the expected frame below: a load requested before a frame gets as
  // far as Prepare in that frame, and no further.
  void Instantiate(Prepared&, Scene&) override { Journal::Add("load.Instantiate"); }
};

// Both coroutines wait first and write afterwards, so starting them leaves no journal line. Each
// line marks the moment when the engine resumes that kind of wait.
class Sequencer : public Probe {
 public:
  Coroutine EveryFrame() {
    for (;;) {
      co_await WaitForNextFrame();
      Journal::Add("co.NextFrame");
    }
  }
  Coroutine EveryFixedStep() {
    for (;;) {
      co_await WaitForFixedUpdate();
      Journal::Add("co.FixedUpdate");
    }
  }
};

using FrameOrderTest = CoreFixture;

TEST_F(FrameOrderTest, OneFrameRunsEveryStageInTheDocumentedOrder) {
  Time::SetFixedDeltaTime(0.02f);
  Application::AddSystem(std::make_shared<RecordingSystem>());
  SceneManager::SetSceneSource(std::make_shared<JournalSceneSource>());
  auto* a = MakeWith<Sequencer>("A");
  // Asks the probe to journal its FixedUpdate calls as well.
  a->recordFixed = true;
  a->StartCoroutine(a->EveryFrame());
  a->StartCoroutine(a->EveryFixedStep());
  auto* victim = Make("Victim");
  victim->AddComponent<QuietProbe>();
  // 0.04 s is exactly two steps of 0.02 s, so nothing is carried into the measured frame, whose
  // step count then depends on its own delta alone.
  world.StepBy(0.04f);  // A starts; two fixed steps that A does not see yet (it has not started)

  Journal::Clear();
  auto* fresh = MakeWith("Fresh");  // added between frames: starts in the next frame, before Update
  fresh->label = "Fresh";
  // The destroy is requested late in the frame, yet Victim's hooks come after sys.Render, so an
  // object destroyed in LateUpdate is still present while that frame is drawn.
  a->on["LateUpdate"] = [victim](Probe&) { Destroy(victim); };
  Application::CallAtEndOfFrame([] { Journal::Add("app.CallAtEndOfFrame"); });
  SceneManager::LoadSceneAsync("Level");
  // Creating Fresh on an active object has already journaled its Awake and OnEnable. Clearing
  // again leaves only what the frame itself writes.
  Journal::Clear();

  world.StepBy(0.05f);  // two fixed steps, 0.01 s carried to the next frame

  const Lines expected = {
      "A.FixedUpdate", "sys.FixedStep", "sys.AfterFixedStep", "co.FixedUpdate",  // first fixed step
      "A.FixedUpdate", "sys.FixedStep", "sys.AfterFixedStep", "co.FixedUpdate",  // second fixed step
      "sys.BeginFrame",
      "Fresh.Start",
      "A.Update", "Fresh.Update",
      "co.NextFrame",
      "sys.AfterUpdate",
      "A.LateUpdate", "Fresh.LateUpdate",
      "load.Prepare",
      "sys.Render",
      "Victim.OnDisable", "Victim.OnDestroy",
      "app.CallAtEndOfFrame",
      "sys.EndFrame",
  };
  EXPECT_EQ(Journal::Lines(), expected);
}

TEST_F(FrameOrderTest, FixedStepsPerFrameCarryTheRemainder) {
  // Fixed step 0.02 s. Each row: the frame's unscaled delta and the fixed steps it must run.
  struct Row {
    float delta;
    int steps;
  };
  // The carried time links the rows, so their order matters. 0.05 runs two steps and keeps 0.01;
  // the next 0.01 completes a step. 0.019 runs none until 0.001 completes it. 0.03 runs one and
  // keeps 0.01 for the last row. Sums that land on 0.02 must count as a full step despite float
  // rounding.
  const Row rows[] = {{0.05f, 2}, {0.01f, 1}, {0.019f, 0}, {0.001f, 1}, {0.0f, 0}, {0.1f, 5}, {0.03f, 1}, {0.01f, 1}};
  Time::SetFixedDeltaTime(0.02f);
  Application::AddSystem(std::make_shared<RecordingSystem>());
  for (const Row& row : rows) {
    Journal::Clear();
    world.StepBy(row.delta);
    EXPECT_EQ(Journal::Count("sys.FixedStep"), row.steps) << "frame " << Time::frameCount() << " delta " << row.delta;
  }
}

/// Removes itself at its first Render and brings in a recording system instead.
class HandOverSystem : public EngineSystem {
 public:
  const char* SystemName() const override { return "HandOver"; }
  void Render() override {
    Journal::Add("handover.Render");
    // The system list holds shared pointers, so the object's own entry has to be found by
    // comparing addresses before it can be passed to RemoveSystem.
    auto self = Application::GetSystem<HandOverSystem>();
    Application::AddSystem(std::make_shared<RecordingSystem>());
    for (auto& s : Application::Systems())
      if (s.get() == self) {
        // The loop is left straight after the removal, so it does not go on walking a list of
        // systems that has just changed.
        Application::RemoveSystem(s);
        break;
      }
  }
};

TEST_F(FrameOrderTest, SystemsMayAddAndRemoveSystemsFromTheirHooks) {
  Application::AddSystem(std::make_shared<HandOverSystem>());
  world.Step();
  // The recorder is added while Render is being sent out, so it gets no sys.Render in this frame,
  // but it does get the EndFrame that follows.
  EXPECT_EQ(Journal::Lines(), (Lines{"handover.Render", "sys.EndFrame"})) << "an added system joins from the next hook";
  EXPECT_EQ(Application::GetSystem<HandOverSystem>(), nullptr);
  Journal::Clear();
  world.Step();
  EXPECT_EQ(Journal::Count("handover.Render"), 0);
  EXPECT_EQ(Journal::Count("sys.Render"), 1);
}

// The outer call adds 1 and queues an inner call that adds 10, which gives 1, then 11. The third
// frame stays at 11 because a queued call runs once and is then gone. Running new entries in the
// same frame would let a call that queues itself again hold up the frame forever.
TEST_F(FrameOrderTest, EndOfFrameCallsQueuedByEndOfFrameCallsRunInTheNextFrame) {
  int calls = 0;
  Application::CallAtEndOfFrame([&calls] {
    ++calls;
    Application::CallAtEndOfFrame([&calls] { calls += 10; });
  });
  world.Step();
  EXPECT_EQ(calls, 1);
  world.Step();
  EXPECT_EQ(calls, 11);
  world.Step();
  EXPECT_EQ(calls, 11);
}

// ---- Lifecycle of one component -------------------------------------------------------------------

using LifecycleTest = CoreFixture;

// Awake and OnEnable run inside AddComponent, before it returns, while Start waits for the next
// frame and runs once.
TEST_F(LifecycleTest, ActiveObjectAwakesAndEnablesAtAddThenStartsBeforeItsFirstUpdate) {
  Make("A")->AddComponent<Probe>();
  EXPECT_EQ(Journal::Lines(), (Lines{"A.Awake", "A.OnEnable"}));
  world.Step(2);
  EXPECT_EQ(Journal::Lines(), (Lines{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.Update",
                                     "A.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenFirstActivated) {
  auto* parent = Make("P");
  // The object must be inactive before the component is added; on an active object, AddComponent
  // would run Awake at once.
  parent->SetActive(false);
  parent->AddComponent<Probe>();
  auto* child = Make("C", parent->transform());
  child->AddComponent<Probe>();
  auto* off = child->AddComponent<Probe>();
  // The label is the prefix of a probe's journal lines. Two probes on one object would otherwise
  // both write "C.".
  off->label = "Off";
  off->SetEnabled(false);
  world.Step();
  EXPECT_TRUE(Journal::Lines().empty()) << "no hook may run on an object that has never been active";

  parent->SetActive(true);
  // Parent first, then its children; a disabled component awakes but is not enabled.
  EXPECT_EQ(Journal::Lines(), (Lines{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "Off.Awake"}));
  Journal::Clear();
  world.Step();
  // Awake depends only on the object being active, but Start and the per-frame hooks also need the
  // component to be enabled.
  EXPECT_EQ(Journal::With("Off."), Lines{});
  EXPECT_EQ(Journal::Count("C.Start"), 1);
}

TEST_F(LifecycleTest, DeactivatingDisablesTheSubtreeAndReactivatingDoesNotAwakeOrStartAgain) {
  auto* parent = Make("P");
  parent->AddComponent<Probe>();
  auto* child = Make("C", parent->transform());
  child->AddComponent<Probe>();
  auto* grandchild = Make("G", child->transform());
  grandchild->AddComponent<Probe>();
  world.Step();
  Journal::Clear();

  parent->SetActive(false);
  EXPECT_EQ(Journal::Lines(), (Lines{"P.OnDisable", "C.OnDisable", "G.OnDisable"}));
  EXPECT_TRUE(child->activeSelf());
  // Turning the parent off leaves the child's own flag alone; only the combined state changes.
  // That is how the child can come back when the parent does.
  EXPECT_FALSE(child->activeInHierarchy());
  Journal::Clear();
  world.Step();
  EXPECT_TRUE(Journal::Lines().empty()) << "inactive objects get no per-frame calls";

  parent->SetActive(true);
  world.Step();
  // G has neither Awake nor Start here, since each runs once in a component's life. Only OnEnable
  // repeats.
  EXPECT_EQ(Journal::With("G."), (Lines{"G.OnEnable", "G.Update", "G.LateUpdate"}));

  // A child switched off on its own stays off when its parent comes back.
  Journal::Clear();
  // The child and grandchild are disabled here, so the parent's later switch off and on reports P
  // alone: hooks follow a change in the combined state, not each SetActive call.
  child->SetActive(false);
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(Journal::Lines(), (Lines{"C.OnDisable", "G.OnDisable", "P.OnDisable", "P.OnEnable"}));
}

TEST_F(LifecycleTest, EnabledFlagControlsOnEnableOnDisableAndUpdate) {
  auto* p = MakeWith("A");
  world.Step();
  Journal::Clear();

  p->SetEnabled(false);
  p->SetEnabled(false);  // no change, no second call
  world.Step();
  EXPECT_EQ(Journal::Lines(), Lines{"A.OnDisable"});
  EXPECT_FALSE(p->isActiveAndEnabled());

  Journal::Clear();
  p->SetEnabled(true);
  world.Step();
  EXPECT_EQ(Journal::Lines(), (Lines{"A.OnEnable", "A.Update", "A.LateUpdate"}));
}

// A Start that is due is kept while the component is disabled, not lost. Two frames pass without
// it, and it then runs in the first frame after enabling, ahead of that frame's Update.
TEST_F(LifecycleTest, ComponentDisabledBeforeItsStartStartsWhenEnabled) {
  auto* p = MakeWith("A");
  p->SetEnabled(false);
  world.Step(2);
  EXPECT_EQ(Journal::Count("A.Start"), 0);
  p->SetEnabled(true);
  world.Step();
  EXPECT_EQ(Journal::With("A."), (Lines{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.Start", "A.Update",
                                        "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDisablesThenDestroysAtTheEndOfTheFrame) {
  struct Case {
    const char* what;
    bool immediate;
    bool componentOnly;
  };
  const Case cases[] = {
      {"Destroy(object)", false, false},
      {"Destroy(component)", false, true},
      {"DestroyImmediate(object)", true, false},
      {"DestroyImmediate(component)", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* obj = Make("A");
    auto* p = obj->AddComponent<Probe>();
    world.Step();
    Journal::Clear();
    // The cast gives both branches of the conditional a common type; a component pointer and a
    // scene object pointer do not convert to each other.
    Object* target = c.componentOnly ? static_cast<Object*>(p) : obj;
    if (c.immediate) {
      DestroyImmediate(target);
    } else {
      Destroy(target);
      EXPECT_EQ(Journal::Lines(), Lines{}) << "Destroy waits for the end of the frame";
      // The object stops counting as alive at the request, although its hooks have not run and it
      // will still be updated in this frame.
      EXPECT_FALSE(target->IsAlive());
      world.Step();
      // It still takes part in the frame in which it was destroyed.
      EXPECT_EQ(Journal::Lines(), (Lines{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    }
    // The "A.On" prefix leaves out Update and LateUpdate, so one expectation fits both the
    // immediate and the delayed cases.
    EXPECT_EQ(Journal::With("A.On"), (Lines{"A.OnDisable", "A.OnDestroy"}));
    Journal::Clear();
    world.Step();
    EXPECT_EQ(Journal::Lines(), Lines{});
    if (c.componentOnly) {
      EXPECT_EQ(obj->GetComponent<Probe>(), nullptr);
      // Destroying only the component leaves its object behind, so it is removed here before the
      // next case creates another "A".
      DestroyImmediate(obj);
    }
  }
}

// S is switched off before it gets its component, so that component never wakes. OnDisable and
// OnDestroy pair with OnEnable and Awake, and without those it leaves the scene with no hook at
// all.
TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenFirstAndNeverAwakenedOnesGetNoOnDestroy) {
  auto* parent = Make("P");
  parent->AddComponent<Probe>();
  auto* child = Make("C", parent->transform());
  child->AddComponent<Probe>();
  auto* sleeper = Make("S", parent->transform());
  sleeper->SetActive(false);
  sleeper->AddComponent<Probe>();
  Journal::Clear();
  DestroyImmediate(parent);
  EXPECT_EQ(Journal::Lines(), (Lines{"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}));
  EXPECT_EQ(world.scene()->rootCount(), 0);
}

// The hooks lead back into a destroy that is already running: B's OnDisable destroys A's
// component, whose OnDestroy destroys the object again. Each request must notice what is in
// progress and leave it alone, or OnDestroy would run twice.
TEST_F(LifecycleTest, OnDestroyThatDestroysItsOwnObjectAgainRunsOnce) {
  auto* obj = Make("A");
  auto* p = obj->AddComponent<Probe>();
  auto* q = obj->AddComponent<Probe>();
  q->label = "B";
  p->on["OnDestroy"] = [obj](Probe&) { DestroyImmediate(obj); };
  q->on["OnDisable"] = [p](Probe&) { DestroyImmediate(p); };
  Journal::Clear();
  DestroyImmediate(obj);
  EXPECT_EQ(Journal::Count("A.OnDestroy"), 1);
  EXPECT_EQ(Journal::Count("B.OnDestroy"), 1);
  EXPECT_EQ(world.scene()->rootCount(), 0);
}

// Only the component is being destroyed when its OnDestroy asks for the whole object. Freeing the
// object at once would pull it from under the running call, so the immediate request is put off to
// the end of the frame.
TEST_F(LifecycleTest, OnDestroyOfAComponentThatDestroysItsObjectTakesTheObjectAtTheEndOfTheFrame) {
  auto* obj = Make("A");
  auto* p = obj->AddComponent<Probe>();
  auto* q = obj->AddComponent<Probe>();
  q->label = "B";
  p->on["OnDestroy"] = [obj](Probe&) { DestroyImmediate(obj); };
  // The reference shows when the object is really gone, which is later than the moment IsAlive
  // turns false.
  Ref<SceneObject> ref(obj);
  DestroyImmediate(p);
  EXPECT_EQ(Journal::Count("A.OnDestroy"), 1);
  EXPECT_EQ(Journal::Count("B.OnDestroy"), 0) << "the object must outlive the destroy that is still running";
  // This has to be an assertion, because the next line reads through the raw pointer and needs the
  // object to be still there.
  ASSERT_TRUE(ref);
  EXPECT_FALSE(obj->IsAlive());
  world.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(Journal::Count("B.OnDestroy"), 1);
}

TEST_F(LifecycleTest, HooksThatAddOrDestroyComponentsWhileTheObjectDeactivates) {
  auto* obj = Make("A");
  auto* first = obj->AddComponent<Probe>();
  auto* second = obj->AddComponent<Probe>();
  second->label = "B";
  first->on["OnDisable"] = [second](Probe& self) {
    self.on.erase("OnDisable");  // once
    DestroyImmediate(second);
    self.gameObject()->AddComponent<Probe>()->label = "C";  // on an inactive object: wakes later
  };
  Journal::Clear();
  obj->SetActive(false);
  // B is destroyed from A's hook before the deactivation reaches it. It gets its single OnDisable
  // as part of that destroy, and the walk over the components must not visit it again.
  EXPECT_EQ(Journal::Lines(), (Lines{"A.OnDisable", "B.OnDisable", "B.OnDestroy"}));
  obj->SetActive(true);
  EXPECT_EQ(Journal::Count("C.Awake"), 1);
}

// Two ways to lose a component whose Start is still due: A is destroyed while active, B after its
// object was switched off. Switching the object on again must not bring either back, and neither
// may remain in the update list.
TEST_F(LifecycleTest, ComponentDestroyedBeforeItsStartNeverStarts) {
  auto* obj = Make("A");
  auto* p = obj->AddComponent<Probe>();
  DestroyImmediate(p);
  auto* q = obj->AddComponent<Probe>();
  q->label = "B";
  obj->SetActive(false);
  DestroyImmediate(q);
  obj->SetActive(true);
  world.Step(2);
  EXPECT_EQ(Journal::Count("A.Start"), 0);
  EXPECT_EQ(Journal::Count("B.Start"), 0);
  EXPECT_EQ(Runtime::UpdatingCount(), 0u);
}

TEST_F(LifecycleTest, ApplicationShutdownSendsOnApplicationQuitBeforeDestroyingTheScenes) {
  MakeWith("A");
  auto* off = Make("B");
  off->AddComponent<Probe>();
  world.Step();
  Application::AddSystem(std::make_shared<RecordingSystem>());
  Journal::Clear();
  Application::Shutdown();
  // Every component hears of the quit before the first one is destroyed, so its hook can still use
  // the others. The scene's objects then go in reverse order of creation, B before A, and systems
  // shut down last, after the objects that may use them.
  EXPECT_EQ(Journal::Lines(), (Lines{"A.OnApplicationQuit", "B.OnApplicationQuit", "B.OnDisable", "B.OnDestroy",
                                     "A.OnDisable", "A.OnDestroy", "sys.Shutdown"}));
  EXPECT_FALSE(Application::isPlaying());
}

// ---- Which components the frame loop visits -------------------------------------------------------

class OnlyLate : public Component {
 public:
  void LateUpdate() override { ++lates; }
  int lates = 0;
};

TEST_F(LifecycleTest, ComponentsWithoutPerFrameHooksAreNotVisited) {
  for (int i = 0; i < 5; ++i) Make("Q" + std::to_string(i))->AddComponent<QuietProbe>();
  auto* late = Make("L")->AddComponent<OnlyLate>();
  MakeWith("A");
  world.Step(2);
  // Seven components exist: five quiet ones, one with only LateUpdate and one full probe. Just the
  // last two are counted, yet the quiet ones still get Start, so Start does not depend on being in
  // the update list.
  EXPECT_EQ(Runtime::UpdatingCount(), 2u) << "only the components that override a per-frame hook";
  EXPECT_EQ(late->lates, 2);
  EXPECT_EQ(Journal::Count("A.Update"), 2);
  EXPECT_EQ(Journal::Count("Q0.Start"), 1);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
  auto* spawner = MakeWith("A");
  bool added = false;
  // The flag limits the spawning to the first Update; otherwise each frame would add another "New"
  // and its journal lines would pile up.
  spawner->on["Update"] = [&added](Probe&) {
    if (added) return;
    added = true;
    SceneObject::Create("New")->AddComponent<Probe>();
  };
  world.Step();
  // LateUpdate of this same frame is still to come when the object appears, but the new component
  // has not started and so does not take part in it.
  EXPECT_EQ(Journal::With("New."), (Lines{"New.Awake", "New.OnEnable"}));
  world.Step();
  EXPECT_EQ(Journal::With("New."), (Lines{"New.Awake", "New.OnEnable", "New.Start", "New.Update", "New.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentDestroyedDuringUpdateIsNotUpdatedLaterInThatFrame) {
  auto* first = MakeWith("A");
  auto* second = MakeWith("B");
  // This frame gets both Starts out of the way, so the journal of the next one shows only the
  // per-frame hooks and the destroy.
  world.Step();
  first->on["Update"] = [second](Probe&) { DestroyImmediate(second->gameObject()); };
  Journal::Clear();
  world.Step();
  // A is updated first, so B dies before its turn and has no B.Update. The loop must skip the
  // vanished entry and still carry on to A's LateUpdate.
  EXPECT_EQ(Journal::Lines(), (Lines{"A.Update", "B.OnDisable", "B.OnDestroy", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, BatchAwakesEveryComponentBeforeAnyOnEnable) {
  Runtime::BeginBatch();
  auto* a = Make("A");
  a->AddComponent<Probe>();
  Runtime::BeginBatch();  // nested batches close with the outermost
  auto* b = Make("B", a->transform());
  b->AddComponent<Probe>();
  // Closing the inner batch runs nothing, because the outer one is still open. The wake-ups
  // gathered so far wait for the last EndBatch.
  Runtime::EndBatch();
  auto* c = Make("C");
  c->SetActive(false);
  c->AddComponent<Probe>();
  auto* d = Make("D");
  d->AddComponent<Probe>()->SetEnabled(false);
  auto* gone = Make("Gone");
  gone->AddComponent<Probe>();
  DestroyImmediate(gone);  // destroyed before it ever woke: no hooks at all
  EXPECT_TRUE(Journal::Lines().empty());
  Runtime::EndBatch();
  // All Awakes come first, so an OnEnable can rely on every object of the batch being set up. C is
  // missing because its object is inactive, D has no OnEnable because its component is disabled,
  // and Gone left before it woke.
  EXPECT_EQ(Journal::Lines(), (Lines{"A.Awake", "B.Awake", "D.Awake", "A.OnEnable", "B.OnEnable"}));
  EXPECT_FALSE(Runtime::InBatch());

  LogCapture log;
  // An EndBatch with no open batch is reported as an error in the log.
  Runtime::EndBatch();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "EndBatch without BeginBatch"));
}

TEST_F(LifecycleTest, ObjectActivatedInsideABatchWakesWhenTheBatchCloses) {
  auto* sleeper = Make("S");
  sleeper->SetActive(false);
  sleeper->AddComponent<Probe>();
  Runtime::BeginBatch();
  MakeWith("A");
  sleeper->SetActive(true);
  EXPECT_TRUE(Journal::Lines().empty());
  Runtime::EndBatch();
  // S was created first but comes second: the order in a batch follows the moment at which a
  // component became ready to wake, not the moment of its creation.
  EXPECT_EQ(Journal::Lines(), (Lines{"A.Awake", "S.Awake", "A.OnEnable", "S.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectsCreatedWhileTheirSceneUnloadsAreDestroyedToo) {
  auto* obj = Make("A");
  auto* spawner = obj->AddComponent<QuietProbe>();
  // This object appears while the scene is being emptied, so a single pass over the objects
  // present at the start would miss it. Its OnDestroy also proves that it woke, since a component
  // that never woke gets none.
  spawner->onDestroy = [] { SceneObject::Create("Spawned")->AddComponent<Probe>(); };
  world.Step();
  SceneManager::UnloadAll();
  EXPECT_EQ(Journal::Count("Spawned.OnDestroy"), 1);
  EXPECT_EQ(Runtime::UpdatingCount(), 0u);
  world.Step();  // nothing left dangling in the frame lists
}

}  // namespace
