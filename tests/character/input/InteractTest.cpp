// The interact ability: finding an interactable by its trigger volume, the "OnCharacterCanInteract"
// events in their exact order, starting work by button or on entry, ending it by leaving or from the
// machine's side, and the real machine rising while the player stands at it.
#include <string>
#include <vector>

#include "character/IInteractable.h"
#include "character/Interact.h"
#include "engine/core/Log.h"
#include "lift/MiniGame.h"
#include "lift/Task.h"
#include "tests/character/input/InputTestWorld.h"

namespace InputTest {
namespace {

using Framework::Character::Abilities::IInteractable;
using Framework::Character::Abilities::Interact;
using Toolkit::EventHandler;
using Toolkit::Events;

/// An interactable that writes down what it is asked; usable unless told otherwise, and (like a
/// machine) busy while someone uses it.
class ProbeInteractable : public Engine::Component, public IInteractable {
  ENGINE_TYPE(ProbeInteractable)
 public:
  bool usable = true;
  Controller::Character::BaseCharacter* user = nullptr;
  std::vector<std::string> calls;

  Engine::SceneObject* SceneObject() const override { return gameObject(); }
  void Interact(Controller::Character::BaseCharacter* character) override {
    calls.push_back("interact");
    user = character;
  }
  bool CanInteract(Controller::Character::BaseCharacter*) const override { return usable && !user; }
  void StopInteract() override {
    calls.push_back("stop");
    Controller::Character::BaseCharacter* leaving = user;
    user = nullptr;
    // As a machine does: the worker's ability ends with the work.
    if (leaving) leaving->GetComponent<Controller::Character::CharacterAbilities>()->TryStopAbility<::Framework::Character::Abilities::Interact>();
  }
};

class InteractTest : public InputWorld {
 protected:
  void SetUp() override { BuildFloor(); }

  TestPlayer MakeWorker(bool interactOnTrigger) {
    auto interact = std::make_unique<Interact>();
    interact->m_InteractOnTrigger = interactOnTrigger;
    interact->m_StartType = Ability::AbilityStartType::ButtonDown;
    interact->m_InputNames = {"Interact"};
    TestPlayer p = MakePlayer({0, 0, -6}, Abilities(std::move(interact)));
    EventHandler::Subscribe(p.object, Events::OnCharacterCanInteract,
                            Engine::Delegate<void(bool)>::Lambda(nullptr, [this](bool can) { offered.push_back(can); }));
    Step();
    return p;
  }
  /// A machine-like object at `x`: a 3 × 2 × 3 trigger volume on the floor.
  ProbeInteractable* MakeMachine(float x, float z = 0) {
    Engine::SceneObject* machine = Box("Machine", {x, 1, z}, {3, 2, 3}, true);
    return machine->AddComponent<ProbeInteractable>();
  }
  /// Puts the player at `position` and lets the physics notice.
  void Place(TestPlayer& p, const Vector3& position) {
    p.motor->Teleport(position);
    Step(2);
  }

  std::vector<bool> offered;
};

TEST_F(InteractTest, EnteringOffersTheButtonAndThePressStartsTheWork) {
  TestPlayer p = MakeWorker(false);
  ProbeInteractable* machine = MakeMachine(0);
  Interact* interact = p.Get<Interact>();

  Place(p, {0, 0, -1});
  EXPECT_EQ(offered, std::vector<bool>{true});
  EXPECT_TRUE(machine->calls.empty()) << "without interact-on-entry, entering only offers";
  EXPECT_EQ(interact->Interactable(), machine);

  pad->TapButton("Interact");
  Step(2);
  EXPECT_TRUE(interact->IsActive());
  EXPECT_EQ(machine->calls, std::vector<std::string>{"interact"});
  EXPECT_EQ(machine->user, p.character);
  EXPECT_EQ(offered, (std::vector<bool>{true, false})) << "working hides the button";

  // The machine ends the work while the player still stands there and it is still usable: offered again.
  machine->StopInteract();
  EXPECT_FALSE(interact->IsActive());
  EXPECT_EQ(offered, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(interact->DetectedObject(), machine->gameObject());

  Place(p, {0, 0, -6});
  EXPECT_EQ(offered, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(interact->DetectedObject(), nullptr);
}

// Working starts on entry; walking off stops the machine's work and hides the button, and nothing
// offers it again from out there.
TEST_F(InteractTest, InteractOnEntryStartsOnEntryAndStopsOnLeaving) {
  TestPlayer p = MakeWorker(true);
  ProbeInteractable* machine = MakeMachine(0);
  Place(p, {0, 0, -1});
  EXPECT_TRUE(p.Get<Interact>()->IsActive());
  EXPECT_EQ(machine->calls, std::vector<std::string>{"interact"});
  EXPECT_EQ(offered, (std::vector<bool>{true, false}));

  Place(p, {0, 0, -6});
  EXPECT_FALSE(p.Get<Interact>()->IsActive());
  EXPECT_EQ(machine->calls, (std::vector<std::string>{"interact", "stop"}));
  EXPECT_EQ(offered, (std::vector<bool>{true, false, false}));
  Step(5);
  EXPECT_EQ(offered.size(), 3u);
}

TEST_F(InteractTest, AnInteractableThatRefusesIsNotDetected) {
  TestPlayer p = MakeWorker(true);
  ProbeInteractable* machine = MakeMachine(0);
  machine->usable = false;
  Place(p, {0, 0, -1});
  pad->TapButton("Interact");
  Step(2);
  EXPECT_TRUE(offered.empty());
  EXPECT_TRUE(machine->calls.empty());
  EXPECT_FALSE(p.Get<Interact>()->IsActive());
  EXPECT_EQ(p.Get<Interact>()->DetectedObject(), nullptr);
}

// While working at one machine, walking into another's volume changes nothing; the work ends where
// it started.
TEST_F(InteractTest, WhileWorkingAnotherVolumeIsIgnored) {
  TestPlayer p = MakeWorker(false);
  ProbeInteractable* first = MakeMachine(-1);
  ProbeInteractable* second = MakeMachine(1.5f);
  Place(p, {-1.5f, 0, -1});
  pad->TapButton("Interact");
  Step(2);
  ASSERT_EQ(first->user, p.character);
  const std::vector<bool> before = offered;
  Place(p, {0.5f, 0, -1});  // inside both volumes now
  EXPECT_EQ(offered, before);
  EXPECT_TRUE(second->calls.empty());
  EXPECT_EQ(p.Get<Interact>()->Interactable(), first);
}

// The real machine: standing in its volume makes its progress rise; a machine finished under the
// player's hands ends the work without offering the button again.
TEST_F(InteractTest, StandingAtAMachineRepairsItUntilItIsComplete) {
  TestPlayer p = MakeWorker(true);
  Engine::SceneObject* object = Box("Machine", {0, 1, 0}, {3, 2, 3}, true);
  auto* task = object->AddComponent<Framework::Tasks::Task>();
  task->m_ProgressSpeed = 0.5f;
  Place(p, {0, 0, -1});
  ASSERT_TRUE(task->IsInteracting());
  EXPECT_EQ(task->InteractingCharacter(), p.character);
  EXPECT_FALSE(task->CanInteract(p.character));
  Step(64);
  EXPECT_GT(task->Progress(), 0.3f);
  {
    // Completion asks for the running match and the game data, which this world has none of.
    Engine::LogCapture quiet;
    ASSERT_TRUE(StepUntil([&] { return task->IsCompleted(); }));
  }
  EXPECT_FALSE(task->IsInteracting());
  EXPECT_FALSE(p.Get<Interact>()->IsActive());
  EXPECT_EQ(offered, (std::vector<bool>{true, false})) << "a finished machine is not offered again";
}

}  // namespace
}  // namespace InputTest
