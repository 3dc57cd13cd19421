// The elevator: its state order and timings, the state-change notification, and who counts as
// entering it.
#include <utility>
#include <vector>

#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/FrameworkManager.h"
#include "framework/GameFinish.h"
#include "lift/LiftMode.h"
#include "lift/LiftObject.h"
#include "tests/lift/LiftTestWorld.h"
#include "toolkit/EventHandler.h"

namespace LiftTest {
namespace {

using Framework::GameFinish;
using Framework::Lift::LiftObject;
using Framework::Lift::LiftState;
using Toolkit::EventHandler;
using Toolkit::Events;

class ElevatorTest : public LiftFixture {
 protected:
  // The game is booted but StartFloor is not called, so the elevator made by MakeLift is the one
  // under test.
  void SetUp() override { BootGame({"Maps/TestSingleMachine"}); }

  /// A lone elevator (no match runs) that records its state changes with their game times.
  LiftObject* MakeLift() {
    auto* lift = world.CreateObject("Lift")->AddComponent<LiftObject>();
    // The listener is added before the first Step. The first state is set in that frame, so it is
    // recorded as well.
    lift->OnStateChanged.Add(Engine::Delegate<void(LiftState)>::Lambda(
        nullptr, [this](LiftState s) { changes.emplace_back(s, Engine::Time::time()); }));
    return lift;
  }

  std::vector<std::pair<LiftState, float>> changes;
};

TEST_F(ElevatorTest, OpensThreeSecondsAfterItsFirstFrameAndClosesFifteenAfterTheLastMachine) {
  LiftObject* lift = MakeLift();
  EXPECT_TRUE(changes.empty()) << "nothing before the first frame";
  Step();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].first, LiftState::WaitingOpen);
  const float firstFrame = changes[0].second;

  ASSERT_TRUE(StepUntil([&] { return lift->State() == LiftState::Opened; }, 5));
  // The timer can fire no earlier than 3 s, and then on the next frame that comes. The upper bound
  // allows that frame plus half a frame for rounding: with a 0.02 s step it would be 3.03 s.
  EXPECT_GE(changes[1].second - firstFrame, 3.0f);
  EXPECT_LT(changes[1].second - firstFrame, 3.0f + 1.5f * world.frameStep());

  StepSeconds(2);
  EventHandler::Execute(Events::OnAllTasksCompleted);
  // No Step runs between the event and this reading. The elevator changes state inside Execute, so
  // the 15 s count from here.
  const float allDone = Engine::Time::time();
  ASSERT_EQ(lift->State(), LiftState::WaitingClose);
  ASSERT_TRUE(StepUntil([&] { return lift->State() == LiftState::Closed; }, 20));
  EXPECT_GE(Engine::Time::time() - allDone, 15.0f);
  EXPECT_LT(Engine::Time::time() - allDone, 15.0f + 1.5f * world.frameStep());

  std::vector<LiftState> order;
  for (auto& c : changes) order.push_back(c.first);
  // The whole list is compared, so a repeated or additional announcement would fail as well as a
  // wrong order.
  EXPECT_EQ(order, (std::vector<LiftState>{LiftState::WaitingOpen, LiftState::Opened, LiftState::WaitingClose,
                                           LiftState::Closed}));
}

TEST_F(ElevatorTest, EveryStateAssignmentIsAnnouncedOnceEvenWithoutAChange) {
  LiftObject* lift = MakeLift();
  Step();
  EventHandler::Execute(Events::OnAllTasksCompleted);
  EventHandler::Execute(Events::OnAllTasksCompleted);
  // The three entries are the first frame's WaitingOpen and one WaitingClose for each Execute.
  // Both events come before the 3 s are over, so WaitingClose may also follow WaitingOpen
  // directly.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[1].first, LiftState::WaitingClose);
  EXPECT_EQ(changes[2].first, LiftState::WaitingClose);
  EXPECT_EQ(lift->State(), LiftState::WaitingClose);
}

// The elevator is destroyed with its closing countdown pending. The Step after Destroy lets the
// removal finish before the record is cleared, and the 16 s that follow outlast the 15 s
// countdown.
TEST_F(ElevatorTest, TimersOfAnElevatorThatIsGoneDoNothing) {
  LiftObject* lift = MakeLift();
  Step();
  EventHandler::Execute(Events::OnAllTasksCompleted);
  Engine::Destroy(lift->gameObject());
  Step();
  changes.clear();
  StepSeconds(16);
  EXPECT_TRUE(changes.empty());
  // The action list is null once the last subscriber has left. This elevator was the one
  // listening, so a leftover subscription would show here.
  EXPECT_EQ(EventHandler::GetActionsByName(Events::OnAllTasksCompleted), nullptr) << "it unsubscribed";
}

// On a running floor: only the player's entry while the elevator waits to close counts.
class ElevatorFloorTest : public LiftFixture {
 protected:
  void SetUp() override {
    BootGame({"Maps/TestSingleMachine"});
    ASSERT_TRUE(StartFloor());
    // Each announced result is kept in order, so the tests can tell a second finish from a single
    // one.
    EventHandler::Subscribe(Events::OnGameFinished, Engine::Delegate<void(GameFinish)>::Lambda(
                                                        nullptr, [this](GameFinish f) { finishes.push_back(f); }));
  }
  /// Puts a character's root where its capsule lies inside the elevator's trigger volume.
  void MoveIntoLift(Engine::Component* character) {
    character->transform()->SetPosition(Lift()->transform()->position());
  }
  void MoveAway(Engine::Component* character) { character->transform()->SetPosition(Engine::Vector3(-4, 0, -3)); }

  std::vector<GameFinish> finishes;
};

TEST_F(ElevatorFloorTest, APlayerAlreadyInsideMustStepOutAndInAgainOnceItWaitsToClose) {
  MoveIntoLift(Player());
  // The steps between the moves matter. Entry and exit are noticed while the simulation runs, so
  // moving out and back in without a step would not count as a new entry.
  StepSeconds(0.5f);
  EventHandler::Execute(Events::OnAllTasksCompleted);
  StepSeconds(0.5f);
  EXPECT_TRUE(finishes.empty()) << "being inside before the countdown is not an entry";
  MoveAway(Player());
  StepSeconds(0.2f);
  MoveIntoLift(Player());
  StepSeconds(0.2f);
  // About 0.9 s of the 15 s countdown has passed by now, so the win comes from the entry and no
  // loss can be mixed in.
  EXPECT_EQ(finishes, std::vector<GameFinish>{GameFinish::Win});
}

TEST_F(ElevatorFloorTest, BotsEnteringChangeNothingAndTheElevatorLeavingLosesOnce) {
  EventHandler::Execute(Events::OnAllTasksCompleted);
  auto bots = Engine::FindObjectsOfType<Controller::Character::NpcCharacter>();
  ASSERT_FALSE(bots.empty());
  for (auto* bot : bots) MoveIntoLift(bot);
  StepSeconds(1);
  EXPECT_TRUE(finishes.empty());
  // One second of the countdown is already used, so the limit of 16 s leaves room for the
  // remaining 14.
  ASSERT_TRUE(StepUntil([&] { return Lift()->State() == LiftState::Closed; }, 16));
  // One more frame gives the loss time to be announced after the state has become Closed.
  Step();
  EXPECT_EQ(finishes, std::vector<GameFinish>{GameFinish::Lose});
  MoveIntoLift(Player());
  StepSeconds(0.5f);
  EXPECT_EQ(finishes.size(), 1u) << "a closed elevator wins nothing";
}

}  // namespace
}  // namespace LiftTest
