// NavMeshAgent on the test course, stepped through the real frame loop: arrival, stopping, the
// position flags, link crossing by itself and by the game, per-agent link closing, warps, scenes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "tests/engine/navigation/NavFixtures.h"
#include "tests/support/EngineTestWorld.h"

namespace Engine {
namespace {

using namespace NavFixtures;

// Walks agents over the test course frame by frame and checks where they end up and what they
// report on the way. A typical test makes an agent, sets a destination and steps the world until
// the agent's remaining distance says it has arrived. The fixture builds its mesh from plain
// triangles and link records, while the scene test at the end gets one from colliders and link
// components. The mesh is in place before agents are made, so one placed on it is on the mesh
// before any frame has run.
class NavAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Nav = NavigationSystem::Install();
    m_Mesh = m_Nav->AddNavMesh(NavMeshData::Build(Course(), CourseParams(), "course"));
    ASSERT_NE(m_Mesh, nullptr);
  }
  // The area table is reached through static functions and does not belong to the fixture's world,
  // so it is put back for the next test.
  void TearDown() override { NavMesh::ResetAreas(); }

  // The position is set before the component is added, because the agent looks for the mesh where
  // its object stands at that moment.
  NavMeshAgent* MakeAgent(const Vector3& at, const std::string& name = "Agent") {
    SceneObject* o = m_World.CreateObject(name);
    o->transform()->SetPosition(at);
    return o->AddComponent<NavMeshAgent>();
  }
  /// Steps frames until `done` holds (true) or `maxFrames` pass (false).
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames; ++i) {
      // Checked before stepping, so a condition that already holds costs no frame. Predicates that
      // gather data thus see the starting state too.
      if (done()) return true;
      m_World.Step();
    }
    // The last step of the loop has not been checked yet. The default 1200 frames are 20 s at 1/60
    // s each.
    return done();
  }
  // Only meaningful once a destination is set: an agent without one reports a remaining distance
  // of 0 and would pass as arrived.
  static bool Arrived(const NavMeshAgent* a, float tolerance = 0.1f) {
    return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance() + tolerance;
  }

  // As a member, the world exists before SetUp installs the navigation system and is destroyed
  // only after TearDown. The fixture never deletes what the two pointers below point to.
  Testing::EngineTestWorld m_World;
  NavigationSystem* m_Nav = nullptr;
  NavMeshData* m_Mesh = nullptr;
};

TEST_F(NavAgentTest, WalksRoundTheWallAndReportsArrivalThroughRemainingDistance) {
  NavMeshAgent* agent = MakeAgent(kWestOfWall);
  ASSERT_TRUE(agent->isOnNavMesh());
  EXPECT_EQ(agent->remainingDistance(), 0.0f) << "no destination yet";
  EXPECT_FALSE(agent->hasPath());

  ASSERT_TRUE(agent->SetDestination(kEastOfWall));
  // SetDestination only files the request; the path is there after the next frame.
  EXPECT_TRUE(agent->pathPending());
  EXPECT_EQ(agent->remainingDistance(), Mathf::Infinity) << "unknown while pending";
  m_World.Step();
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  const float start = agent->remainingDistance();
  NavMeshPath direct;
  ASSERT_TRUE(m_Mesh->CalculatePath(kWestOfWall, kEastOfWall, NavMesh::AllAreas, direct));
  // The distance runs along the path, not straight to the goal. The straight line is 8 m, but
  // round the wall's end at z 7 it is about 6.4 + 0.4 + 6.2 = 13 m, a little more with the agent's
  // clearance.
  EXPECT_NEAR(start, direct.Length(), 0.5f);
  EXPECT_LT(glm::distance(agent->destination(), kEastOfWall), kHeightTolerance);

  float maxZ = 0, last = start;
  bool decreasing = true;
  ASSERT_TRUE(StepUntil([&] {
    maxZ = std::max(maxZ, agent->transform()->position().z);
    const float r = agent->remainingDistance();
    // The flag stays false once cleared, so a single rise of more than 5 cm between two frames
    // fails the test.
    decreasing = decreasing && r <= last + 0.05f;
    last = r;
    return Arrived(agent, 0.05f);
  }));
  EXPECT_TRUE(decreasing);
  EXPECT_GT(maxZ, kWallEndZ) << "went round the wall's end";
  EXPECT_LT(glm::distance(agent->transform()->position(), kEastOfWall), 0.1f);
  EXPECT_EQ(agent->transform()->position(), agent->nextPosition());
  m_World.Step(60);
  EXPECT_LT(glm::length(agent->velocity()), 0.05f);
  // The path outlives arrival, so game code must judge arrival by the remaining distance and not
  // by hasPath.
  EXPECT_TRUE(agent->hasPath());
}

// Static destruction takes the navigation system down while its agents and the scene events it
// listens to still exist (a sanitizer build reports a use of freed memory otherwise).
TEST_F(NavAgentTest, AProcessThatEndsWithoutShutdownTearsDownCleanly) {
  NavMeshAgent* agent = MakeAgent({0, 0, 0});
  agent->SetDestination({4, 0, 0});
  for (int i = 0; i < 5; ++i) m_World.Step();
  EXPECT_EXIT(std::exit(0), ::testing::ExitedWithCode(0), "");
}

TEST_F(NavAgentTest, MovesAtItsSpeedAndFacesWhereItGoes) {
  NavMeshAgent* agent = MakeAgent({2, 0, 5});
  agent->SetSpeed(2.0f);
  // At 100 m/s² the agent reaches 2 m/s in about 0.02 s. The 30 frames below then cover about 1 m
  // of the 4 m way, so it is measured at full speed and not while braking.
  agent->SetAcceleration(100.0f);
  agent->SetAngularSpeed(720.0f);
  ASSERT_TRUE(agent->SetDestination({2, 0, 1}));  // straight down -z
  m_World.Step(30);
  EXPECT_NEAR(glm::length(agent->velocity()), 2.0f, 0.1f);
  EXPECT_NEAR(agent->desiredVelocity().z, -2.0f, 0.1f);
  EXPECT_GT(glm::dot(agent->transform()->forward(), Vec3::back), 0.99f);

  // With updateUpAxis off it turns about its own (tilted) up axis and keeps the tilt.
  agent->SetUpdateUpAxis(false);
  agent->transform()->SetRotation(Euler(0, 0, 20));
  const Vector3 tiltedUp = agent->transform()->up();
  ASSERT_TRUE(agent->SetDestination({6, 0, 1}));
  m_World.Step(40);
  EXPECT_GT(glm::dot(agent->transform()->up(), tiltedUp), 0.999f);
  // Takes the part along the tilted up axis out of the velocity. The forward direction is at right
  // angles to up, so it can only match what is left. The agent is still walking here, so the
  // vector to normalize is not zero.
  const Vector3 v = agent->velocity() - tiltedUp * glm::dot(agent->velocity(), tiltedUp);
  EXPECT_GT(glm::dot(agent->transform()->forward(), glm::normalize(v)), 0.99f);
}

TEST_F(NavAgentTest, StoppingDistanceStopsShortOfTheDestination) {
  NavMeshAgent* agent = MakeAgent({2, 0, 5});
  agent->SetStoppingDistance(2.0f);
  ASSERT_TRUE(agent->SetDestination({12, 0, 9}));
  // With no tolerance this holds once the remaining distance is 2 m or less; the frames after it
  // let the agent brake to rest.
  ASSERT_TRUE(StepUntil([&] { return Arrived(agent, 0.0f); }));
  m_World.Step(90);
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);
  const float left = glm::distance(agent->transform()->position(), Vector3(12, 0, 9));
  // The lower bound leaves room for coasting past the 2 m mark while braking.
  EXPECT_GT(left, 1.0f);
  EXPECT_LT(left, 2.05f);
  EXPECT_LE(agent->remainingDistance(), 2.05f);
}

TEST_F(NavAgentTest, DestinationOffTheMeshOrAgentOffTheMeshIsRefused) {
  NavMeshAgent* agent = MakeAgent(kWestOfWall);
  // Refused in the call itself: no frame is needed to learn that there will be no path.
  EXPECT_FALSE(agent->SetDestination({100, 0, 100}));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());

  LogCapture log;
  NavMeshAgent* stray = MakeAgent({100, 0, 100}, "Stray");
  EXPECT_FALSE(stray->isOnNavMesh());
  m_World.Step();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Stray' at (100.00, 0.00, 100.00) is not close enough"));
  EXPECT_FALSE(stray->SetDestination(kEastOfWall));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Stray': SetDestination needs an active agent"));
  // Off the mesh the distance is infinite, not 0 as for an agent on the mesh without a
  // destination, so Arrived cannot mistake a stray for one that got there.
  EXPECT_EQ(stray->remainingDistance(), Mathf::Infinity);
  // Carried onto the mesh by game code, it joins the crowd there.
  stray->transform()->SetPosition(kEastOfWall);
  m_World.Step();
  EXPECT_TRUE(stray->isOnNavMesh());
}

TEST_F(NavAgentTest, UnreachableDestinationGivesAPartialPathToTheClosestPoint) {
  NavMeshAgent* agent = MakeAgent(kBeforeGap);
  // The mask holds only the walkable bit. The course's links have area 2, so this agent may not
  // use the jump and floor C is out of its reach.
  agent->SetAreaMask(1 << NavMesh::kWalkable);
  // An unreachable point on the mesh is still accepted; only the path status tells that the goal
  // cannot be reached.
  ASSERT_TRUE(agent->SetDestination(kAcrossGap));
  ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_LT(agent->transform()->position().z, kGapNearZ);
  // The agent must end within 1.5 m of the gap's near edge, that is between z 8.5 and z 10, and
  // not give up somewhere on the way.
  EXPECT_GT(agent->transform()->position().z, kGapNearZ - 1.5f);
}

TEST_F(NavAgentTest, WithUpdatePositionOffTheObjectStaysAndNextPositionMoves) {
  NavMeshAgent* agent = MakeAgent(kWestOfWall);
  agent->SetUpdatePosition(false);
  agent->SetUpdateRotation(false);
  const Quaternion rotation = agent->transform()->rotation();
  ASSERT_TRUE(agent->SetDestination({2, 0, 9}));
  m_World.Step(60);
  EXPECT_LT(glm::distance(agent->transform()->position(), kWestOfWall), 1e-5f);
  EXPECT_EQ(agent->transform()->rotation(), rotation);
  // With position updates off, nextPosition is the only place where the agent's walk shows.
  const Vector3 simulated = agent->nextPosition();
  EXPECT_GT(glm::distance(simulated, kWestOfWall), 1.0f);

  // Game code drives the simulated position (root motion, say): it follows, clamped to the mesh.
  agent->SetNextPosition(simulated + Vector3(0.5f, 0, 0));
  // The new position can be read at once, without a frame in between.
  EXPECT_LT(glm::distance(agent->nextPosition(), simulated + Vector3(0.5f, 0, 0)), 0.01f);
  agent->SetNextPosition({8.2f, 0, 3});  // inside the wall: stops at its face
  // The wall's face is at x 8 and the mesh ends short of it, to leave room for the agent's body.
  EXPECT_LT(agent->nextPosition().x, 7.8f);
  EXPECT_LT(glm::distance(agent->transform()->position(), kWestOfWall), 1e-5f);
  ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }));
  EXPECT_LT(glm::distance(agent->transform()->position(), kWestOfWall), 1e-5f);
  EXPECT_LT(glm::distance(agent->nextPosition(), Vector3(2, 0, 9)), 0.15f);

  // Turned back on, the object follows again.
  agent->SetUpdatePosition(true);
  m_World.Step();
  EXPECT_EQ(agent->transform()->position(), agent->nextPosition());
}

TEST_F(NavAgentTest, MovingTheObjectMovesTheAgent) {
  NavMeshAgent* agent = MakeAgent(kWestOfWall);
  m_World.Step();
  agent->transform()->SetPosition({5, 0, 5});
  m_World.Step();
  // The agent takes over the object's new place at the next frame and does not pull the object
  // back to its own.
  EXPECT_LT(glm::distance(agent->nextPosition(), Vector3(5, 0, 5)), 0.01f);
  // Far away, across the gap: a teleport.
  agent->transform()->SetPosition(kAcrossGap);
  m_World.Step();
  EXPECT_LT(glm::distance(agent->nextPosition(), kAcrossGap), 0.01f);
}

TEST_F(NavAgentTest, CrossesLinksByItselfAndReportsThemMeanwhile) {
  struct Case {
    const char* name;
    Vector3 from, to;
    OffMeshLinkKind kind;
    std::function<bool(const Vector3&)> movedOverTheLink;
  };
  // Each predicate describes a place where nothing can stand: between the floors for the jump, and
  // for the drop south of the ledge's edge at z 6, between the ground at 0 and the top at 2 m.
  // Being seen there proves that the object was carried over and did not skip to the far end.
  const Case cases[] = {
      {"jump across the gap", kBeforeGap, kAcrossGap, OffMeshLinkKind::JumpAcross,
       [](const Vector3& p) { return p.z > kGapNearZ && p.z < kGapFarZ; }},
      {"drop from the ledge", kOnLedge, kBelowLedge, OffMeshLinkKind::DropDown,
       [](const Vector3& p) { return p.z < 6.0f && p.y > 0.5f && p.y < 1.5f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshAgent* agent = MakeAgent(c.from);
    ASSERT_TRUE(agent->SetDestination(c.to));
    OffMeshLinkData seen;
    bool overTheLink = false;
    ASSERT_TRUE(StepUntil([&] {
      // The link data is valid only while the agent is on the link, so it has to be copied during
      // the walk; after arrival it is gone.
      if (agent->isOnOffMeshLink()) {
        seen = agent->currentOffMeshLinkData();
        overTheLink = overTheLink || c.movedOverTheLink(agent->transform()->position());
      }
      return Arrived(agent);
    }));
    ASSERT_TRUE(seen.valid);
    EXPECT_EQ(seen.kind, c.kind);
    EXPECT_EQ(seen.area, NavMesh::GetAreaFromName("Jump"));
    // The start is the end on the side the agent came from.
    EXPECT_LT(glm::distance(seen.startPos, c.from), glm::distance(seen.endPos, c.from));
    EXPECT_TRUE(overTheLink) << "the object was carried along the link";
    EXPECT_FALSE(agent->isOnOffMeshLink());
    EXPECT_FALSE(agent->currentOffMeshLinkData().valid);
    EXPECT_LT(glm::distance(agent->transform()->position(), c.to), 0.15f + kHeightTolerance);
    // Removed at once, so that the next case's agent has the course to itself.
    DestroyImmediate(agent->gameObject());
  }
}

TEST_F(NavAgentTest, WithoutAutoTraverseItWaitsAtTheLinkUntilTheGameCompletesIt) {
  NavMeshAgent* agent = MakeAgent(kBeforeGap);
  agent->SetAutoTraverseOffMeshLink(false);
  ASSERT_TRUE(agent->SetDestination(kAcrossGap));
  ASSERT_TRUE(StepUntil([&] { return agent->isOnOffMeshLink(); }));
  const OffMeshLinkData link = agent->currentOffMeshLinkData();
  ASSERT_TRUE(link.valid);
  EXPECT_EQ(link.kind, OffMeshLinkKind::JumpAcross);
  EXPECT_LT(glm::distance(agent->nextPosition(), link.startPos), 0.06f) << "stands at the link start";
  EXPECT_TRUE(agent->hasPath());
  // While the agent waits, the link's own length still counts: about 3.3 m across the gap plus 3.1
  // m from its far end to the goal, 6.4 m in all.
  EXPECT_NEAR(agent->remainingDistance(), glm::distance(link.startPos, link.endPos) +
                                              glm::distance(link.endPos, kAcrossGap),
              0.3f);

  // It waits however long the game takes, and leaves the object to the game's jump.
  const Vector3 midJump = (link.startPos + link.endPos) * 0.5f + Vector3(0, 1, 0);
  for (int i = 0; i < 120; ++i) {
    // Elsewhere a moved object drags its agent along. On a link that the game is crossing it must
    // not, or the agent would leave the link start in mid-jump.
    agent->transform()->SetPosition(midJump);
    m_World.Step();
    ASSERT_TRUE(agent->isOnOffMeshLink());
  }
  EXPECT_EQ(agent->transform()->position(), midJump);
  EXPECT_LT(glm::distance(agent->nextPosition(), link.startPos), 0.06f);

  agent->CompleteOffMeshLink();
  EXPECT_FALSE(agent->isOnOffMeshLink());
  // Completing moves the object to the link's far end within the call, before any frame runs.
  EXPECT_LT(glm::distance(agent->transform()->position(), link.endPos), 0.2f);
  ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }));
  EXPECT_LT(glm::distance(agent->transform()->position(), kAcrossGap), 0.15f);
}

TEST_F(NavAgentTest, AStoppedAgentHoldsAndResumes) {
  NavMeshAgent* agent = MakeAgent(kWestOfWall);
  ASSERT_TRUE(agent->SetDestination(kEastOfWall));
  m_World.Step(40);
  agent->SetIsStopped(true);
  m_World.Step(60);
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);
  const Vector3 held = agent->transform()->position();
  m_World.Step(30);
  EXPECT_LT(glm::distance(agent->transform()->position(), held), 0.001f);
  // Stopping keeps the path and the distance left, unlike ResetPath, so the agent can go on
  // without a new destination.
  EXPECT_TRUE(agent->hasPath());
  EXPECT_GT(agent->remainingDistance(), 5.0f);
  agent->SetIsStopped(false);
  ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }));
  EXPECT_LT(glm::distance(agent->transform()->position(), kEastOfWall), 0.15f);
}

TEST_F(NavAgentTest, ClosingTheCurrentLinkForOneAgentLeavesItOpenForOthers) {
  NavMeshAgent* a = MakeAgent(kBeforeGap, "A");
  // B starts 3 m to the side of A so that the two do not stand in each other's way.
  NavMeshAgent* b = MakeAgent(kBeforeGap + Vector3(3, 0, 0), "B");
  a->SetAutoTraverseOffMeshLink(false);
  ASSERT_TRUE(a->SetDestination(kAcrossGap));
  ASSERT_TRUE(StepUntil([&] { return a->isOnOffMeshLink(); }));
  // Closing the link also takes A off it at once. A keeps its destination and gets a new path,
  // which now ends on the near side.
  a->ActivateCurrentOffMeshLink(false);
  EXPECT_FALSE(a->isOnOffMeshLink());
  ASSERT_TRUE(StepUntil([&] { return Arrived(a); }));
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_LT(a->transform()->position().z, kGapNearZ);

  // B asks while the link is still closed for A, which shows that the closing belongs to the agent
  // and not to the mesh.
  ASSERT_TRUE(b->SetDestination(kAcrossGap + Vector3(1, 0, 0)));
  ASSERT_TRUE(StepUntil([&] { return Arrived(b); }));
  EXPECT_EQ(b->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_GT(b->transform()->position().z, kGapFarZ);

  // Reopened, A goes across too (and waits at the link again).
  a->ActivateCurrentOffMeshLink(true);
  // A stands on no link now, so the call refers back to the one it closed. No new SetDestination
  // is needed: the old goal still holds and is planned for again.
  ASSERT_TRUE(StepUntil([&] { return a->isOnOffMeshLink(); }));
  a->CompleteOffMeshLink();
  ASSERT_TRUE(StepUntil([&] { return Arrived(a); }));
  EXPECT_GT(a->transform()->position().z, kGapFarZ);
}

TEST_F(NavAgentTest, WarpAndResetPath) {
  NavMeshAgent* agent = MakeAgent(kWestOfWall);
  ASSERT_TRUE(agent->SetDestination(kEastOfWall));
  m_World.Step(10);
  // The target is half a metre above the step; Warp puts the agent on the surface below it and
  // drops the path.
  ASSERT_TRUE(agent->Warp(kOnStep + Vector3(0, 0.5f, 0)));
  EXPECT_LT(glm::distance(agent->transform()->position(), kOnStep), kHeightTolerance);
  EXPECT_FALSE(agent->hasPath());
  m_World.Step(10);
  EXPECT_LT(glm::distance(agent->transform()->position(), kOnStep), kHeightTolerance);
  // A refused warp leaves the agent where it was.
  EXPECT_FALSE(agent->Warp({100, 0, 100}));
  EXPECT_LT(glm::distance(agent->transform()->position(), kOnStep), kHeightTolerance);

  ASSERT_TRUE(agent->SetDestination(kWestOfWall));
  m_World.Step(20);
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  // Back to the state of an agent that never had a destination: 0, not infinity.
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  m_World.Step(60);
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);
}

TEST_F(NavAgentTest, DisabledAgentLeavesTheCrowdAndRejoinsWhenEnabled) {
  NavMeshAgent* agent = MakeAgent(kWestOfWall);
  EXPECT_EQ(m_Nav->agentCount(), 1);
  agent->SetEnabled(false);
  EXPECT_EQ(m_Nav->agentCount(), 0);
  EXPECT_FALSE(agent->isOnNavMesh());
  // Moved while out of the crowd: on enabling, the agent must join where the object stands now and
  // not where it left.
  agent->transform()->SetPosition({5, 0, 5});
  agent->SetEnabled(true);
  EXPECT_EQ(m_Nav->agentCount(), 1);
  EXPECT_LT(glm::distance(agent->nextPosition(), Vector3(5, 0, 5)), 0.01f);
  Destroy(agent->gameObject());
  // Destroy is given a frame to take effect before the count is read.
  m_World.Step();
  EXPECT_EQ(m_Nav->agentCount(), 0);
}

TEST(NavAgentCrowd, CrowdGrowsWhenFullAndEveryAgentKeepsGoing) {
  Testing::EngineTestWorld world;
  NavigationSettings settings;
  // Room for two agents, while seven are added below, so the crowd has to grow while it is in use.
  settings.maxAgents = 2;
  NavigationSystem* nav = NavigationSystem::Install(settings);
  nav->AddNavMesh(NavMeshData::Build(Course(), CourseParams(), "course"));
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 7; ++i) {
    SceneObject* o = world.CreateObject("Agent" + std::to_string(i));
    // Lanes 0.9 m apart, from x 1.5 to x 6.9, all west of the wall. With a radius of 0.3 m,
    // neighbours keep 0.3 m between them and each can walk straight up z.
    o->transform()->SetPosition({1.5f + i * 0.9f, 0, 1});
    agents.push_back(o->AddComponent<NavMeshAgent>());
    agents.back()->SetRadius(0.3f);
    ASSERT_TRUE(agents.back()->SetDestination({1.5f + i * 0.9f, 0, 9}));
    // Earlier agents are already under way when the next one joins, so growing must carry over
    // their destinations as well as their positions.
    world.Step(3);
  }
  EXPECT_EQ(nav->agentCount(), 7);
  // 600 frames are 10 s, for a walk of 8 m.
  world.Step(600);
  for (NavMeshAgent* a : agents) EXPECT_GT(a->transform()->position().z, 8.0f) << a->name();
}

// A map scene: the navmesh comes from the scene's surface, its static colliders and its links.
class NavSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Nav = NavigationSystem::Install();
    // Only the colliders are laid out here. The test adds the surface and the links first and then
    // builds the mesh itself.
    CreateCourseColliders();
  }

  Testing::EngineTestWorld m_World;
  NavigationSystem* m_Nav = nullptr;
};

TEST_F(NavSceneTest, SceneLinksBecomeTheMeshLinksAndAgentsSeeTheirComponent) {
  Scene* scene = m_World.scene();
  m_World.CreateObject("Level")->AddComponent<NavMeshSurface>();
  SceneObject* from = m_World.CreateObject("JumpFrom");
  from->transform()->SetPosition(kJumpStart);
  SceneObject* to = m_World.CreateObject("JumpTo");
  to->transform()->SetPosition(kJumpEnd);
  auto* link = m_World.CreateObject("GapJump")->AddComponent<OffMeshLink>();
  link->m_StartTransform = from->transform();
  link->m_EndTransform = to->transform();
  link->m_Kind = OffMeshLinkKind::JumpAcross;
  // Comes after the link has both its end transforms and its kind, because the build turns the
  // scene's links into the mesh's.
  m_Nav->BuildSceneNavMeshes(*scene);
  ASSERT_EQ(m_Nav->NavMeshes().size(), 1u);
  // A mesh is in place although the status reads Missing, so the status alone does not tell
  // whether the scene can be walked.
  EXPECT_EQ(m_Nav->lastBakeStatus(), NavMeshBakeStatus::Missing);

  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(kBeforeGap, kAcrossGap, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);

  SceneObject* bot = m_World.CreateObject("Bot");
  bot->transform()->SetPosition(kBeforeGap);
  auto* agent = bot->AddComponent<NavMeshAgent>();
  // Makes the agent wait on the link, so that its component can be looked up.
  agent->SetAutoTraverseOffMeshLink(false);
  ASSERT_TRUE(agent->SetDestination(kAcrossGap));
  for (int i = 0; i < 600 && !agent->isOnOffMeshLink(); ++i) m_World.Step();
  ASSERT_TRUE(agent->isOnOffMeshLink());
  EXPECT_EQ(agent->currentOffMeshLinkData().offMeshLink.Get(), link);
  agent->CompleteOffMeshLink();

  // Deactivating the component closes the link for everyone.
  link->SetActivated(false);
  // The mesh is not rebuilt: the very next query already sees the link as closed and ends on the
  // near side.
  ASSERT_TRUE(NavMesh::CalculatePath(kBeforeGap, kAcrossGap, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  link->SetActivated(true);
  // The component's own flag is on again, so it is the inactive object alone that closes the link
  // this time.
  link->gameObject()->SetActive(false);
  ASSERT_TRUE(NavMesh::CalculatePath(kBeforeGap, kAcrossGap, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  link->gameObject()->SetActive(true);
  ASSERT_TRUE(NavMesh::CalculatePath(kBeforeGap, kAcrossGap, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);

  // The navmesh goes with its scene.
  m_Nav->SceneUnloading(*scene);
  EXPECT_TRUE(m_Nav->NavMeshes().empty());
  // The agent outlives the mesh it stood on and simply counts as off the mesh.
  EXPECT_FALSE(agent->isOnNavMesh());
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(kBeforeGap, hit, 1.0f, NavMesh::AllAreas));
}

}  // namespace
}  // namespace Engine
