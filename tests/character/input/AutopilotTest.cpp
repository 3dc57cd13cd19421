// The autopilot plays whole floors headless through the player's own inputs: it walks to the machine
// over the navmesh, works it by standing in its volume, plays the quick-time events with its skill,
// and walks into the elevator once it waits to close.
#include <vector>

#include "app/Autopilot.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/Interact.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "framework/GameFinish.h"
#include "lift/LiftMap.h"
#include "lift/LiftMode.h"
#include "lift/LiftObject.h"
#include "lift/MiniGame.h"
#include "lift/Task.h"
#include "tests/lift/LiftTestWorld.h"
#include "toolkit/EventHandler.h"

namespace InputTest {
namespace {

using Framework::GameFinish;
using Framework::Lift::LiftState;
using Toolkit::EventHandler;
using Toolkit::Events;

class AutopilotTest : public LiftTest::LiftFixture {
 protected:
  AutopilotTest() {
    Engine::Application::AddSystem(std::make_shared<Engine::InputSystem>());
    Engine::NavigationSystem::Install();
    EventHandler::Subscribe(Events::OnGameFinished,
                            Engine::Delegate<void(GameFinish)>::Lambda(nullptr, [this](GameFinish f) {
                              finishes.push_back(f);
                              finishedAt = Engine::Time::time();
                            }));
  }
  ~AutopilotTest() override { Engine::Input::Reset(); }

  /// What the autoplay driver does when a match starts.
  Lift::Autopilot* StartAutopilot(float skill) {
    Engine::SceneObject* host = Engine::SceneObject::Create("[Autopilot]");
    Engine::SceneManager::DontDestroyOnLoad(host);
    auto* autopilot = host->AddComponent<Lift::Autopilot>();
    autopilot->m_Skill = skill;
    return autopilot;
  }

  /// Plays the one-machine floor to its end; true if it ended within `seconds` of game time.
  bool PlayFloor(Lift::Autopilot* autopilot, float seconds) {
    return StepUntil([&] { return !finishes.empty(); }, seconds);
  }

  std::vector<GameFinish> finishes;
  float finishedAt = 0;
};

TEST_F(AutopilotTest, WinsTheOneMachineFloorByWalkingIntoTheElevator) {
  BootGame({"Maps/TestSingleMachine"});
  ASSERT_TRUE(StartFloor());
  Engine::NavMeshPath path;
  ASSERT_TRUE(Engine::NavMesh::CalculatePath(Player()->transform()->position(), Lift()->transform()->position(),
                                             Engine::NavMesh::AllAreas, path))
      << "the map has a navmesh to plan on";
  Lift::Autopilot* autopilot = StartAutopilot(1.0f);
  Framework::Tasks::Task* machine = Map()->Tasks().at(0).Get();
  const Engine::Vector3 start = Player()->transform()->position();

  // It walks to the machine and works it by standing there.
  ASSERT_TRUE(StepUntil([&] { return machine->IsInteracting(); }, 15));
  EXPECT_EQ(machine->InteractingCharacter(), Player());
  EXPECT_EQ(autopilot->CurrentGoal(), Lift::Autopilot::Goal::Work);
  EXPECT_GT(glm::length(Player()->transform()->position() - start), 0.3f) << "it walked there";

  ASSERT_TRUE(StepUntil([&] { return Lift()->State() == LiftState::WaitingClose; }, 30));
  EXPECT_TRUE(machine->IsCompleted());
  EXPECT_GE(autopilot->minigamesWon(), 1) << "a machine's work shows several quick-time events";
  EXPECT_EQ(autopilot->minigamesFailed(), 0) << "full skill presses inside the zone every time";

  ASSERT_TRUE(PlayFloor(autopilot, Lift()->LiftCloseTime()));
  EXPECT_EQ(finishes, std::vector<GameFinish>{GameFinish::Win});
}

// With no skill every press misses, so the machine only finishes by time; the floor is still won.
// The bots, who would help with the machine, leave the floor: the player's own work is measured.
TEST_F(AutopilotTest, WithoutSkillEveryQuickTimeEventFailsAndTheWorkTakesLonger) {
  BootGame({"Maps/TestSingleMachine"});
  ASSERT_TRUE(StartFloor());
  for (const auto& ref : Driver()->CurrentMatch()->Characters())
    if (auto* character = ref.Get(); character && character != Player()) character->gameObject()->SetActive(false);
  const float matchStart = Engine::Time::time();
  Lift::Autopilot* autopilot = StartAutopilot(0.0f);
  ASSERT_TRUE(PlayFloor(autopilot, 60));
  EXPECT_EQ(finishes, std::vector<GameFinish>{GameFinish::Win});
  EXPECT_EQ(autopilot->minigamesWon(), 0);
  EXPECT_GE(autopilot->minigamesFailed(), 3);
  EXPECT_GT(finishedAt - matchStart, 20.0f) << "twenty seconds of plain work at least";
}

// The player already stands in the elevator when it starts waiting: only an entry counts, so the
// autopilot steps out and comes back in.
TEST_F(AutopilotTest, StepsOutAndBackInWhenStandingInTheElevatorAsItStartsWaiting) {
  BootGame({"Maps/TestSingleMachine"});
  ASSERT_TRUE(StartFloor());
  ASSERT_TRUE(StepUntil([&] { return Lift()->State() == LiftState::Opened; }, 4));
  Lift::Autopilot* autopilot = StartAutopilot(1.0f);
  Player()->GetComponent<Controller::Character::CharacterLocomotion>()->Teleport(Lift()->transform()->position());
  Step(5);
  Map()->Tasks().at(0)->AddProgress(1.0f);  // a bot finished the machine
  ASSERT_EQ(Lift()->State(), LiftState::WaitingClose);
  Step();
  EXPECT_EQ(autopilot->CurrentGoal(), Lift::Autopilot::Goal::LeaveLift);
  ASSERT_TRUE(PlayFloor(autopilot, Lift()->LiftCloseTime()));
  EXPECT_EQ(finishes, std::vector<GameFinish>{GameFinish::Win});
}

// With an interact button instead of starting on entry, it presses the button once the HUD offers it.
TEST_F(AutopilotTest, PressesTheInteractButtonWhenWorkDoesNotStartOnEntry) {
  BootGame({"Maps/TestSingleMachine"});
  ASSERT_TRUE(StartFloor());
  Player()->GetComponent<Controller::Character::CharacterAbilities>()
      ->GetAbility<Framework::Character::Abilities::Interact>()
      ->m_InteractOnTrigger = false;
  StartAutopilot(1.0f);
  Framework::Tasks::Task* machine = Map()->Tasks().at(0).Get();
  ASSERT_TRUE(StepUntil([&] { return machine->IsInteracting(); }, 15));
  EXPECT_EQ(machine->InteractingCharacter(), Player());
}

// On the Office the way to a machine goes round desks, partitions and pillars: the autopilot finds
// it on the navmesh and gets to work.
TEST_F(AutopilotTest, WalksTheOfficeNavmeshToAMachine) {
  BootGame({"Maps/Office"});
  ASSERT_TRUE(StartFloor());
  Engine::LogCapture log;
  Lift::Autopilot* autopilot = StartAutopilot(1.0f);
  ASSERT_TRUE(StepUntil([&] { return autopilot->CurrentGoal() == Lift::Autopilot::Goal::Work; }, 25));
  Framework::Tasks::Task* machine = autopilot->TargetTask();
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->InteractingCharacter(), Player());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << "every walk had a navmesh path";
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace InputTest
