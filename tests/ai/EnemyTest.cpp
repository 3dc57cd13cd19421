// The enemy on the real Office floor: it patrols the map's waypoints in route order, sees a character
// in the open and chases it, gives up after its chase time or near the elevator, and its hit hurts and
// pushes the player.
#include <cmath>
#include <set>
#include <vector>

#include "ai/NpcEnemyAgent.h"
#include "character/BaseCharacter.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterLocomotionHandler.h"
#include "character/Health.h"
#include "character/MovementAbilities.h"
#include "character/NavMeshAgentMovement.h"
#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "character/PushableCharacter.h"
#include "character/Ragdoll.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "lift/EnemyHitTrigger.h"
#include "lift/LiftMap.h"
#include "lift/LiftMode.h"
#include "lift/LiftObject.h"
#include "lift/Waypoint.h"
#include "tests/lift/LiftTestWorld.h"
#include "toolkit/EventHandler.h"

namespace LiftTest {
namespace {

using Controller::AI::NpcEnemyAgent;
using Controller::AI::Waypoint;
using Controller::Character::BaseCharacter;
using Controller::Character::NavMeshAgentMovement;
using Engine::Vector3;

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class EnemyTest : public LiftFixture {
 protected:
  void SetUp() override {
    Engine::NavigationSystem::Install();  // the elevator-mode tests run without it; enemies walk here
    BootGame({"Maps/Office"});
    ASSERT_TRUE(StartFloor());
    ASSERT_EQ(Mode()->Enemies().size(), 2u);
    enemy = Mode()->Enemies()[0].Get();
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(enemy->Character(), nullptr);
    ASSERT_EQ(enemy->Waypoints().size(), Map()->EnemyWaypoints().size()) << "the mode hands over the map's route";
  }

  /// Only the player and this enemy take part: the bots and the other enemy leave the floor.
  void AloneWithThePlayer() {
    for (const auto& ref : Driver()->CurrentMatch()->Characters())
      if (BaseCharacter* character = ref.Get(); character && character != Player()) character->gameObject()->SetActive(false);
    Mode()->Enemies()[1]->gameObject()->SetActive(false);
  }

  /// Puts a character at `at` facing `yaw` degrees.
  static void Place(BaseCharacter* character, const Vector3& at, float yaw) {
    character->CharacterLocomotion()->Teleport(at);
    character->transform()->SetPosition(at);
    character->CharacterLocomotionHandler()->Rotate(yaw);
  }

  /// Puts the enemy at `at` facing `yaw`, with a route of one waypoint at `post`.
  void PlaceEnemy(const Vector3& at, float yaw, const Vector3& post) {
    BaseCharacter* character = enemy->Character();
    if (auto* movement = character->CharacterAbilities()->GetAbility<NavMeshAgentMovement>())
      character->CharacterAbilities()->TryStopAbility(movement, true);
    Place(character, at, yaw);
    character->GetComponent<Engine::NavMeshAgent>()->Warp(at);
    Engine::SceneObject* marker = Engine::SceneObject::Create("Post");
    marker->transform()->SetPosition(post);
    enemy->SetWaypoints({marker->AddComponent<Waypoint>()});
  }

  NpcEnemyAgent* enemy = nullptr;
};

TEST_F(EnemyTest, PatrolsTheRouteInOrderAtARunPausingAtEachWaypoint) {
  // Nobody in the way (the bots walk the same rows and can hold the enemy off a waypoint) and nobody
  // to chase: searches wait for ever.
  AloneWithThePlayer();
  enemy->m_TargetFindRate = 1e6f;
  enemy->SetTarget(nullptr);
  const int count = static_cast<int>(enemy->Waypoints().size());
  auto* speed = enemy->Character()->CharacterAbilities()->GetAbility<Controller::Character::SpeedChange>();
  ASSERT_NE(speed, nullptr);

  std::vector<int> visits;   // waypoints reached, in order
  std::vector<float> stays;  // seconds from reaching a waypoint to setting off for the next
  float arrivedAt = -1;
  bool ran = true;
  ASSERT_TRUE(StepUntil(
      [&] {
        const int index = enemy->WaypointIndex();
        const Vector3 point = enemy->Waypoints()[static_cast<size_t>(index)]->transform()->position();
        if (arrivedAt >= 0 && index != visits.back()) {
          stays.push_back(Engine::Time::time() - arrivedAt);
          arrivedAt = -1;
        }
        if (arrivedAt < 0 && enemy->HasArrived() && Flat(point, enemy->transform()->position()) < 1.3f &&
            (visits.empty() || visits.back() != index)) {
          visits.push_back(index);
          arrivedAt = Engine::Time::time();
        }
        if (!visits.empty()) ran = ran && speed->IsActive();
        return visits.size() >= 4;
      },
      120));
  for (size_t i = 1; i < visits.size(); ++i) EXPECT_EQ(visits[i], (visits[i - 1] + 1) % count) << "route order";
  ASSERT_GE(stays.size(), 3u);
  // The first waypoint of the floor is left at once; every later one after the pause.
  for (size_t i = 1; i < stays.size(); ++i)
    EXPECT_NEAR(stays[i], enemy->m_WaypointPauseDuration, 0.05f) << "it stands at each waypoint";
  EXPECT_TRUE(ran) << "it always runs";
}

TEST_F(EnemyTest, SeesACharacterInTheOpenAndGivesUpTheChaseAfterItsTimeThenMayPickItAgain) {
  AloneWithThePlayer();
  // 16.5 m apart along a clear row south of the desks; the player walks away (east) once seen.
  PlaceEnemy(Vector3(-17, 0, -14.5f), 90, Vector3(-4, 0, -14.5f));
  Place(Player(), Vector3(-0.5f, 0, -14.5f), 90);
  enemy->SetTarget(nullptr);  // the next search comes a second from now
  const int health = Player()->Health()->CurrentHealth();

  ASSERT_TRUE(StepUntil([&] { return enemy->Target() == Player(); }, 2.5f)) << "the enemy sees the player";
  const float start = Engine::Time::time();
  const Vector3 enemyStart = enemy->transform()->position();
  const Vector3 playerStart = Player()->transform()->position();
  ASSERT_TRUE(StepUntil(
      [&] {
        Place(Player(), playerStart + Vector3(Engine::Time::time() - start, 0, 0), 90);  // away at 1 m/s
        return enemy->Target() == nullptr;
      },
      10));
  EXPECT_NEAR(Engine::Time::time() - start, enemy->m_TargetFollowTime, 0.05f) << "the chase ends when its time is up";
  EXPECT_EQ(enemy->LastTarget(), Player());
  EXPECT_EQ(enemy->HitCount(), 0);
  EXPECT_EQ(Player()->Health()->CurrentHealth(), health);
  EXPECT_GT(enemy->transform()->position().x - enemyStart.x, Player()->transform()->position().x - playerStart.x)
      << "it ran after the player, faster than the player walked away";

  const float end = Engine::Time::time();
  ASSERT_TRUE(StepUntil([&] { return enemy->Target() == Player(); }, 6)) << "the same character is chased again later";
  EXPECT_GE(Engine::Time::time() - end, 3.0f) << "but not within three seconds";
}

struct ElevatorCase {
  float distanceFromLift;  // of the enemy, when it is sent
  bool chases;
};

class EnemyNearTheElevator : public EnemyTest, public testing::WithParamInterface<ElevatorCase> {};

TEST_P(EnemyNearTheElevator, NoChaseGoesOnWithinSixMetresOfIt) {
  AloneWithThePlayer();
  const Vector3 lift = Lift()->transform()->position();
  const Vector3 at = lift - Vector3(0, 0, GetParam().distanceFromLift);
  PlaceEnemy(at, 0, at);
  Place(Player(), at - Vector3(0, 0, 5), 0);
  Mode()->OnCharacterFailMiniGame(Player());  // the nearest enemy goes after the one who failed
  ASSERT_EQ(enemy->Target(), Player());
  Step(3);
  EXPECT_EQ(enemy->Target() == Player(), GetParam().chases);
  EXPECT_EQ(enemy->HitCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Office, EnemyNearTheElevator,
                         testing::Values(ElevatorCase{5.25f, false}, ElevatorCase{10.25f, true}));

TEST_F(EnemyTest, CatchesUpPlaysItsHitAndItsHitVolumeHurtsAndPushesThePlayer) {
  AloneWithThePlayer();
  PlaceEnemy(Vector3(-17, 0, -14.5f), 90, Vector3(-17, 0, -14.5f));
  Place(Player(), Vector3(-12, 0, -14.5f), 270);
  std::vector<BaseCharacter*> pushers;
  std::vector<Vector3> forces;
  Toolkit::EventHandler::Subscribe(Player()->gameObject(), Toolkit::CharacterEvents::OnCharacterPush,
                                   Engine::Delegate<void(BaseCharacter*, Vector3)>::Lambda(
                                       nullptr, [&](BaseCharacter* from, Vector3 force) {
                                         pushers.push_back(from);
                                         forces.push_back(force);
                                       }));
  enemy->SetTarget(nullptr);
  const int health = Player()->Health()->CurrentHealth();

  ASSERT_TRUE(StepUntil([&] { return enemy->Target() == Player(); }, 2.5f)) << "the enemy sees the player";
  ASSERT_TRUE(StepUntil([&] { return enemy->IsHitting(); }, 6)) << "it catches up and hits";
  EXPECT_EQ(enemy->HitCount(), 1);
  EXPECT_EQ(enemy->BotHitCount(), 0);
  EXPECT_EQ(enemy->Target(), nullptr);
  EXPECT_LE(Flat(enemy->transform()->position(), Player()->transform()->position()), 1.3f);
  ASSERT_TRUE(StepUntil([&] { return !pushers.empty(); }, 1.5f)) << "its hit volume reaches the player";
  EXPECT_EQ(Player()->Health()->CurrentHealth(), health - 1);
  EXPECT_EQ(pushers[0], enemy->Character());
  auto* trigger = enemy->GetComponentInChildren<Framework::Lift::EnemyHitTrigger>();
  ASSERT_NE(trigger, nullptr);
  const Vector3 expected = trigger->m_Force * 100.0f * (Engine::Vec3::up + trigger->transform()->forward());
  EXPECT_NEAR(Engine::Magnitude(forces[0] - expected), 0.0f, 1.0f);
  EXPECT_GT(forces[0].x, 500.0f) << "away from the enemy, toward the player";

  // The push knocks the player down as a ragdoll, and it gets up again where it lies.
  auto* abilities = Player()->CharacterAbilities();
  auto* ragdoll = abilities->GetAbility<Controller::Character::Ragdoll>();
  auto* pushable = abilities->GetAbility<Controller::Character::PushableCharacter>();
  ASSERT_NE(ragdoll, nullptr);
  ASSERT_NE(pushable, nullptr);
  EXPECT_TRUE(ragdoll->IsActive()) << "knocked down";

  // The hit plays for a second and a half; meanwhile nothing else happens.
  StepSeconds(1.0f);
  EXPECT_TRUE(enemy->IsHitting());
  StepSeconds(0.6f);
  EXPECT_FALSE(enemy->IsHitting());
  EXPECT_EQ(pushers.size(), 1u) << "the hit volume rests for its hit time";
  ASSERT_TRUE(StepUntil([&] { return pushable->IsActive(); }, 4)) << "it gets up";
  EXPECT_FALSE(ragdoll->IsActive());
  ASSERT_TRUE(StepUntil([&] { return !pushable->IsActive(); }, 4)) << "and stands again";
}

}  // namespace
}  // namespace LiftTest
