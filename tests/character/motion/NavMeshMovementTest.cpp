// Bots and enemies walking the navmesh with their motor (NavMeshAgentMovement) on the navigation test
// course: destinations start the ability, the motor walks the path and ends on the destination without
// passing it, the agent follows the character, the rotation modes, jump links, death and revival.
#include <cmath>
#include <memory>

#include "character/MovementAbilities.h"
#include "character/NavMeshAgentMovement.h"
#include "character/MathUtility.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/OffMeshLink.h"
#include "tests/character/motion/MotionTestWorld.h"
#include "tests/engine/navigation/NavFixtures.h"

namespace MotionTest {
namespace {

using Controller::Character::Fall;
using Controller::Character::Jump;
using Controller::Character::MathUtility;
using Controller::Character::NavMeshAgentMovement;
using Controller::Character::SpeedChange;
using Mode = NavMeshAgentMovement::RotationOverrideMode;
using namespace Engine::NavFixtures;

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavMeshMovementTest : public MotionWorld {
 protected:
  NavMeshMovementTest() {
    CreateCourseColliders();
    Engine::Physics::SyncTransforms();
    nav = Engine::NavigationSystem::Install();
    nav->AddNavMesh(Engine::NavMeshData::Build(Course(), CourseParams(), "course"));
  }
  ~NavMeshMovementTest() override { Engine::NavMesh::ResetAreas(); }

  /// A bot as the template builds one: the navmesh movement first (the speed abilities scale its
  /// input), then jump, fall and a run.
  TestCharacter MakeBot(const Vector3& at, float yaw, Mode mode = Mode::NavMesh) {
    auto movement = std::make_unique<NavMeshAgentMovement>();
    movement->m_RotationOverride = mode;
    movement->m_StopType = Ability::AbilityStopType::Automatic;
    auto jump = std::make_unique<Jump>();
    jump->m_StopType = Ability::AbilityStopType::Automatic;
    jump->m_JumpForce = 9;
    auto fall = std::make_unique<Fall>();
    fall->m_StartType = Ability::AbilityStartType::Automatic;
    fall->m_StopType = Ability::AbilityStopType::Automatic;
    TestCharacter c = MakeCharacter(at, Abilities(std::move(movement), std::move(jump), std::move(fall)), yaw,
                                    [](SceneObject* object) {
                                      auto* agent = object->AddComponent<Engine::NavMeshAgent>();
                                      agent->m_Radius = 0.35f;
                                      agent->m_Height = 1.8f;
                                      agent->m_Speed = 1;
                                    });
    StepFixed(2);
    return c;
  }
  static Engine::NavMeshAgent* Agent(const TestCharacter& c) { return c.object->GetComponent<Engine::NavMeshAgent>(); }
  static float Heading(const TestCharacter& c) { return MathUtility::Heading(c.motor->Rotation()); }
  /// Fixed steps until `done` holds; false if it did not within `maxSteps`.
  bool StepFixedUntil(const std::function<bool()>& done, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
      if (done()) return true;
      StepFixed();
    }
    return done();
  }

  Engine::NavigationSystem* nav = nullptr;
};

TEST_F(NavMeshMovementTest, ADestinationStartsTheWalkWhichEndsOnItWithoutPassingIt) {
  TestCharacter bot = MakeBot(kWestOfWall, 0);
  auto* movement = bot.Get<NavMeshAgentMovement>();
  auto* agent = Agent(bot);
  ASSERT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->updatePosition()) << "the motor moves the body, not the agent";
  EXPECT_FALSE(agent->autoTraverseOffMeshLink());

  const Vector3 goal = kWestOfWall + Vector3(0, 0, 3.5f);
  ASSERT_TRUE(movement->SetDestination(goal));
  EXPECT_TRUE(movement->IsActive());
  float worstLag = 0, worstPass = 0;
  int steps = 0;
  while (movement->IsActive() && steps < 1500) {
    StepFixed();
    ++steps;
    worstLag = std::max(worstLag, Flat(agent->nextPosition(), bot.Position()));
    worstPass = std::max(worstPass, bot.Position().z - goal.z);
  }
  ASSERT_FALSE(movement->IsActive()) << "the walk ends by itself on arrival";
  EXPECT_LE(Flat(bot.Position(), goal), movement->ArrivedDistance() + 0.05f);
  EXPECT_LT(worstPass, 0.02f) << "the last step is clipped at the destination";
  EXPECT_LT(worstLag, 0.05f) << "the agent stands where the character stands";
  EXPECT_LT(std::fabs(Engine::Mathf::DeltaAngle(Heading(bot), 0.0f)), 2.0f) << "it faced the way it walked";
}

TEST_F(NavMeshMovementTest, DestinationsOffTheMeshOrForAnAgentOffTheMeshAreRefused) {
  TestCharacter bot = MakeBot(kWestOfWall, 0);
  auto* movement = bot.Get<NavMeshAgentMovement>();
  EXPECT_FALSE(movement->SetDestination(Vector3(4, 0, 60))) << "nowhere near the mesh";
  EXPECT_FALSE(movement->IsActive());

  // Following a path, a new destination is the agent's answer and the walk goes on without a restart.
  ASSERT_TRUE(movement->SetDestination(kWestOfWall + Vector3(0, 0, 4)));
  int starts = 0;
  Toolkit::EventHandler::Subscribe(bot.object, Toolkit::CharacterEvents::OnCharacterAbilityActive,
                                   Engine::Delegate<void(Ability*, bool)>::Lambda(nullptr, [&](Ability* a, bool on) {
                                     if (a == movement && on) ++starts;
                                   }));
  StepFixed(5);
  EXPECT_TRUE(movement->SetDestination(kWestOfWall + Vector3(1, 0, 4)));
  EXPECT_FALSE(movement->SetDestination(Vector3(4, 0, 60)));
  EXPECT_TRUE(movement->IsActive());
  EXPECT_EQ(starts, 0);

  Engine::LogCapture log;  // the stranded agent's warning
  TestCharacter stranded = MakeBot(Vector3(40, 0, 40), 0);
  EXPECT_FALSE(Agent(stranded)->isOnNavMesh());
  EXPECT_FALSE(stranded.Get<NavMeshAgentMovement>()->CanStartAbility());
  EXPECT_FALSE(stranded.Get<NavMeshAgentMovement>()->SetDestination(kWestOfWall));
  EXPECT_FALSE(stranded.Get<NavMeshAgentMovement>()->IsActive());
}

struct RotationCase {
  const char* name;
  Mode mode;
  bool turns;
};

class NavMeshMovementRotation : public NavMeshMovementTest, public testing::WithParamInterface<RotationCase> {};

TEST_P(NavMeshMovementRotation, OnlyTheNavMeshModeTurnsTheCharacterTowardThePath) {
  // Facing +z, the destination 3 m to the east (+x).
  TestCharacter bot = MakeBot(kWestOfWall, 0, GetParam().mode);
  auto* movement = bot.Get<NavMeshAgentMovement>();
  ASSERT_TRUE(movement->SetDestination(kWestOfWall + Vector3(3, 0, 0)));
  StepSeconds(2.0f);
  EXPECT_GT(bot.Position().x - kWestOfWall.x, 1.0f) << "it went east either way";
  const float heading = Heading(bot);
  if (GetParam().turns) EXPECT_NEAR(Engine::Mathf::DeltaAngle(heading, 90.0f), 0.0f, 10.0f) << "turned east";
  else EXPECT_NEAR(Engine::Mathf::DeltaAngle(heading, 0.0f), 0.0f, 0.5f) << "strafed without turning";
}

INSTANTIATE_TEST_SUITE_P(Modes, NavMeshMovementRotation,
                         testing::Values(RotationCase{"NavMesh", Mode::NavMesh, true},
                                         RotationCase{"Character", Mode::Character, false},
                                         RotationCase{"NoOverride", Mode::NoOverride, false}),
                         [](const testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

TEST_F(NavMeshMovementTest, AJumpLinkIsJumpedOnceAndLandingCompletesItKeepingTheDestination) {
  TestCharacter bot = MakeBot(kBeforeGap, 0);
  auto* movement = bot.Get<NavMeshAgentMovement>();
  auto* agent = Agent(bot);
  auto* jump = bot.Get<Jump>();
  int jumps = 0;
  Toolkit::EventHandler::Subscribe(bot.object, Toolkit::CharacterEvents::OnCharacterAbilityActive,
                                   Engine::Delegate<void(Ability*, bool)>::Lambda(nullptr, [&](Ability* a, bool on) {
                                     if (a == jump && on) ++jumps;
                                   }));
  ASSERT_TRUE(movement->SetDestination(kAcrossGap));
  ASSERT_TRUE(StepFixedUntil([&] { return agent->isOnOffMeshLink(); }, 1500)) << "it walks up to the jump";
  EXPECT_TRUE(bot.motor->IsGrounded()) << "and waits on the near side";
  EXPECT_EQ(agent->currentOffMeshLinkData().kind, Engine::OffMeshLinkKind::JumpAcross);
  StepFixed(1);
  EXPECT_TRUE(jump->IsActive()) << "the jump link is crossed by the Jump ability" ;
  EXPECT_EQ(jumps, 1);
  StepFixed(10);
  EXPECT_EQ(jumps, 1) << "no second jump while one is under way";
  const Vector3 heading = bot.motor->Rotation() * Vector3(movement->InputVector().x, 0, movement->InputVector().y);
  EXPECT_GT(heading.z, 0.9f) << "in the air it heads for the link's end";

  // It lands on the far side (carried there, as a longer jump would).
  const Vector3 destination = agent->destination();
  bot.motor->Teleport(kJumpEnd + Vector3(0, 0.3f, 0));
  bot.object->transform()->SetPosition(kJumpEnd + Vector3(0, 0.3f, 0));
  ASSERT_TRUE(StepFixedUntil([&] { return !agent->isOnOffMeshLink() && bot.motor->IsGrounded(); }, 200));
  // Landed at the far edge, a little off the (eroded) mesh: the agent stands on the mesh next to it.
  EXPECT_LT(Flat(agent->nextPosition(), bot.Position()), 0.4f) << "the agent is where it landed";
  EXPECT_LT(Flat(agent->destination(), destination), 0.05f) << "and keeps its destination";
  ASSERT_TRUE(StepFixedUntil([&] { return !movement->IsActive(); }, 1500));
  EXPECT_LE(Flat(bot.Position(), kAcrossGap), movement->ArrivedDistance() + 0.05f);
}

TEST_F(NavMeshMovementTest, DeathSwitchesTheAgentOffAndRevivalBringsItBackWhereTheCharacterIs) {
  TestCharacter bot = MakeBot(kWestOfWall, 0);
  auto* agent = Agent(bot);
  Toolkit::EventHandler::Execute<Vector3, Vector3, SceneObject*>(bot.object, Toolkit::CharacterEvents::OnCharacterDeath,
                                                                 Vector3(0), Vector3(0), nullptr);
  EXPECT_FALSE(agent->enabled());
  EXPECT_TRUE(bot.Get<NavMeshAgentMovement>()->CanStopAbility());
  const Vector3 elsewhere = kWestOfWall + Vector3(0, 0, 3);
  bot.motor->Teleport(elsewhere);
  bot.object->transform()->SetPosition(elsewhere);
  Toolkit::EventHandler::Execute(bot.object, Toolkit::CharacterEvents::OnCharacterRevive);
  EXPECT_TRUE(agent->enabled());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_LT(Flat(agent->nextPosition(), elsewhere), 0.05f);
  EXPECT_TRUE(bot.Get<NavMeshAgentMovement>()->SetDestination(kEastOfWall));
}

}  // namespace
}  // namespace MotionTest
