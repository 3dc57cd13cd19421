// A machine's progress: the change notification's step, work speed, the mini-game bonus, who may work
// at it, its start/end events, and completion while someone is still working.
#include <string>
#include <utility>
#include <vector>

#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "lift/LiftMap.h"
#include "lift/LiftMode.h"
#include "lift/MiniGame.h"
#include "lift/Task.h"
#include "tests/lift/LiftTestWorld.h"
#include "toolkit/EventHandler.h"

namespace LiftTest {
namespace {

using Engine::NullAudioBackend;
using Framework::Tasks::Task;
using Toolkit::EventHandler;
using Toolkit::Events;

// The cast is unchecked, so this holds only while the null backend is the running one. That
// backend records what was played, which lets the tests count sounds by kind and name.
NullAudioBackend& Sounds() { return static_cast<NullAudioBackend&>(Engine::Audio::backend()); }

// A machine alone, outside any match.
class LoneTaskTest : public LiftFixture {
 protected:
  // The game is booted but no floor is started, so the machine belongs to no match. Its audio
  // source is assigned by hand, as no template does it here.
  void SetUp() override {
    BootGame({"Maps/TestSingleMachine"});
    Engine::SceneObject* machine = world.CreateObject("Machine");
    task = machine->AddComponent<Task>();
    auto* source = machine->AddComponent<Engine::AudioSource>();
    source->m_PlayOnAwake = false;
    task->m_MiniGameSource = source;
    task->OnProgressChanged.Add(
        Engine::Delegate<void(float)>::Lambda(nullptr, [this](float p) { raised.push_back(p); }));
  }
  Task* task = nullptr;
  std::vector<float> raised;
};

TEST_F(LoneTaskTest, ProgressIsAnnouncedOnlyAfterMovingMoreThanTheStep) {
  struct Case {
    std::vector<float> writes;
    std::vector<float> raised;
  };
  // The rows put the step between 0.015, which stays silent, and 0.016, which is raised. Distance
  // is measured from the last announced value, not the last written one: in the third row 0.030 is
  // 0.014 past 0.016 and stays silent, then 0.032 is 0.016 past it and is raised. The last row
  // shows that falling progress counts too.
  const Case cases[] = {
      {{0.010f, 0.020f}, {0.020f}},
      {{0.015f}, {}},
      {{0.016f, 0.030f, 0.032f}, {0.016f, 0.032f}},
      {{0.5f, 0.49f, 0.2f}, {0.5f, 0.2f}},
  };
  for (const Case& c : cases) {
    // A new machine for each row, so no row inherits the last announced value of the one before
    // and the distance starts from zero again.
    Task* t = world.CreateObject("Machine")->AddComponent<Task>();
    std::vector<float> got;
    t->OnProgressChanged.Add(Engine::Delegate<void(float)>::Lambda(nullptr, [&got](float p) { got.push_back(p); }));
    for (float w : c.writes) t->SetProgress(w);
    EXPECT_EQ(got, c.raised) << "after " << c.writes.size() << " writes ending at " << c.writes.back();
  }
}

// Default work adds 0.05 a second, so 10 s give 0.5 and 20 s fill the machine. The tolerance of
// 0.01 is 0.2 s of work, and the extra 0.1 s in the second wait leaves room for frame and rounding
// error.
TEST_F(LoneTaskTest, WorkTakesTwentySecondsAtTheDefaultSpeed) {
  auto* worker = world.CreateObject("Worker")->AddComponent<Controller::Character::NpcCharacter>();
  task->Interact(worker);
  StepSeconds(10);
  EXPECT_NEAR(task->Progress(), 0.5f, 0.01f);
  EXPECT_FALSE(task->IsCompleted());
  StepSeconds(10.1f);
  EXPECT_TRUE(task->IsCompleted());
  EXPECT_EQ(task->Progress(), 1.0f);
  EXPECT_FALSE(task->IsInteracting()) << "completion sends the worker away";
}

TEST_F(LoneTaskTest, AWonMiniGameAtNinetyPercentCompletesTheMachine) {
  task->SetProgress(0.9f);
  // Called directly, so the result arrives although nobody works at the machine; sent as an event
  // it would be ignored.
  task->OnMiniGameCompleted(nullptr, true);
  EXPECT_FALSE(task->IsCompleted()) << "no mini-game, no bonus";
  // A mini-game object stands for "a mini-game was played"; any non-null one gives the bonus.
  auto* game = world.CreateObject("Qte")->AddComponent<Framework::Tasks::MiniGame>();
  task->OnMiniGameCompleted(game, false);
  EXPECT_FLOAT_EQ(task->Progress(), 0.9f) << "a lost one costs nothing";
  // The bonus is 0.15, so 0.9 plus the bonus passes 1 and the machine is full.
  task->OnMiniGameCompleted(game, true);
  EXPECT_TRUE(task->IsCompleted());
  // Two successes: the win without a mini-game gave no bonus but still played its sound.
  EXPECT_EQ(Sounds().Count(NullAudioBackend::Kind::OneShot, "MiniGameSuccess"), 2);
  EXPECT_EQ(Sounds().Count(NullAudioBackend::Kind::OneShot, "MiniGameFail"), 1);
}

TEST_F(LoneTaskTest, NobodyMayWorkAtABusyOrFinishedMachineAndWorkIsAnnounced) {
  std::vector<std::pair<Task*, bool>> events;
  EventHandler::Subscribe(Events::OnTaskStartEnd,
                          Engine::Delegate<void(Task*, bool)>::Lambda(
                              nullptr, [&](Task* t, bool start) { events.emplace_back(t, start); }));
  auto* a = world.CreateObject("A")->AddComponent<Controller::Character::NpcCharacter>();
  auto* b = world.CreateObject("B")->AddComponent<Controller::Character::NpcCharacter>();
  EXPECT_TRUE(task->CanInteract(a));
  task->Interact(a);
  EXPECT_FALSE(task->CanInteract(a));
  EXPECT_FALSE(task->CanInteract(b));
  EXPECT_EQ(task->InteractingCharacter(), a);
  task->StopInteract();
  EXPECT_TRUE(task->CanInteract(b));
  EXPECT_EQ(task->InteractingCharacter(), nullptr);
  task->Complete();
  EXPECT_FALSE(task->CanInteract(b));
  // Interact raises the start and StopInteract the end. Complete adds nothing, because nobody is
  // working by then.
  EXPECT_EQ(events, (std::vector<std::pair<Task*, bool>>{{task, true}, {task, false}}));
}

TEST_F(LoneTaskTest, MiniGameResultsReachTheMachineOnlyWhileSomeoneWorksAtIt) {
  auto* game = world.CreateObject("Qte")->AddComponent<Framework::Tasks::MiniGame>();
  task->SetProgress(0.2f);
  EventHandler::Execute<Framework::Tasks::MiniGame*, bool>(Events::OnMiniGameCompleted, game, true);
  EXPECT_FLOAT_EQ(task->Progress(), 0.2f);
  auto* worker = world.CreateObject("Worker")->AddComponent<Controller::Character::PlayerCharacter>();
  task->Interact(worker);
  // No frame runs between Interact and this event, so work adds nothing and the whole rise from
  // 0.2 to 0.35 is the bonus.
  EventHandler::Execute<Framework::Tasks::MiniGame*, bool>(Events::OnMiniGameCompleted, game, true);
  EXPECT_NEAR(task->Progress(), 0.35f, 1e-5f);
  task->StopInteract();
  EventHandler::Execute<Framework::Tasks::MiniGame*, bool>(Events::OnMiniGameCompleted, game, true);
  EXPECT_NEAR(task->Progress(), 0.35f, 1e-5f);
}

// A machine finished by a bot while the player works at it, on a floor with enemies.
class FloorTaskTest : public LiftFixture {};

TEST_F(FloorTaskTest, AMachineCompletedUnderThePlayersHandsStopsTheWorkWithAFailure) {
  BootGame({"Maps/Office"});
  ASSERT_TRUE(StartFloor());
  ASSERT_EQ(Map()->Tasks().size(), 3u);
  ASSERT_EQ(Mode()->Enemies().size(), 2u);
  Task* task = Map()->Tasks()[0].Get();
  std::vector<bool> startEnd;
  EventHandler::Subscribe(Events::OnTaskStartEnd, Engine::Delegate<void(Task*, bool)>::Lambda(
                                                      nullptr, [&](Task*, bool start) { startEnd.push_back(start); }));
  task->Interact(Player());
  // Cleared after Interact, so the count below holds only what the completion plays.
  Sounds().Clear();
  // A full 1.0 completes the machine inside this call, whatever its progress was. No frame is
  // needed: the end event, the failure sound and the completed count are all checked straight
  // after.
  task->AddProgress(1.0f);  // the bots' way of working
  EXPECT_TRUE(task->IsCompleted());
  EXPECT_EQ(startEnd, (std::vector<bool>{true, false}));
  EXPECT_EQ(Sounds().Count(NullAudioBackend::Kind::OneShot, "MiniGameFail"), 1);
  EXPECT_EQ(Mode()->CompletedTasks(), 1);
  EXPECT_NE(Mode()->NearestEnemy(Player()), nullptr) << "an enemy is there to be sent";
}

}  // namespace
}  // namespace LiftTest
