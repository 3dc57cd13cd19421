// The elevator's doors are solid: shut, they stop a character walking at them (the motor's own collision
// against the doors' colliders); open, the character walks in; and closing doors never shut on somebody
// in the doorway: they go back open and close once the doorway is clear. On the one-machine map, with
// the player walked by the same named inputs a person uses.
#include <memory>
#include <string>

#include "character/CharacterLocomotion.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "lift/LiftDoors.h"
#include "lift/LiftObject.h"
#include "tests/lift/LiftTestWorld.h"
#include "toolkit/EventHandler.h"

namespace LiftTest {
namespace {

using Controller::Character::CharacterLocomotion;
using Engine::Vector3;
using Framework::Lift::LiftDoors;
using Framework::Lift::LiftState;

class ElevatorDoorsTest : public LiftFixture {
 protected:
  ElevatorDoorsTest() {
    Engine::Input::Reset();
    Engine::Application::AddSystem(std::make_shared<Engine::InputSystem>());
    Engine::NavigationSystem::Install();
  }
  ~ElevatorDoorsTest() override { Engine::Input::Reset(); }

  void SetUp() override {
    BootGame({"Maps/TestSingleMachine"});
    ASSERT_TRUE(StartFloor());
    pad = std::make_shared<Engine::ScriptedInputSource>();
    Engine::Input::AddSource(pad);
    doors = Lift()->gameObject()->GetComponentInChildren<LiftDoors>();
    ASSERT_NE(doors, nullptr);
    motor = Player()->GetComponent<CharacterLocomotion>();
    ASSERT_NE(motor, nullptr);
    doorZ = doors->m_LeftDoor->position().z;
  }

  /// Puts the player `before` metres in front of the door plane (negative: behind it, inside),
  /// facing into the elevator.
  void PlacePlayer(float before) {
    motor->Teleport(Vector3(0.3f, Lift()->transform()->position().y, doorZ - before));
    Step();
  }
  float PlayerZ() const { return motor->Position().z; }

  /// Whether a door's box overlaps the player's capsule where both stand now.
  bool DoorOverlapsPlayer() const {
    const Engine::CapsuleCollider* capsule = motor->CharacterCollider();
    for (Engine::Transform* door : {doors->m_LeftDoor.Get(), doors->m_RightDoor.Get()}) {
      auto* box = door->gameObject()->GetComponent<Engine::BoxCollider>();
      Vector3 direction;
      float distance = 0;
      if (box && Engine::Physics::ComputePenetration(box, door->position(), door->rotation(), capsule,
                                                     capsule->transform()->position(), capsule->transform()->rotation(),
                                                     direction, distance) &&
          distance > 0.01f)
        return true;
    }
    return false;
  }

  /// Runs the lift to its departure: every machine done, then the countdown.
  void DepartLift() {
    Toolkit::EventHandler::Execute(Toolkit::Events::OnAllTasksCompleted);
    ASSERT_TRUE(StepUntil([&] { return Lift()->State() == LiftState::Closed; }, 20));
  }

  std::shared_ptr<Engine::ScriptedInputSource> pad;
  LiftDoors* doors = nullptr;
  CharacterLocomotion* motor = nullptr;
  float doorZ = 0;
};

TEST_F(ElevatorDoorsTest, EachDoorIsASolidBoxOnAKinematicBodyThatIsNoNavmeshInput) {
  for (Engine::Transform* door : {doors->m_LeftDoor.Get(), doors->m_RightDoor.Get()}) {
    auto* box = door->gameObject()->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(box, nullptr) << door->gameObject()->name();
    EXPECT_FALSE(box->isTrigger());
    ASSERT_NE(box->attachedRigidbody(), nullptr);
    EXPECT_TRUE(box->attachedRigidbody()->isKinematic());
  }
  // The navmesh still runs through the doorway (the doors are no walls to it).
  Engine::NavMeshHit outside, inside;
  Engine::NavMeshPath path;
  const Vector3 lift = Lift()->transform()->position();
  ASSERT_TRUE(Engine::NavMesh::SamplePosition(Vector3(0, 0, doorZ - 2), outside, 1, Engine::NavMesh::AllAreas));
  ASSERT_TRUE(Engine::NavMesh::SamplePosition(lift, inside, 1, Engine::NavMesh::AllAreas));
  ASSERT_TRUE(Engine::NavMesh::CalculatePath(outside.position, inside.position, Engine::NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, Engine::NavMeshPathStatus::PathComplete);
}

TEST_F(ElevatorDoorsTest, ShutDoorsStopAWalkingPlayerAndOpenOnesLetItIn) {
  ASSERT_EQ(Lift()->State(), LiftState::WaitingOpen);
  PlacePlayer(2.0f);
  pad->SetAxis("Vertical", 1);
  // Until the elevator opens the player presses against the shut doors.
  ASSERT_TRUE(StepUntil([&] { return Lift()->State() == LiftState::Opened; }, 4));
  const float radius = motor->CharacterCollider()->radius();
  EXPECT_LT(PlayerZ(), doorZ - radius + 0.02f) << "in front of the shut doors";
  EXPECT_GT(PlayerZ(), doorZ - radius - 0.3f) << "it did walk up to them";
  EXPECT_FALSE(DoorOverlapsPlayer());
  // Open, they let it walk in.
  StepSeconds(doors->m_Duration + 1.0f);
  EXPECT_GT(PlayerZ(), doorZ + radius) << "through the doorway";
  pad->ClearAxis("Vertical");
}

TEST_F(ElevatorDoorsTest, DoorsLeavingOnSomebodyInTheDoorwayStayOpenUntilItIsClear) {
  ASSERT_TRUE(StepUntil([&] { return Lift()->State() == LiftState::Opened; }, 4));
  StepSeconds(doors->m_Duration + 0.2f);
  PlacePlayer(0.0f);  // standing in the doorway
  const float standing = PlayerZ();
  DepartLift();
  StepSeconds(doors->m_Duration + 0.5f);
  EXPECT_FALSE(doors->IsOpen());
  EXPECT_TRUE(doors->IsHeldOpen());
  EXPECT_FALSE(doors->IsShut());
  EXPECT_FALSE(DoorOverlapsPlayer()) << "nobody is shut in the doors";
  EXPECT_NEAR(PlayerZ(), standing, 0.05f) << "nor pushed through them";

  // Stepping in clears the doorway: after the delay they close.
  PlacePlayer(-1.0f);
  StepSeconds(doors->m_ReopenDelay + doors->m_Duration + 0.2f);
  EXPECT_FALSE(doors->IsHeldOpen());
  EXPECT_TRUE(doors->IsShut());
  EXPECT_GT(PlayerZ(), doorZ) << "shut in the elevator, on its inner side";
}

TEST_F(ElevatorDoorsTest, SomebodySteppingIntoClosingDoorsSendsThemBackOpen) {
  ASSERT_TRUE(StepUntil([&] { return Lift()->State() == LiftState::Opened; }, 4));
  PlacePlayer(3.0f);
  DepartLift();
  StepSeconds(doors->m_Duration * 0.4f);
  ASSERT_FALSE(doors->IsShut()) << "still closing";
  const float gapWhileClosing = doors->m_RightDoor->position().x - doors->m_LeftDoor->position().x;
  PlacePlayer(0.0f);
  StepSeconds(doors->m_Duration);
  const float gapAfter = doors->m_RightDoor->position().x - doors->m_LeftDoor->position().x;
  EXPECT_TRUE(doors->IsHeldOpen());
  EXPECT_GT(gapAfter, gapWhileClosing + 0.5f) << "they went back open";
  EXPECT_FALSE(DoorOverlapsPlayer());

  PlacePlayer(3.0f);
  StepSeconds(doors->m_ReopenDelay + doors->m_Duration + 0.2f);
  EXPECT_TRUE(doors->IsShut());
}

TEST_F(ElevatorDoorsTest, ADoorColliderWithoutAKinematicBodySaysWhere) {
  Engine::LogCapture log;
  Engine::SceneObject* root = world.CreateObject("BadLift");
  root->SetActive(false);
  root->AddComponent<Framework::Lift::LiftObject>();
  Engine::SceneObject* door = world.CreateObject("StaticDoor", root->transform());
  door->AddComponent<Engine::BoxCollider>();
  auto* bad = world.CreateObject("BadDoors", root->transform())->AddComponent<LiftDoors>();
  bad->m_LeftDoor = door->transform();
  root->SetActive(true);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "LiftDoors 'BadDoors': the collider of door 'StaticDoor'"));
}

}  // namespace
}  // namespace LiftTest
