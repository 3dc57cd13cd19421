// The elevator HUD on a running floor: floor number, machine counter, the two countdowns, and the work
// panel that launches mini-games as the machine's progress grows.
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "character/PlayerCharacter.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lift/LiftGameData.h"
#include "lift/LiftMap.h"
#include "lift/LiftMode.h"
#include "lift/LiftObject.h"
#include "lift/QteMiniGame.h"
#include "lift/Task.h"
#include "lift/UIFloorCounter.h"
#include "lift/UILiftTimer.h"
#include "lift/UITask.h"
#include "lift/UITaskCount.h"
#include "lift/UITimer.h"
#include "tests/lift/LiftTestWorld.h"
#include "toolkit/EventHandler.h"
#include "ui/Indicator.h"
#include "ui/OffScreenIndicator.h"

namespace LiftTest {
namespace {

using Framework::Lift::LiftState;
using Framework::Tasks::MiniGame;
using Framework::Tasks::QteMiniGame;
using Framework::Tasks::Task;
using Toolkit::EventHandler;
using Toolkit::Events;

// Inactive objects are searched too, because several HUD parts start hidden. The result is null
// when the scene has no such component.
template <typename T>
T* Hud() {
  return Engine::FindObjectOfType<T>(true);
}

// A missing owner or label gives a readable marker text, so the comparison fails with a clear
// message and no null pointer is followed.
std::string TextOf(Engine::Component* owner) {
  auto* text = owner ? owner->GetComponentInChildren<Engine::Text>(true) : nullptr;
  return text ? text->text() : "<no text>";
}

class HudTest : public LiftFixture {
 protected:
  // Boots with a single map and waits for an active match. A failed ASSERT in here leaves only
  // this helper, not the test that called it.
  void Play(const char* map) {
    BootGame({map});
    ASSERT_TRUE(StartFloor());
    ASSERT_NE(Hud<Framework::UI::UITaskCount>(), nullptr);
  }
  Engine::Image* CounterBar() { return Hud<Framework::UI::UITaskCount>()->m_ProgressBar.Get(); }
};

TEST_F(HudTest, TheFloorNumberIsTheStoredOne) {
  // The floor is stored before the game boots, so the label has to pick up 7 from the saved data
  // when the floor starts.
  Framework::Lift::LiftGameData::SetSavedFloor(7);
  Play("Maps/TestSingleMachine");
  EXPECT_EQ(TextOf(Hud<Framework::UI::UIFloorCounter>()), "Floor 7");
}

TEST_F(HudTest, TheCounterAndTheCountdownsFollowTheFloor) {
  Play("Maps/Office");
  auto* counter = Hud<Framework::UI::UITaskCount>();
  auto* countdown = Mode()->m_Timer.Get();
  auto* liftTimer = Hud<Framework::UI::UILiftTimer>();
  EXPECT_EQ(TextOf(counter), "Machines Completed: 0/3");
  EXPECT_FLOAT_EQ(CounterBar()->fillAmount(), 0.0f);
  EXPECT_EQ(TextOf(countdown), "00:45");
  EXPECT_EQ(TextOf(Hud<Framework::UI::UIFloorCounter>()), "Floor 1");
  EXPECT_FALSE(liftTimer->gameObject()->activeSelf()) << "hidden until the elevator waits to close";
  ASSERT_EQ(liftTimer->Lift(), Lift());

  StepSeconds(1.01f);
  EXPECT_EQ(TextOf(countdown), "00:44");
  Map()->Tasks()[0]->AddProgress(1.0f);
  EXPECT_EQ(TextOf(counter), "Machines Completed: 1/3");
  EXPECT_NEAR(CounterBar()->fillAmount(), 1.0f / 3.0f, 1e-6f);
  Map()->Tasks()[1]->AddProgress(1.0f);
  Map()->Tasks()[2]->AddProgress(1.0f);
  EXPECT_EQ(TextOf(counter), "Machines Completed: 3/3");
  EXPECT_FLOAT_EQ(CounterBar()->fillAmount(), 1.0f);
  EXPECT_FALSE(Mode()->m_TimerParent->gameObject()->activeInHierarchy());

  EXPECT_TRUE(liftTimer->gameObject()->activeSelf());
  EXPECT_EQ(TextOf(liftTimer), "The elevator will leave in 15");
  StepSeconds(1.01f);
  EXPECT_EQ(TextOf(liftTimer), "The elevator will leave in 14");
  ASSERT_TRUE(StepUntil([&] { return Lift()->State() == LiftState::Closed; }, 15));
  EXPECT_FALSE(liftTimer->gameObject()->activeSelf());
}

TEST_F(HudTest, MarkersPointAtTheMachinesAndFaintlyAtTheElevatorUntilItIsTheGoal) {
  Play("Maps/Office");
  auto* markers = Mode()->OffScreenIndicator();
  ASSERT_NE(markers, nullptr);
  // The machines hear the match start newest subscriber first: compare the targets as a set.
  auto targets = [&] {
    std::set<const Engine::Transform*> out;
    for (const auto& marker : markers->Indicators()) out.insert(marker->Target());
    return out;
  };
  auto goals = [&](std::initializer_list<size_t> indices) {
    std::set<const Engine::Transform*> out{Lift()->BotAwaitPoint()};
    for (size_t i : indices) out.insert(Map()->Tasks()[i]->transform());
    return out;
  };
  auto elevatorAlpha = [&] {
    Engine::SceneObject* marker = Lift()->Marker();
    return marker ? Engine::CanvasGroup::On(marker).alpha : -1.0f;
  };
  ASSERT_EQ(markers->Indicators().size(), 4u) << "three machines and the elevator";
  EXPECT_EQ(targets(), goals({0, 1, 2}));
  for (const auto& marker : markers->Indicators())
    if (marker->Target() != Lift()->BotAwaitPoint())
      EXPECT_EQ(marker->Offset(), Engine::Vector3(0, 1, 0)) << "one unit above the machine";
  EXPECT_FLOAT_EQ(elevatorAlpha(), Lift()->m_IndicatorWaitingAlpha) << "faint while machines remain";
  Map()->Tasks()[1]->AddProgress(1.0f);
  Step();
  EXPECT_EQ(targets(), goals({0, 2}));
  Map()->Tasks()[0]->AddProgress(1.0f);
  Map()->Tasks()[2]->AddProgress(1.0f);
  Step();
  ASSERT_EQ(markers->Indicators().size(), 1u);
  EXPECT_EQ(markers->Indicators()[0]->Target(), Lift()->BotAwaitPoint());
  EXPECT_EQ(markers->Indicators()[0]->Offset(), Engine::Vec3::zero);
  EXPECT_FLOAT_EQ(elevatorAlpha(), 1.0f) << "the goal now, in full";
}

// Runs the work panel on a map with one machine. The tests start and stop the work through the
// task itself and collect the mini-game outcomes in the order they are reported, true for a win.
class WorkPanelTest : public HudTest {
 protected:
  void SetUp() override {
    // The floor has to run first: the panel, the mini-game and the machine are all looked up in
    // the loaded scenes.
    Play("Maps/TestSingleMachine");
    panel = Hud<Framework::UI::UITask>();
    qte = Hud<QteMiniGame>();
    task = Map()->Tasks()[0].Get();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(qte, nullptr);
    EventHandler::Subscribe(Events::OnMiniGameCompleted,
                            Engine::Delegate<void(MiniGame*, bool)>::Lambda(
                                nullptr, [this](MiniGame*, bool won) { results.push_back(won); }));
  }
  Engine::Image* PanelBar() { return panel->m_ProgressBar.Get(); }

  Framework::UI::UITask* panel = nullptr;
  QteMiniGame* qte = nullptr;
  Task* task = nullptr;
  std::vector<bool> results;
};

TEST_F(WorkPanelTest, AMiniGameComesAtEachStepOfProgressFromWhereTheLastOneEnded) {
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  task->Interact(Player());
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->CurrentTask(), task);

  ASSERT_TRUE(StepUntil([&] { return qte->IsActive(); }, 4));
  // The first mini-game opens when progress reaches 0.15. The upper bound of 0.20 allows for the
  // overshoot of the stepping but catches a late start.
  EXPECT_GE(task->Progress(), 0.15f);
  EXPECT_LT(task->Progress(), 0.15f + 0.05f);
  EXPECT_EQ(panel->CurrentMiniGame(), qte);
  EXPECT_NEAR(PanelBar()->fillAmount(), task->Progress(), 0.016f);

  // The progress jumping past the next step does not start a second mini-game.
  task->AddProgress(0.3f);
  Step();
  EXPECT_EQ(panel->CurrentMiniGame(), qte);

  // The player presses while the marker is over the zone: a win and its bonus.
  ASSERT_TRUE(StepUntil([&] { return qte->IsInsideRange(); }, 2));
  const float before = task->Progress();
  ASSERT_TRUE(qte->m_UseButton->Click());
  // The result, the bonus and the cleared panel are all checked without a step, so the click must
  // settle them at once.
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_NEAR(task->Progress(), before + 0.15f, 1e-4f);
  EXPECT_EQ(panel->CurrentMiniGame(), nullptr);

  // The next one waits for 0.15 more progress from here.
  const float ended = task->Progress();
  ASSERT_TRUE(StepUntil([&] { return qte->IsActive(); }, 4));
  EXPECT_GE(task->Progress(), ended + 0.15f);
  EXPECT_LT(task->Progress(), ended + 0.15f + 0.02f);
}

TEST_F(WorkPanelTest, StoppingTheWorkClosesAnOpenMiniGameSilently) {
  task->Interact(Player());
  ASSERT_TRUE(StepUntil([&] { return qte->IsActive(); }, 4));
  // Taken just before the stop, so the later comparison shows that closing the mini-game neither
  // adds nor removes progress.
  const float progress = task->Progress();
  task->StopInteract();
  EXPECT_FALSE(qte->IsActive());
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(results.empty()) << "no result: no sound, no bonus, no enemy";
  EXPECT_FLOAT_EQ(task->Progress(), progress);
  EXPECT_EQ(panel->CurrentTask(), nullptr);
}

TEST_F(WorkPanelTest, AMissedMiniGameCostsNothing) {
  task->Interact(Player());
  ASSERT_TRUE(StepUntil([&] { return qte->IsActive(); }, 4));
  // Nobody presses, so the mini-game has to end by itself within three seconds and report exactly
  // one loss.
  ASSERT_TRUE(StepUntil([&] { return !qte->IsActive(); }, 3)) << "the marker runs out";
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(task->IsInteracting()) << "the work goes on";
}

}  // namespace
}  // namespace LiftTest
