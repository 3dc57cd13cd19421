// The enemy's hitting volume and the catch floor under the level.
#include <memory>
#include <vector>

#include "ai/NpcEnemyAgent.h"
#include "character/BaseCharacter.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterLocomotionHandler.h"
#include "character/CharacterMotorHooks.h"
#include "character/Health.h"
#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "framework/Map.h"
#include "framework/SpawnPoint.h"
#include "lift/EnemyHitTrigger.h"
#include "lift/LiftMap.h"
#include "lift/LiftMode.h"
#include "lift/RespawnCollider.h"
#include "tests/lift/LiftTestWorld.h"
#include "toolkit/EventHandler.h"

namespace LiftTest {
namespace {

using Controller::Character::BaseCharacter;
using Controller::Character::Health;
using Framework::Lift::EnemyHitTrigger;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

class HazardsTest : public LiftFixture {
 protected:
  HazardsTest() { Engine::Application::AddSystem(std::make_shared<Engine::InputSystem>()); }
  ~HazardsTest() override { Engine::Input::Reset(); }
  void SetUp() override {
    BootGame({"Maps/Office"});
    ASSERT_TRUE(StartFloor());
    ASSERT_FALSE(Mode()->Enemies().empty());
    enemy = Mode()->Enemies()[0]->Character();
    trigger = enemy->GetComponentInChildren<EnemyHitTrigger>();
    ASSERT_NE(trigger, nullptr);
    health = Player()->GetComponent<Health>();
    EventHandler::Subscribe(Player()->gameObject(), CharacterEvents::OnCharacterPush,
                            Engine::Delegate<void(BaseCharacter*, Engine::Vector3)>::Lambda(
                                nullptr, [this](BaseCharacter* from, Engine::Vector3 force) {
                                  pushers.push_back(from);
                                  forces.push_back(force);
                                }));
  }
  void PlayerInto() { Player()->transform()->SetPosition(trigger->transform()->position() - Engine::Vector3(0, 1, 0)); }
  void PlayerAway() { Player()->transform()->SetPosition(Engine::Vector3(0, 0, -16)); }

  Controller::Character::NpcCharacter* enemy = nullptr;
  EnemyHitTrigger* trigger = nullptr;
  Health* health = nullptr;
  std::vector<BaseCharacter*> pushers;
  std::vector<Engine::Vector3> forces;
};

TEST_F(HazardsTest, AnEnemyHitHurtsAndPushesThePlayerThenRestsForItsHitTime) {
  const int before = health->CurrentHealth();
  PlayerInto();
  // The hit comes out of the stepped world and not from a direct call, so a few frames pass before
  // the checks.
  Step(3);
  EXPECT_EQ(health->CurrentHealth(), before - 1);
  ASSERT_EQ(pushers.size(), 1u);
  EXPECT_EQ(pushers[0], enemy);
  // Up and forward are added without normalising: a forward of (0, 0, 1) gives (0, 1000, 1000),
  // about 1414 long.
  const Engine::Vector3 expected = 10.0f * 100.0f * (Engine::Vec3::up + trigger->transform()->forward());
  EXPECT_NEAR(forces[0].x, expected.x, 1e-3f);
  EXPECT_NEAR(forces[0].y, expected.y, 1e-3f);
  EXPECT_NEAR(forces[0].z, expected.z, 1e-3f);
  // The rest after a hit shows as a switched-off collider, which is what the later checks look at.
  EXPECT_FALSE(trigger->HitCollider()->enabled());

  // Out and in again within the hit time: nothing.
  PlayerAway();
  Step(3);
  PlayerInto();
  StepSeconds(1.5f);
  EXPECT_EQ(pushers.size(), 1u);
  EXPECT_FALSE(trigger->HitCollider()->enabled());
  // After the hit time the volume is back and the next entry hits again.
  PlayerAway();
  // The volume was still off a little over 1.5 seconds after the hit and must be on about one
  // second later. The player waits outside, so the second push comes from a fresh entry.
  StepSeconds(1);
  EXPECT_TRUE(trigger->HitCollider()->enabled());
  PlayerInto();
  Step(3);
  EXPECT_EQ(pushers.size(), 2u);
  EXPECT_EQ(health->CurrentHealth(), before - 2);
}

TEST_F(HazardsTest, OnlyTheLivingPlayerIsHit) {
  auto* bot = Driver()->CurrentMatch()->Characters()[1].Get();
  ASSERT_NE(bot, nullptr);
  bot->transform()->SetPosition(trigger->transform()->position() - Engine::Vector3(0, 1, 0));
  Step(3);
  // Pushes on the bot are not recorded, so the collider staying enabled is the evidence that it
  // was not hit.
  EXPECT_TRUE(trigger->HitCollider()->enabled()) << "a bot passes";
  // Damage equal to the whole current health leaves zero, so the next entry is made by a dead
  // player.
  health->Damage(health->CurrentHealth(), Engine::Vec3::zero, Engine::Vec3::zero, nullptr);
  PlayerInto();
  Step(3);
  EXPECT_TRUE(pushers.empty());
  EXPECT_TRUE(trigger->HitCollider()->enabled());
}

TEST_F(HazardsTest, TheCatchFloorHurtsAndPutsBackOnASpawnPointOrLetsTheLastHitKill) {
  auto* catchFloor = Engine::FindObjectOfType<Framework::Lift::RespawnCollider>();
  ASSERT_NE(catchFloor, nullptr);
  // The landing is built by hand and passed straight to the handler, so the test needs no real
  // fall through the level.
  Engine::Collision landing;
  landing.collider = Player()->GetComponent<Engine::Collider>();
  ASSERT_NE(landing.collider, nullptr);

  Player()->transform()->SetPosition(Engine::Vector3(12, -7.9f, -12));
  const int before = health->CurrentHealth();
  // With two points or more the first landing costs one and still leaves the player alive to be
  // put back.
  ASSERT_GE(before, 2);
  catchFloor->OnCollisionEnter(landing);
  EXPECT_EQ(health->CurrentHealth(), before - 1);
  bool onASpawnPoint = false;
  // Which spawn point is chosen is left open: a match with one of them is enough.
  for (const auto& point : Map()->SpawnPoints())
    onASpawnPoint |= Engine::Magnitude(point->transform()->position() - Player()->transform()->position()) < 1e-4f;
  EXPECT_TRUE(onASpawnPoint);

  // With one hit point left the character dies down there and stays.
  health->Damage(health->CurrentHealth() - 1, Engine::Vec3::zero, Engine::Vec3::zero, nullptr);
  Player()->transform()->SetPosition(Engine::Vector3(12, -7.9f, -12));
  catchFloor->OnCollisionEnter(landing);
  EXPECT_EQ(health->CurrentHealth(), 0);
  // An unchanged height shows that a deadly landing does not move the body to a spawn point.
  EXPECT_NEAR(Player()->transform()->position().y, -7.9f, 1e-4f);
}

TEST_F(HazardsTest, APlayerWhoWalksIntoTheHoleLandsOnTheCatchFloorLosesAHitPointAndIsPutBack) {
  // The hole in the floor is x 10.5..13.5, z -13.5..-10.5; the player starts a metre north of it,
  // facing south, and walks.
  auto pad = std::make_shared<Engine::ScriptedInputSource>();
  Engine::Input::AddSource(pad);
  auto* motor = Player()->GetComponent<Controller::Character::CharacterLocomotion>();
  ASSERT_NE(motor, nullptr);
  motor->Teleport(Engine::Vector3(12, 0, -9.5f));
  Controller::Character::RotateMotor(Player(), 180);
  if (auto* handler = Player()->GetComponent<Controller::Character::CharacterLocomotionHandler>()) handler->Rotate(180);
  Step();
  const int before = health->CurrentHealth();
  ASSERT_GE(before, 2);
  pad->SetAxis("Vertical", 1);
  float lowest = 0;
  const bool back = StepUntil([&] {
    lowest = std::min(lowest, motor->Position().y);
    return health->CurrentHealth() < before;
  }, 12);
  pad->ClearAxis("Vertical");
  ASSERT_TRUE(back) << "never hurt; lowest point " << lowest << ", now at " << motor->Position().x << ", "
                    << motor->Position().y << ", " << motor->Position().z;
  EXPECT_LT(lowest, -7.0f) << "it fell down to the catch floor";
  EXPECT_EQ(health->CurrentHealth(), before - 1) << "one hit point for the landing";
  Step(2);
  bool onASpawnPoint = false;
  for (const auto& point : Map()->SpawnPoints())
    onASpawnPoint |= Engine::Magnitude(point->transform()->position() - motor->Position()) < 0.6f;
  EXPECT_TRUE(onASpawnPoint) << "put back at " << motor->Position().x << ", " << motor->Position().y << ", "
                             << motor->Position().z;
  // Standing there again it hears no further landing.
  StepSeconds(2);
  EXPECT_EQ(health->CurrentHealth(), before - 1);
}

}  // namespace
}  // namespace LiftTest
