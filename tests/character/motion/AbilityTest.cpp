// The ability system: priority, blocking, concurrency, forced restarts, start and stop types (automatic
// and by input name), the "OnCharacterAbilityActive" event, the animator index parameter and object
// detection.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "character/AnimatorMonitor.h"
#include "character/DetectObjectBase.h"
#include "engine/physics/SphereCollider.h"
#include "framework/INetworkInputBridge.h"
#include "tests/character/motion/MotionTestWorld.h"

namespace MotionTest {
namespace {

using Start = Ability::AbilityStartType;
using Stop = Ability::AbilityStopType;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

/// An ability whose rules the test sets.
class Probe : public Ability {
  ENGINE_TYPE(Probe)
 public:
  // The defaults make a plain exclusive ability that can be stopped but not restarted, so without
  // further settings only the index decides who runs.
  bool concurrent = false, restartable = false, stoppable = true;
  // Indices refer to positions in one character's ability list and mean nothing for another
  // character.
  std::set<int> blocks, stops;  // indices it refuses to let start / stops when it starts
  int started = 0, stopped = 0, updates = 0, inactiveUpdates = 0;
  std::vector<std::pair<int, bool>> heard;  // OnAbilityActive while active

  bool IsConcurrent() const override { return concurrent; }
  bool CanReceiveMultipleStarts() const override { return restartable; }
  bool CanStopAbility() override { return stoppable; }
  bool ShouldBlockAbilityStart(Ability* a) override { return blocks.count(a->Index()) > 0; }
  bool ShouldStopActiveAbility(Ability* a) override { return stops.count(a->Index()) > 0; }
  void OnAbilityStarted() override { ++started; }
  void OnAbilityStopped() override { ++stopped; }
  void UpdateAbility() override { ++updates; }
  void UpdateInactiveAbility() override { ++inactiveUpdates; }
  void OnAbilityActive(Ability* a, bool active) override { heard.emplace_back(a->Index(), active); }
};

class AbilityTest : public MotionWorld {
 protected:
  // The floor box is 10 high and centred at -5, so its top lies at y = 0, where the characters are
  // placed. The sync lets physics queries see it before the first step.
  AbilityTest() {
    Box("Floor", {0, -5, 0}, {30, 10, 30});
    Engine::Physics::SyncTransforms();
  }

  /// A character with `count` probes at indices 0..count-1.
  TestCharacter WithProbes(int count) {
    // A probe's index is its place in this list, and a lower index means a higher priority. The
    // listener is attached after creation, so events holds what the test itself causes.
    std::vector<std::unique_ptr<Ability>> list;
    for (int i = 0; i < count; ++i) list.push_back(std::make_unique<Probe>());
    TestCharacter c = MakeCharacter({0, 0, 0}, std::move(list));
    EventHandler::Subscribe(c.object, CharacterEvents::OnCharacterAbilityActive,
                            Engine::Delegate<void(Ability*, bool)>::Lambda(nullptr, [this](Ability* a, bool on) {
                              events.emplace_back(a->Index(), on);
                            }));
    return c;
  }
  // The cast is unchecked: use it only on characters whose abilities are all probes.
  Probe* P(const TestCharacter& c, int i) { return static_cast<Probe*>(c.abilities->Abilities()[i].get()); }
  // Keeps the order of the active list, which is the order of starting and not of index; the
  // expected vectors depend on that.
  std::vector<int> ActiveIndices(const TestCharacter& c) {
    std::vector<int> out;
    for (Ability* a : c.abilities->ActiveAbilities()) out.push_back(a->Index());
    return out;
  }

  std::vector<std::pair<int, bool>> events;
};

TEST_F(AbilityTest, ArbitrationTable) {
  // Each case: concurrency of the probes, which run first (in order), then which is started; the
  // expected result and active list afterwards.
  struct Case {
    const char* what;
    std::vector<bool> concurrent;
    std::vector<int> running;
    int start;
    bool force;
    bool started;
    std::vector<int> active;
  };
  // In the last row, 2 and then the concurrent 1 are running when 0 starts. Exclusive 2 has the
  // lower priority and is displaced, 1 stays, and 0 is appended, which gives {1, 0}. In the first
  // row 5 is refused because 2 outranks it, and the active list stays as it was.
  const Case cases[] = {
      {"lower priority fails against a running higher one", {false, false, false, false, false, false}, {2}, 5, false, false, {2}},
      {"higher priority displaces a running lower one", {false, false, false, false, false, false}, {5}, 2, false, true, {2}},
      {"equal index (restart) refused when not re-startable", {false, false, false}, {1}, 1, false, false, {1}},
      {"forced restart stops and starts again", {false, false, false}, {1}, 1, true, true, {1}},
      {"concurrent starts beside an exclusive one", {false, true, false}, {0}, 1, false, true, {0, 1}},
      {"exclusive starts beside a concurrent one", {true, false, false}, {0}, 2, false, true, {0, 2}},
      {"exclusive of higher priority keeps running concurrents", {false, true, false}, {2, 1}, 0, false, true, {1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    events.clear();
    TestCharacter c = WithProbes(static_cast<int>(k.concurrent.size()));
    // Concurrency has to be set before the first start, since arbitration asks for it at each
    // start.
    for (size_t i = 0; i < k.concurrent.size(); ++i) P(c, static_cast<int>(i))->concurrent = k.concurrent[i];
    for (int i : k.running) ASSERT_TRUE(c.abilities->TryStartAbility(P(c, i)));
    EXPECT_EQ(c.abilities->TryStartAbility(P(c, k.start), k.force), k.started);
    EXPECT_EQ(ActiveIndices(c), k.active);
    for (int i = 0; i < static_cast<int>(k.concurrent.size()); ++i) {
      // The flag on the ability is checked as well as the list because the two can differ:
      // FromControllerChangesOnlyTheFlag sets one without the other.
      const bool active = std::find(k.active.begin(), k.active.end(), i) != k.active.end();
      EXPECT_EQ(P(c, i)->IsActive(), active) << i;
    }
    // Every case builds its character at the same spot, so the previous one has to be gone first.
    Engine::DestroyImmediate(c.object);
  }
}

TEST_F(AbilityTest, DisplacementIsAForcedStopAndPublishesStopThenStart) {
  TestCharacter c = WithProbes(6);
  P(c, 5)->stoppable = false;  // displacement does not ask
  ASSERT_TRUE(c.abilities->TryStartAbility(P(c, 5)));
  ASSERT_TRUE(c.abilities->TryStartAbility(P(c, 2)));
  // The displaced ability's stop is published before the newcomer's start, so a listener never
  // sees two exclusive abilities active at once.
  EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{5, true}, {5, false}, {2, true}}));
  EXPECT_EQ(P(c, 5)->stopped, 1);
  // A plain stop of an ability that refuses is refused; forced it goes.
  P(c, 2)->stoppable = false;
  EXPECT_FALSE(c.abilities->TryStopAbility(P(c, 2)));
  EXPECT_TRUE(c.abilities->TryStopAbility(P(c, 2), true));
  EXPECT_FALSE(c.abilities->TryStopAbility(P(c, 2), true)) << "stopping an inactive ability";
}

TEST_F(AbilityTest, ForcedRestartPublishesOneFalseThenOneTrue) {
  TestCharacter c = WithProbes(2);
  ASSERT_TRUE(c.abilities->TryStartAbility(P(c, 1)));
  // Drops the event of the first start, so that only the restart is compared. The probe's own
  // counters are not reset, hence two starts and one stop below.
  events.clear();
  ASSERT_TRUE(c.abilities->TryStartAbility(P(c, 1), true));
  EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{1, false}, {1, true}}));
  EXPECT_EQ(P(c, 1)->started, 2);
  EXPECT_EQ(P(c, 1)->stopped, 1);
}

TEST_F(AbilityTest, BlockingAppliesToConcurrentAbilitiesAndStopListsAreForced) {
  TestCharacter c = WithProbes(4);
  P(c, 2)->concurrent = true;
  P(c, 3)->concurrent = true;
  // Ability 0 names only index 2. Neither concurrency nor force gets 2 past it, while 3, which is
  // not named, starts beside it.
  P(c, 0)->blocks = {2};
  ASSERT_TRUE(c.abilities->TryStartAbility(P(c, 0)));
  EXPECT_FALSE(c.abilities->TryStartAbility(P(c, 2))) << "a concurrent start still obeys blocking";
  EXPECT_FALSE(c.abilities->TryStartAbility(P(c, 2), true)) << "forcing does not pass a block";
  EXPECT_TRUE(c.abilities->TryStartAbility(P(c, 3)));
  // A starting ability stops what it names, even a concurrent one that refuses plain stops.
  P(c, 3)->stoppable = false;
  // Index 1 has to be concurrent here: as an exclusive ability it would be refused, because the
  // running 0 has the higher priority.
  P(c, 1)->concurrent = true;
  P(c, 1)->stops = {3};
  ASSERT_TRUE(c.abilities->TryStartAbility(P(c, 1)));
  EXPECT_EQ(ActiveIndices(c), (std::vector<int>{0, 1}));
}

TEST_F(AbilityTest, ActiveAbilitiesHearEveryStartAndStop) {
  TestCharacter c = WithProbes(3);
  P(c, 0)->concurrent = true;
  ASSERT_TRUE(c.abilities->TryStartAbility(P(c, 0)));
  ASSERT_TRUE(c.abilities->TryStartAbility(P(c, 2)));
  ASSERT_TRUE(c.abilities->TryStartAbility(P(c, 1)));
  // Ability 0 hears its own start, then 2 starting, then 2 being displaced and 1 starting. Ability
  // 2 hears its own start but not its own stop, because it is no longer active when that is
  // announced.
  EXPECT_EQ(P(c, 0)->heard, (std::vector<std::pair<int, bool>>{{0, true}, {2, true}, {2, false}, {1, true}}));
  EXPECT_TRUE(P(c, 2)->heard.size() == 1u && P(c, 2)->heard[0] == std::make_pair(2, true));
}

TEST_F(AbilityTest, AutomaticTypesStartAndStopInThePhysicsStepInArrayOrder) {
  TestCharacter c = WithProbes(3);
  P(c, 0)->m_StartType = Start::Automatic;
  P(c, 0)->m_StopType = Stop::Automatic;
  // Keeps 0 running through the first step, since an automatic stop respects a refusal. An ability
  // started in a step is also updated in that same step, hence the count of 1 below.
  P(c, 0)->stoppable = false;
  P(c, 1)->m_StartType = Start::Automatic;  // lower priority: refused while 0 runs
  StepFixed();
  EXPECT_TRUE(P(c, 0)->IsActive());
  EXPECT_FALSE(P(c, 1)->IsActive());
  EXPECT_EQ(P(c, 0)->updates, 1);
  EXPECT_EQ(P(c, 1)->inactiveUpdates, 1);
  EXPECT_EQ(P(c, 2)->inactiveUpdates, 1);
  P(c, 0)->stoppable = true;
  // The pass goes through the abilities in array order, so 0 has already stopped when the turn of
  // 1 comes, and 1 can start without waiting for another step. Ability 0 then gets its inactive
  // update in the same pass.
  StepFixed();
  // 0 stopped by its automatic stop and, in the same pass, 1 started.
  EXPECT_FALSE(P(c, 0)->IsActive());
  EXPECT_TRUE(P(c, 1)->IsActive());
  EXPECT_EQ(P(c, 0)->inactiveUpdates, 1);
  StepFixed();
  EXPECT_TRUE(P(c, 0)->IsActive()) << "the automatic start displaces the lower-priority one";
  EXPECT_FALSE(P(c, 1)->IsActive());
}

// Answers from three independent sets of names. Nothing ties held, down and up together, so a case
// can set up a single one of them.
class FakeInput : public Framework::INetworkInputBridge {
 public:
  std::set<std::string> held, down, up;
  bool GetButton(const std::string& n) override { return held.count(n) > 0; }
  bool GetButtonDown(const std::string& n) override { return down.count(n) > 0; }
  bool GetButtonUp(const std::string& n) override { return up.count(n) > 0; }
};

TEST_F(AbilityTest, InputStartAndStopTypesTable) {
  TestCharacter c = WithProbes(1);
  Probe* p = P(c, 0);
  struct Case {
    Start start;
    Stop stop;
    std::vector<std::string> names;
    const char* held;
    const char* down;
    const char* up;
    bool canStart, canStop;
  };
  // The start types read different states: ButtonDown reacts to the press edge,
  // ButtonDownContinuous to the held state. In the fourth row Sprint is only in the down set, so
  // the continuous start refuses while the ButtonDown stop accepts, matching the second name in
  // the list. Manual and Automatic ignore buttons altogether.
  const Case cases[] = {
      {Start::ButtonDown, Stop::ButtonUp, {"Crouch"}, "", "Crouch", "", true, false},
      {Start::ButtonDown, Stop::ButtonUp, {"Crouch"}, "Crouch", "", "Crouch", false, true},
      {Start::ButtonDownContinuous, Stop::ButtonUp, {"Sprint"}, "Sprint", "", "", true, false},
      {Start::ButtonDownContinuous, Stop::ButtonDown, {"Jump", "Sprint"}, "", "Sprint", "", false, true},
      {Start::ButtonDown, Stop::ButtonDown, {"Jump", "Sprint"}, "", "Sprint", "", true, true},
      {Start::Manual, Stop::Manual, {"Jump"}, "Jump", "Jump", "Jump", false, false},
      {Start::Automatic, Stop::Automatic, {"Jump"}, "Jump", "Jump", "Jump", false, false},
      {Start::ButtonDown, Stop::ButtonUp, {}, "Jump", "Jump", "Jump", false, false},  // no names: never
      {Start::ButtonDown, Stop::ButtonUp, {"Jump"}, "", "Crouch", "Crouch", false, false},
  };
  for (const Case& k : cases) {
    // One probe serves all rows. It is only asked, never started, so no state carries over from
    // row to row except these three fields, which are set anew.
    p->m_StartType = k.start;
    p->m_StopType = k.stop;
    p->m_InputNames = k.names;
    FakeInput input;
    if (*k.held) input.held.insert(k.held);
    if (*k.down) input.down.insert(k.down);
    if (*k.up) input.up.insert(k.up);
    EXPECT_EQ(p->CanInputStartAbility(&input), k.canStart) << static_cast<int>(k.start) << " " << k.down;
    EXPECT_EQ(p->CanInputStopAbility(&input), k.canStop) << static_cast<int>(k.stop) << " " << k.up;
  }
  // Without an input source the answer is no, for whatever start type the last row left behind.
  EXPECT_FALSE(p->CanInputStartAbility(nullptr));
}

TEST_F(AbilityTest, FromControllerChangesOnlyTheFlag) {
  TestCharacter c = WithProbes(2);
  // With true the call bypasses the owner: the flag changes and OnAbilityStarted runs, but there
  // is no arbitration, no entry in the active list and no event.
  ASSERT_TRUE(P(c, 1)->StartAbility(true));
  EXPECT_TRUE(P(c, 1)->IsActive());
  EXPECT_EQ(P(c, 1)->started, 1);
  EXPECT_TRUE(c.abilities->ActiveAbilities().empty());
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(P(c, 1)->StopAbility(true, false));
  EXPECT_FALSE(P(c, 1)->IsActive());
  // Through the owner it arbitrates and publishes.
  ASSERT_TRUE(P(c, 1)->StartAbility());
  ASSERT_TRUE(P(c, 1)->StopAbility());
  EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}}));
}

TEST_F(AbilityTest, IndexParameterFollowsTheActiveAbilities) {
  std::vector<std::unique_ptr<Ability>> list;
  for (int i = 0; i < 3; ++i) list.push_back(std::make_unique<Probe>());
  TestCharacter c = MakeCharacter({0, 0, 0}, std::move(list), 0, [](SceneObject* o) {
    o->AddComponent<Controller::Character::AnimatorMonitor>();
  });
  auto* monitor = c.object->GetComponent<Controller::Character::AnimatorMonitor>();
  // Ability 0 must be concurrent or it would refuse 1, and 2 must be concurrent to start beside
  // the higher-priority 1. Index 2 is given no parameter on purpose.
  P(c, 0)->concurrent = true;
  P(c, 0)->m_AbilityIndexParameter = 3;
  P(c, 1)->m_AbilityIndexParameter = 5;
  P(c, 2)->concurrent = true;
  EXPECT_EQ(monitor->GetAbilityIndexParameter(), 0);
  ASSERT_TRUE(c.abilities->TryStartAbility(P(c, 0)));
  EXPECT_EQ(monitor->GetAbilityIndexParameter(), 3);
  ASSERT_TRUE(c.abilities->TryStartAbility(P(c, 1)));
  EXPECT_EQ(monitor->GetAbilityIndexParameter(), 5);
  ASSERT_TRUE(c.abilities->TryStartAbility(P(c, 2)));
  EXPECT_EQ(monitor->GetAbilityIndexParameter(), 5) << "an ability without an index leaves it";
  ASSERT_TRUE(c.abilities->TryStopAbility(P(c, 1)));
  EXPECT_EQ(monitor->GetAbilityIndexParameter(), 3) << "back to the other active ability's value";
  ASSERT_TRUE(c.abilities->TryStopAbility(P(c, 2)));
  EXPECT_EQ(monitor->GetAbilityIndexParameter(), 3);
  ASSERT_TRUE(c.abilities->TryStopAbility(P(c, 0)));
  // With nothing active the parameter becomes -1, which differs from the 0 it holds before the
  // first ability starts.
  EXPECT_EQ(monitor->GetAbilityIndexParameter(), -1);
}

/// A detector over the base rules.
class Detector : public Controller::Character::DetectObjectBase {
  ENGINE_TYPE(Detector)
 public:
  int detected = 0, undetected = 0;
  // Reached only by entries that passed the layer and activity checks, so the counter shows what
  // was accepted. The base call is what remembers the object; without it DetectedObject would stay
  // empty.
  void OnTriggerDetected(SceneObject* o) override {
    ++detected;
    DetectObjectBase::OnTriggerDetected(o);
  }
  void OnTriggerUndetected(SceneObject* o) override { ++undetected; }
};

TEST_F(AbilityTest, TriggerDetectionIgnoresEntriesWhileActiveAndForgetsOnStop) {
  auto detector = std::make_unique<Detector>();
  // Taken before the move: afterwards the character's ability list owns the detector, and this
  // pointer is valid as long as that does.
  Detector* d = detector.get();
  TestCharacter c = MakeCharacter({0, 0, 0}, Abilities(std::move(detector)));
  ASSERT_NE(c.abilities, nullptr);
  EXPECT_FALSE(d->CanStartAbility());

  SceneObject* machine = Box("Machine", {0, 1, 3}, {1, 2, 1});
  auto* zone = machine->AddComponent<Engine::SphereCollider>();
  zone->m_IsTrigger = true;
  zone->m_Radius = 0.4f;
  SceneObject* ignored = Box("Ui", {0, 1, -3}, {1, 2, 1}, {0, 0, 0}, 5);  // layer 5 is not detected
  auto* uiZone = ignored->AddComponent<Engine::SphereCollider>();
  uiZone->m_IsTrigger = true;
  // The trigger callbacks are called by hand, so no physics step is needed and the distance to the
  // boxes does not matter.
  d->OnTriggerEnter(uiZone);
  EXPECT_FALSE(d->CanStartAbility());

  d->OnTriggerEnter(zone);
  EXPECT_EQ(d->detected, 1);
  EXPECT_EQ(d->DetectedObject(), machine);
  ASSERT_TRUE(d->StartAbility());
  d->OnTriggerEnter(zone);
  EXPECT_EQ(d->detected, 1) << "entries are ignored while active";
  ASSERT_TRUE(d->StopAbility());
  // Stopping forgets the object even though no exit was reported, so a new entry is needed to
  // detect it again.
  EXPECT_EQ(d->DetectedObject(), nullptr);
  d->OnTriggerEnter(zone);
  // Leaving a volume that was never detected must not count as losing the machine; only the exit
  // from the detected one does.
  d->OnTriggerExit(uiZone);
  EXPECT_EQ(d->undetected, 0);
  d->OnTriggerExit(zone);
  EXPECT_EQ(d->undetected, 1);
  EXPECT_FALSE(d->CanStartAbility());
}

TEST_F(AbilityTest, RaycastDetectionLooksAheadFromTheCastOffset) {
  auto detector = std::make_unique<Detector>();
  Detector* d = detector.get();
  d->m_DetectionMode = Controller::Character::DetectObjectBase::Raycast;
  d->m_CastDistance = 1.5f;
  // The ray starts at height 1 and runs 1.5 along z. The crate is 1 deep and centred at 1.6, so
  // its near face is at 1.6 - 0.5 = 1.1, within reach.
  d->m_CastOffset = {0, 1, 0};
  TestCharacter c = MakeCharacter({0, 0, 0}, Abilities(std::move(detector)));
  ASSERT_NE(c.abilities, nullptr);
  EXPECT_FALSE(d->CanStartAbility());
  SceneObject* wall = Box("Crate", {0, 1, 1.6f}, {2, 2, 1});  // face at z = 1.1
  // Makes the new box visible to the ray without running a step.
  Engine::Physics::SyncTransforms();
  // The question itself casts the ray and stores what it hits, so DetectedObject is filled only
  // after this call.
  EXPECT_TRUE(d->CanStartAbility());
  EXPECT_EQ(d->DetectedObject(), wall);
  // The ray now hits nothing, yet the earlier result is kept: a miss does not clear the detected
  // object.
  wall->SetActive(false);
  EXPECT_TRUE(d->CanStartAbility()) << "still detected from before";
  d->m_DetectionMode = Controller::Character::DetectObjectBase::None;
  EXPECT_TRUE(d->CanStartAbility());
}

}  // namespace
}  // namespace MotionTest
