// Carving obstacles (NavMeshObstacle over DetourTileCache): a box in a corridor closes it and paths go
// round by the other corridor; removing, disabling, moving and destroying it follow; bakes round-trip
// with obstacles carved; colliders under a carving obstacle are no navmesh input; link state survives
// a tile rebuild.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "tests/engine/navigation/NavFixtures.h"
#include "tests/support/EngineTestWorld.h"

namespace Engine {
namespace {

using namespace NavFixtures;

// A 24 x 10 m floor with a block in the middle (x 4..20, z 3..7): a south corridor (z 0..3) and a
// north one (z 7..10) join at both ends. The floor spans several 48-cell (9.6 m) tiles.
constexpr Vector3 kWest{1.5f, 0, 1.5f}, kEast{22.5f, 0, 1.5f};
// Both points lie on their corridor's middle line. The height of 0.75 is half of a 1.5 m obstacle,
// which puts its foot on the floor at y = 0.
constexpr Vector3 kInSouthCorridor{12, 0.75f, 1.5f}, kInNorthCorridor{12, 0.75f, 8.5f};
// The block's north face: a path corner beyond it can only lie in the north corridor.
constexpr float kNorthZ = 7.0f;

// Both boxes are given as centre and size. The floor's top is at y = 0 and the block stands on it,
// 2 m high.
NavMeshBuildInput Corridors() {
  NavMeshBuildInput in;
  in.AddBox({12, -0.1f, 5}, {24, 0.2f, 10});
  in.AddBox({12, 1, 5}, {16, 2, 4});
  return in;
}

// Half extents, so the box is 1.2 x 1.5 x 3.2 m. Centred at z = 1.5 it spans z -0.1 to 3.1 and
// overlaps both sides of the corridor.
NavMeshCarveShape Machine(const Vector3& center) {
  NavMeshCarveShape s;
  s.center = center;
  s.halfExtents = {0.6f, 0.75f, 1.6f};  // across the whole 3 m corridor
  return s;
}

// A path without corners also gives false, so a false result means the south route only if the
// path is known to be complete.
bool GoesNorth(const NavMeshPath& p) {
  return std::any_of(p.corners.begin(), p.corners.end(), [](const Vector3& c) { return c.z > kNorthZ; });
}

// Drops the return value of the search; a failure has to be read from the status of the returned
// path.
NavMeshPath PathOn(const NavMeshData& mesh, const Vector3& from, const Vector3& to) {
  NavMeshPath p;
  mesh.CalculatePath(from, to, NavMesh::AllAreas, p);
  return p;
}

TEST(NavMeshCarving, ObstacleInACorridorSendsThePathRoundAndRemovingItReopens) {
  auto mesh = NavMeshData::Build(Corridors(), {}, "corridors");
  ASSERT_NE(mesh, nullptr);
  // The floor is 24 m long and a tile 9.6 m, so paths here cross tile borders and carving has to
  // keep neighbouring tiles connected.
  EXPECT_GT(mesh->tileCount(), 1);
  NavMeshPath open = PathOn(*mesh, kWest, kEast);
  ASSERT_EQ(open.status, NavMeshPathStatus::PathComplete);
  EXPECT_FALSE(GoesNorth(open));

  const uint32_t id = mesh->AddObstacle(Machine(kInSouthCorridor), "machine");
  ASSERT_NE(id, 0u);
  // An added obstacle waits in a queue; the mesh changes in UpdateObstacles, and removal below
  // works the same way.
  EXPECT_FALSE(mesh->obstaclesUpToDate());
  EXPECT_TRUE(mesh->UpdateObstacles());
  NavMeshPath blocked = PathOn(*mesh, kWest, kEast);
  ASSERT_EQ(blocked.status, NavMeshPathStatus::PathComplete);
  EXPECT_TRUE(GoesNorth(blocked));
  NavMeshHit hit;
  // The machine reaches 0.6 m along x from this point and the agent radius is added to that, so a
  // 0.5 m search finds nothing to stand on.
  EXPECT_FALSE(mesh->SamplePosition({12, 0, 1.5f}, hit, 0.5f, NavMesh::AllAreas)) << "the machine's spot is carved";
  // Agents keep a radius from it, as from walls.
  ASSERT_TRUE(mesh->SamplePosition({12, 0, 1.5f}, hit, 3.0f, NavMesh::AllAreas));
  // Half the machine plus the 0.5 m agent radius, less one 0.2 m cell for rounding to the grid:
  // 0.9 m at least.
  EXPECT_GE(std::abs(hit.position.x - 12.0f), 0.6f + 0.5f - 0.2f);

  mesh->RemoveObstacle(id);
  EXPECT_TRUE(mesh->UpdateObstacles());
  EXPECT_EQ(mesh->obstacleCount(), 0);
  EXPECT_FALSE(GoesNorth(PathOn(*mesh, kWest, kEast)));
}

TEST(NavMeshCarving, TurnedBoxAndCapsuleCarveWhatTheyCover) {
  auto mesh = NavMeshData::Build(Corridors(), {}, "corridors");
  ASSERT_NE(mesh, nullptr);
  // A 0.1 x 4 m plank along x leaves the corridor open; turned a quarter it closes it.
  NavMeshCarveShape plank;
  plank.center = kInSouthCorridor;
  // Along x the plank covers z 1.45 to 1.55. With 0.5 m kept from plank and walls, a lane of about
  // 0.45 m stays open on each side.
  plank.halfExtents = {2.0f, 0.75f, 0.05f};
  const uint32_t along = mesh->AddObstacle(plank, "plank");
  mesh->UpdateObstacles();
  EXPECT_FALSE(GoesNorth(PathOn(*mesh, kWest, kEast)));
  mesh->RemoveObstacle(along);
  // Yaw is in radians. A quarter turn makes the plank span z -0.5 to 3.5, more than the corridor's
  // width.
  plank.yaw = glm::radians(90.0f);
  mesh->AddObstacle(plank, "plank");
  mesh->UpdateObstacles();
  EXPECT_TRUE(GoesNorth(PathOn(*mesh, kWest, kEast)));

  NavMeshCarveShape pillar;
  // Switches the shape from halfExtents to radius and height.
  pillar.box = false;
  pillar.center = kInNorthCorridor;
  // Covers z 7.3 to 9.7 of a corridor from 7 to 10. The 0.3 m left on each side is less than the
  // agent radius, so nobody fits past.
  pillar.radius = 1.2f;
  pillar.height = 1.5f;
  mesh->AddObstacle(pillar, "pillar");
  mesh->UpdateObstacles();
  // The turned plank is still in the south corridor, so with the pillar no complete route is left.
  EXPECT_NE(PathOn(*mesh, kWest, kEast).status, NavMeshPathStatus::PathComplete) << "both corridors are closed";
}

TEST(NavMeshCarving, BakeWithObstaclesStoresTheUncarvedLayersAndLoadsToTheSameAnswers) {
  NavMeshBuildInput in = Corridors();
  auto built = NavMeshData::Build(in, {}, "corridors");
  ASSERT_NE(built, nullptr);
  // Taken before any obstacle exists, as the reference for the bake written after carving.
  const std::string clean = WriteNavMeshBake(*built);
  built->AddObstacle(Machine(kInSouthCorridor), "machine");
  built->UpdateObstacles();
  EXPECT_EQ(WriteNavMeshBake(*built), clean) << "obstacles are not part of the bake";

  NavMeshBakeStatus status;
  auto loaded = ReadNavMeshBake(clean, in, {}, "corridors", status);
  ASSERT_EQ(status, NavMeshBakeStatus::Loaded);
  loaded->AddObstacle(Machine(kInSouthCorridor), "machine");
  loaded->UpdateObstacles();
  EXPECT_EQ(loaded->polygonCount(), built->polygonCount());
  // All 49 ordered pairs are tried, a point with itself included. The points at x = 9 and x = 15
  // lie on opposite sides of the machine in the south corridor.
  const Vector3 points[] = {kWest, kEast, {12, 0, 8.5f}, {2, 0, 9}, {22, 0, 5}, {9, 0, 1}, {15, 0, 2.5f}};
  for (const Vector3& a : points)
    for (const Vector3& b : points) {
      const NavMeshPath pb = PathOn(*built, a, b), pl = PathOn(*loaded, a, b);
      EXPECT_EQ(pb.status, pl.status);
      EXPECT_EQ(pb.corners, pl.corners);
    }
}

// Link state lives in the flags of a link's polygon, and a rebuilt tile brings new polygons, so
// the state has to be applied again. The test sets both kinds of state, forces rebuilds and reads
// the flags back.
TEST(NavMeshCarving, LinkStateSurvivesTheRebuildOfItsTile) {
  auto mesh = NavMeshData::Build(Course(), CourseParams(), "course");
  ASSERT_NE(mesh, nullptr);
  ASSERT_TRUE(mesh->link(0).connected);
  mesh->SetLinkOpen(0, false);  // the jump: closed for everyone
  const uint16_t mark = mesh->AcquireLinkMark(1);  // the drop: closed for some agents
  ASSERT_NE(mark, 0);
  // Detour changes a polygon's reference when its tile is replaced. The old values serve to prove
  // the rebuild and must not be used for lookups after it.
  const uint32_t jumpBefore = mesh->link(0).polyRef, dropBefore = mesh->link(1).polyRef;

  // Obstacles beside both link starts (blocking neither) rebuild their tiles.
  NavMeshCarveShape post;
  post.center = kJumpStart + Vector3(2.5f, 0.5f, -1.5f);
  post.halfExtents = {0.3f, 0.5f, 0.3f};
  mesh->AddObstacle(post, "post");
  post.center = kDropStart + Vector3(-2.0f, 0.5f, 1.0f);
  mesh->AddObstacle(post, "post");
  mesh->UpdateObstacles();
  ASSERT_NE(mesh->link(0).polyRef, jumpBefore) << "the jump's tile was rebuilt";
  ASSERT_NE(mesh->link(1).polyRef, dropBefore) << "the drop's tile was rebuilt";

  // Starts with all bits set, so a failed lookup, which leaves it untouched, cannot pass for a
  // closed link.
  unsigned short flags = 0xffff;
  mesh->navMesh()->getPolyFlags(mesh->link(0).polyRef, &flags);
  EXPECT_EQ(flags, 0) << "a closed link stays closed";
  EXPECT_EQ(PathOn(*mesh, kBeforeGap, kAcrossGap).status, NavMeshPathStatus::PathPartial);
  // The flags are 0 from the check above, so a failed lookup here would also show, as a missing
  // mark.
  mesh->navMesh()->getPolyFlags(mesh->link(1).polyRef, &flags);
  EXPECT_TRUE(flags & mark) << "a marked link keeps its mark";

  // The link must answer to its index after the rebuild, not to the polygon it had before.
  mesh->SetLinkOpen(0, true);
  EXPECT_EQ(PathOn(*mesh, kBeforeGap, kAcrossGap).status, NavMeshPathStatus::PathComplete);
}

// The component through the NavigationSystem and the frame loop.
class NavObstacleTest : public ::testing::Test {
 protected:
  void SetUp() override { m_Nav = NavigationSystem::Install(); }

  // Puts the object's origin on the floor and lifts the obstacle's centre by the same 0.75 m, so
  // the carved box is centred on the given point. The size is the full extent, matching the half
  // extents in Machine.
  NavMeshObstacle* MakeMachine(const Vector3& at, bool carve = true) {
    SceneObject* o = m_World.CreateObject("Machine");
    o->transform()->SetPosition(at - Vector3(0, 0.75f, 0));
    auto* ob = o->AddComponent<NavMeshObstacle>();
    ob->m_Center = {0, 0.75f, 0};
    ob->m_Size = {1.2f, 1.5f, 3.2f};
    ob->m_Carve = carve;
    // A child collider of the same volume as the obstacle, there to show whether colliders under a
    // carving obstacle are left out of the input.
    SceneObject* body = m_World.CreateObject("Body", o->transform());
    body->transform()->SetLocalPosition({0, 0.75f, 0});
    body->AddComponent<BoxCollider>()->SetSize({1.2f, 1.5f, 3.2f});
    return ob;
  }
  // Needs m_Mesh, so a test must add its navmesh before calling this.
  bool North() const { return GoesNorth(PathOn(*m_Mesh, kWest, kEast)); }

  Testing::EngineTestWorld m_World;
  NavigationSystem* m_Nav = nullptr;
  NavMeshData* m_Mesh = nullptr;
};

TEST_F(NavObstacleTest, CarvedWhenTheNavmeshAppearsThenFollowsEnableMoveAndDestroy) {
  NavMeshObstacle* machine = MakeMachine(kInSouthCorridor);
  // A floor load: the machine stands before its navmesh exists; the first path already goes round.
  m_Mesh = m_Nav->AddNavMesh(NavMeshData::Build(Corridors(), {}, "corridors"));
  ASSERT_NE(m_Mesh, nullptr);
  // No frame has run yet: adding the navmesh must itself carve the obstacles that already stand in
  // the scene.
  EXPECT_TRUE(m_Mesh->obstaclesUpToDate());
  EXPECT_TRUE(North());

  machine->SetEnabled(false);
  // Component changes reach the mesh during a frame, so a step comes between each change and its
  // check.
  m_World.Step();
  EXPECT_FALSE(North()) << "disabled: uncarved";
  machine->SetEnabled(true);
  m_World.Step();
  EXPECT_TRUE(North());

  // Takes off the same 0.75 m as MakeMachine, because the transform is the foot of the machine and
  // not its centre.
  machine->transform()->SetPosition(kInNorthCorridor - Vector3(0, 0.75f, 0));
  m_World.Step();
  EXPECT_FALSE(North()) << "moved into the north corridor: the south one is open";
  const NavMeshPath north = PathOn(*m_Mesh, {2, 0, 8.5f}, {22, 0, 8.5f});
  EXPECT_TRUE(std::any_of(north.corners.begin(), north.corners.end(), [](const Vector3& c) { return c.z < 3; }))
      << "and the north one is closed";

  // A plain field with no setter, so the change has to be noticed by the next frame.
  machine->m_Carve = false;
  m_World.Step();
  EXPECT_EQ(m_Mesh->obstacleCount(), 0);
  machine->m_Carve = true;
  m_World.Step();
  EXPECT_EQ(m_Mesh->obstacleCount(), 1);

  DestroyImmediate(machine->gameObject());
  m_World.Step();
  EXPECT_EQ(m_Mesh->obstacleCount(), 0);
}

// Builds the corridor level from colliders and compares input hashes, first with carving machines
// in it and then with one that no longer carves.
TEST_F(NavObstacleTest, CollidersUnderACarvingObstacleAreNoNavmeshInput) {
  for (const auto& [center, size] : {std::pair{Vector3(12, -0.1f, 5), Vector3(24, 0.2f, 10)},
                                     std::pair{Vector3(12, 1, 5), Vector3(16, 2, 4)}}) {
    SceneObject* o = m_World.CreateObject("Level");
    o->transform()->SetPosition(center);
    o->AddComponent<BoxCollider>()->SetSize(size);
  }
  NavMeshSurface* surface = m_World.CreateObject("Navigation")->AddComponent<NavMeshSurface>();
  const NavMeshBuildParams params = surface->BuildParams();
  // Taken before any machine exists, as the hash of the bare level.
  const uint64_t level = ComputeNavMeshInputHash(NavigationSystem::CollectInput(*m_World.scene(), *surface), params);

  NavMeshObstacle* a = MakeMachine(kInSouthCorridor);
  MakeMachine({3, 0.75f, 8.5f});
  EXPECT_EQ(ComputeNavMeshInputHash(NavigationSystem::CollectInput(*m_World.scene(), *surface), params), level)
      << "where carved machines stand does not change the input";
  // The second machine still carves, so the change in the hash comes from this one's collider
  // alone.
  a->m_Carve = false;
  EXPECT_NE(ComputeNavMeshInputHash(NavigationSystem::CollectInput(*m_World.scene(), *surface), params), level)
      << "a machine that does not carve is an ordinary collider";
}

}  // namespace
}  // namespace Engine
