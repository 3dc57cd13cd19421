// Navmesh build and queries on the test course: paths round walls, up steps and ramps, over links;
// area masks and costs; sampling; what the build refuses.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"
#include "tests/engine/navigation/NavFixtures.h"

namespace Engine {
namespace {

using namespace NavFixtures;

// Builds one course mesh for the whole suite and runs path and sampling queries against it; the
// plain tests further down build meshes of their own or work on the area table and the input hash.
// The NavMeshCourse tests share that mesh, so a test that changes it has to put it back. Area
// names and costs belong to NavMesh as a whole, not to one mesh, and are reset after each fixture
// test. Expected positions come from the constants in NavFixtures, so a change to the course there
// moves the results here.
class NavMeshCourse : public ::testing::Test {
 protected:
  // Build hands over ownership and release() turns it into a raw pointer, so TearDownTestSuite
  // must delete it. A failed build leaves null here.
  static void SetUpTestSuite() { s_Mesh = NavMeshData::Build(Course(), CourseParams(), "course").release(); }
  static void TearDownTestSuite() {
    delete s_Mesh;
    s_Mesh = nullptr;
  }
  // Runs even when an ASSERT has ended the test early, so a raised area cost can't leak into the
  // next test.
  void TearDown() override { NavMesh::ResetAreas(); }

  // Drops the bool that CalculatePath returns; callers judge the result by p.status instead.
  static NavMeshPath Path(const Vector3& from, const Vector3& to, int mask = NavMesh::AllAreas) {
    NavMeshPath p;
    s_Mesh->CalculatePath(from, to, mask, p);
    return p;
  }
  static int LinkCorners(const NavMeshPath& p) {
    int n = 0;
    for (size_t i = 0; i < p.corners.size(); ++i) n += p.IsOffMeshLinkStart(static_cast<int>(i));
    return n;
  }

  static inline NavMeshData* s_Mesh = nullptr;
};

TEST_F(NavMeshCourse, BuildsOneWalkableMeshWithBothLinksAttached) {
  // Stops before the mesh is dereferenced if the build in SetUpTestSuite gave null.
  ASSERT_NE(s_Mesh, nullptr);
  EXPECT_GT(s_Mesh->polygonCount(), 4);
  ASSERT_EQ(s_Mesh->linkCount(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(s_Mesh->link(i).connected) << s_Mesh->link(i).source.name;
    EXPECT_NE(s_Mesh->link(i).polyRef, 0u);
  }
}

TEST_F(NavMeshCourse, PathGoesRoundTheWallNotThroughIt) {
  NavMeshPath p = Path(kWestOfWall, kEastOfWall);
  ASSERT_EQ(p.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(p.corners.size(), 3u);
  EXPECT_NEAR(glm::distance(p.corners.front(), kWestOfWall), 0, 0.05f);
  EXPECT_NEAR(glm::distance(p.corners.back(), kEastOfWall), 0, kHeightTolerance);
  // Some corner turns round the wall's north end, and no leg crosses the wall line below it.
  const bool roundTheEnd = std::any_of(p.corners.begin(), p.corners.end(), [](const Vector3& c) { return c.z > kWallEndZ; });
  EXPECT_TRUE(roundTheEnd);
  for (size_t i = 1; i < p.corners.size(); ++i) {
    const Vector3 a = p.corners[i - 1], b = p.corners[i];
    // The product is negative only when the leg's ends lie strictly on opposite sides of x = 8.2,
    // so b.x - a.x below can't be zero. A leg from x 7, z 9 to x 9, z 8 gives z = 9 - 1 * 1.2 / 2
    // = 8.4 at the wall.
    if ((a.x - 8.2f) * (b.x - 8.2f) < 0) {
      const float zAtWall = a.z + (b.z - a.z) * (8.2f - a.x) / (b.x - a.x);
      EXPECT_GT(zAtWall, kWallEndZ) << "leg " << i << " crosses the wall";
    }
  }
  EXPECT_GT(p.Length(), glm::distance(kWestOfWall, kEastOfWall) + 5.0f);
}

TEST_F(NavMeshCourse, StepIsClimbedLedgeIsNotAndDropDownIsOneWay) {
  struct Case {
    const char* name;
    Vector3 from, to;
    int expectLinks;      // link corners on the path
    bool viaRamp;         // some corner on the ramp
  };
  const Case cases[] = {
      {"up the 0.3 m step", kWestOfWall + Vector3(0, 0, -1), kOnStep, 0, false},
      {"up to the ledge goes round by the ramp", kBelowLedge, kOnLedge, 0, true},
      {"down from the ledge drops", kOnLedge, kBelowLedge, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshPath p = Path(c.from, c.to);
    ASSERT_EQ(p.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(p.corners.back().y, c.to.y, 0.15f);
    EXPECT_EQ(LinkCorners(p), c.expectLinks);
    // The height band leaves out corners on the floor at 0 and on the ledge at 2, so a path that
    // merely passes the foot or the top of the ramp doesn't count.
    const bool onRamp = std::any_of(p.corners.begin(), p.corners.end(), [](const Vector3& v) {
      return v.x > 13.5f && v.x < 20.5f && v.z > 5.5f && v.y > 0.05f && v.y < 1.95f;
    });
    EXPECT_EQ(onRamp, c.viaRamp);
  }
  NavMeshPath drop = Path(kOnLedge, kBelowLedge);
  // Without a link start this loop would check nothing; the table above already expects exactly
  // one for this query. The corner after a link start is where the link lands, hence i + 1.
  for (size_t i = 0; i < drop.corners.size(); ++i)
    if (drop.IsOffMeshLinkStart(static_cast<int>(i))) {
      EXPECT_EQ(drop.cornerLinks[i].kind, OffMeshLinkKind::DropDown);
      EXPECT_NEAR(drop.corners[i].y, 2.0f, 0.15f);
      EXPECT_NEAR(drop.corners[i + 1].y, 0.0f, 0.15f);
    }
}

TEST_F(NavMeshCourse, PathAcrossTheGapTakesTheJumpLinkAndSaysSo) {
  NavMeshPath p = Path(kBeforeGap, kAcrossGap);
  ASSERT_EQ(p.status, NavMeshPathStatus::PathComplete);
  ASSERT_EQ(LinkCorners(p), 1);
  // cornerLinks runs parallel to corners, so the index of its valid entry is also the index of the
  // corner where the jump begins.
  const int i = static_cast<int>(std::find_if(p.cornerLinks.begin(), p.cornerLinks.end(),
                                              [](const OffMeshLinkData& d) { return d.valid; }) -
                                 p.cornerLinks.begin());
  const OffMeshLinkData& link = p.cornerLinks[i];
  EXPECT_EQ(link.area, NavMesh::GetAreaFromName("Jump"));
  EXPECT_EQ(link.kind, OffMeshLinkKind::JumpAcross);
  EXPECT_TRUE(link.activated);
  // The corner is the link start on this side of the gap; the next corner is its end on the far side.
  EXPECT_LT(p.corners[i].z, kGapNearZ);
  EXPECT_GT(p.corners[i + 1].z, kGapFarZ);
  // The link data has to match the path's corners exactly, while both may lie up to half a metre
  // from the ends authored in the course.
  EXPECT_EQ(link.startPos, p.corners[i]);
  EXPECT_EQ(link.endPos, p.corners[i + 1]);
  EXPECT_LT(glm::distance(link.startPos, kJumpStart), 0.5f);
  EXPECT_LT(glm::distance(link.endPos, kJumpEnd), 0.5f);

  // The same link the other way round (it is two-way): start and end swap.
  NavMeshPath back = Path(kAcrossGap, kBeforeGap);
  ASSERT_EQ(back.status, NavMeshPathStatus::PathComplete);
  ASSERT_EQ(LinkCorners(back), 1);
  for (const OffMeshLinkData& d : back.cornerLinks) {
    if (d.valid) {
      EXPECT_GT(d.startPos.z, kGapFarZ);
    }
  }
}

TEST_F(NavMeshCourse, AreaMaskWithoutJumpEndsThePathAtTheGap) {
  // Clears a single bit: Jump is area 2, so the mask is all areas except 1 << 2 = 4.
  const int noJump = NavMesh::AllAreas & ~(1 << NavMesh::GetAreaFromName("Jump"));
  NavMeshPath p = Path(kBeforeGap, kAcrossGap, noJump);
  EXPECT_EQ(p.status, NavMeshPathStatus::PathPartial);
  EXPECT_EQ(LinkCorners(p), 0);
  ASSERT_FALSE(p.corners.empty());
  EXPECT_LT(p.corners.back().z, kGapNearZ);
  // With the check above, this keeps the end within 1.5 m of the gap's near edge: a partial path
  // goes as far as it can and doesn't stop at the start.
  EXPECT_GT(p.corners.back().z, kGapNearZ - 1.5f);

  // Walkable only, from the ledge down: the drop link is out, so the way is back down the ramp.
  NavMeshPath down = Path(kOnLedge, kBelowLedge, 1 << NavMesh::kWalkable);
  ASSERT_EQ(down.status, NavMeshPathStatus::PathComplete);
  EXPECT_EQ(LinkCorners(down), 0);
  EXPECT_GT(down.Length(), Path(kOnLedge, kBelowLedge).Length() + 5.0f);

  // A mask with no walkable area finds nothing at all.
  NavMeshPath none = Path(kBeforeGap, kAcrossGap, 1 << NavMesh::kJump);
  // Unlike the partial path above, not even the start is on a polygon the mask accepts, so there
  // is no stretch to return.
  EXPECT_EQ(none.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(none.corners.empty());
}

TEST_F(NavMeshCourse, AreaCostMakesPathsAvoidAnExpensiveLink) {
  EXPECT_EQ(LinkCorners(Path(kOnLedge, kBelowLedge)), 1);
  // The drop link counts as Jump, so raising that cost from its default of 2 makes the ramp the
  // cheaper way down. The new cost applies to a mesh that is already built.
  NavMesh::SetAreaCost(NavMesh::kJump, 40.0f);
  EXPECT_FLOAT_EQ(NavMesh::GetAreaCost(NavMesh::kJump), 40.0f);
  EXPECT_EQ(LinkCorners(Path(kOnLedge, kBelowLedge)), 0);
  // The only way across the gap is still the link, however dear.
  EXPECT_EQ(Path(kBeforeGap, kAcrossGap).status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshCourse, ClosedLinkIsUsedByNoPath) {
  s_Mesh->SetLinkOpen(0, false);
  NavMeshPath p = Path(kBeforeGap, kAcrossGap);
  // Reopened before the checks, because the last query and the later tests use the same mesh.
  s_Mesh->SetLinkOpen(0, true);
  EXPECT_EQ(p.status, NavMeshPathStatus::PathPartial);
  EXPECT_EQ(Path(kBeforeGap, kAcrossGap).status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshCourse, SamplePositionFindsTheNearestPointOrFails) {
  struct Case {
    const char* name;
    Vector3 at;
    float maxDistance;
    int mask;
    bool hit;
    Vector3 expect;
  };
  // Reach is measured from the asked point. From z 10.5 the edge at 9.4 is 1.1 away, inside a
  // reach of 2; from 11.2 it is 1.8 away, beyond a reach of 1. A reach of zero misses even for a
  // point on the floor.
  const Case cases[] = {
      {"on the floor", {5, 0, 5}, 1.0f, NavMesh::AllAreas, true, {5, 0, 5}},
      {"a metre above the floor", {5, 1, 5}, 2.0f, NavMesh::AllAreas, true, {5, 0, 5}},
      {"on the step", {17, 0.8f, 2}, 1.0f, NavMesh::AllAreas, true, {17, 0.3f, 2}},
      {"in the gap, near the edge", {4, 0, 10.5f}, 2.0f, NavMesh::AllAreas, true, {4, 0, 9.4f}},
      {"in the gap, too short a reach", {4, 0, 11.2f}, 1.0f, NavMesh::AllAreas, false, {}},
      {"far from the mesh", {100, 0, 100}, 5.0f, NavMesh::AllAreas, false, {}},
      {"high above the mesh", {5, 30, 5}, 5.0f, NavMesh::AllAreas, false, {}},
      {"only Jump areas wanted", {5, 0, 5}, 1.0f, 1 << NavMesh::kJump, false, {}},
      {"zero reach", {5, 0, 5}, 0.0f, NavMesh::AllAreas, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    hit.hit = !c.hit;  // must be overwritten either way
    EXPECT_EQ(s_Mesh->SamplePosition(c.at, hit, c.maxDistance, c.mask), c.hit);
    EXPECT_EQ(hit.hit, c.hit);
    // A miss has no expected point, so the position checks apply to hits alone.
    if (!c.hit) continue;
    EXPECT_LT(glm::distance(hit.position, c.expect), 0.25f);
    EXPECT_NEAR(hit.distance, glm::distance(c.at, hit.position), 1e-4f);
    EXPECT_LE(hit.distance, c.maxDistance);
    // The hit reports the area of the polygon found as a single bit, not the mask that was asked
    // for.
    EXPECT_EQ(hit.mask, 1 << NavMesh::kWalkable);
  }
}

TEST_F(NavMeshCourse, PathFromOffTheMeshIsInvalid) {
  NavMeshPath p;
  p.corners = {Vec3::one};  // stale content is cleared
  EXPECT_FALSE(s_Mesh->CalculatePath({100, 0, 100}, kWestOfWall, NavMesh::AllAreas, p));
  EXPECT_EQ(p.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(p.corners.empty());
  // The start is good this time, but the end lies in the gap, too far from any floor. That fails
  // outright, unlike an end that is on the mesh but can't be reached, which gives a partial path.
  EXPECT_FALSE(s_Mesh->CalculatePath(kWestOfWall, {4, 0, 11.25f}, NavMesh::AllAreas, p));
}

TEST(NavMeshAreas, NamesAndCosts) {
  EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
  EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), 1);
  EXPECT_EQ(NavMesh::GetAreaFromName("Jump"), 2);
  EXPECT_EQ(NavMesh::GetAreaFromName("Water"), -1);
  EXPECT_EQ(NavMesh::GetAreaFromName(""), -1);
  EXPECT_FLOAT_EQ(NavMesh::GetAreaCost(NavMesh::kJump), 2.0f);
  LogCapture log;
  EXPECT_FALSE(NavMesh::SetAreaName(NavMesh::kJump, "Hop"));
  EXPECT_TRUE(NavMesh::SetAreaName(3, "Water"));
  EXPECT_EQ(NavMesh::GetAreaFromName("Water"), 3);
  EXPECT_FALSE(NavMesh::SetAreaName(4, "Water"));
  NavMesh::SetAreaCost(9, 3.0f);
  // A cost below 1 is refused and the old value stays.
  NavMesh::SetAreaCost(0, 0.5f);
  EXPECT_FLOAT_EQ(NavMesh::GetAreaCost(0), 1.0f);
  // Four errors for the four refused calls: renaming a built-in area, giving the name Water twice,
  // a cost for unnamed area 9, and a cost below 1.
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
  // A plain TEST has no fixture to clean up after it, so the name given to area 3 would otherwise
  // outlive this test.
  NavMesh::ResetAreas();
  EXPECT_EQ(NavMesh::GetAreaFromName("Water"), -1);
}

TEST(NavMeshBuild, TriangleAreasMarkJumpFloorsAndNotWalkableHoles) {
  NavMeshBuildInput in;
  // Along x the floor runs walkable 0 to 10, Jump 10 to 14, walkable 14 to 24. The strip beside it
  // from z 4 to 8 is not walkable, so there is no way round the Jump band.
  in.AddQuad({0, 0, 0}, {10, 0, 0}, {10, 0, 4}, {0, 0, 4});
  in.AddQuad({10, 0, 0}, {14, 0, 0}, {14, 0, 4}, {10, 0, 4}, NavMesh::kJump);
  in.AddQuad({14, 0, 0}, {24, 0, 0}, {24, 0, 4}, {14, 0, 4});
  in.AddQuad({0, 0, 4}, {24, 0, 4}, {24, 0, 8}, {0, 0, 8}, NavMesh::kNotWalkable);
  auto mesh = NavMeshData::Build(in, {}, "areas");
  ASSERT_NE(mesh, nullptr);
  NavMeshHit hit;
  ASSERT_TRUE(mesh->SamplePosition({12, 0, 2}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_EQ(hit.mask, 1 << NavMesh::kJump);
  EXPECT_FALSE(mesh->SamplePosition({12, 0, 6}, hit, 0.5f, NavMesh::AllAreas)) << "not walkable strip";
  NavMeshPath p;
  // CalculatePath returns true for a partial path as well, so the status has to be checked
  // separately.
  ASSERT_TRUE(mesh->CalculatePath({2, 0, 2}, {22, 0, 2}, 1 << NavMesh::kWalkable, p));
  EXPECT_EQ(p.status, NavMeshPathStatus::PathPartial);
}

TEST(NavMeshBuild, BadInputIsLoggedAndRefusedOrSkipped) {
  LogCapture log;
  EXPECT_EQ(NavMeshData::Build(NavMeshBuildInput{}, {}, "empty"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "empty: no geometry"));

  // Broken triangles are skipped; the rest still builds.
  NavMeshBuildInput in;
  in.AddQuad({0, 0, 0}, {6, 0, 0}, {6, 0, 6}, {0, 0, 6});
  // Index 99 is past the end of the vertex list.
  in.indices.insert(in.indices.end(), {0, 1, 99});
  in.vertices.push_back({std::nanf(""), 0, 0});
  // The quad's corners are vertices 0 to 3, so 4 is the NaN vertex just added: the index is in
  // range but the position is unusable. Both triangles count towards the 2 in the message.
  in.indices.insert(in.indices.end(), {0, 1, 4});
  log.Clear();
  EXPECT_NE(NavMeshData::Build(in, {}, "broken"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "2 navmesh input triangles have bad indices"));

  // Settings out of range are clamped, not trusted.
  NavMeshBuildParams bad;
  bad.cellSize = -1;
  bad.maxVertsPerPoly = 12;
  log.Clear();
  NavMeshBuildParams fixed = ValidateBuildParams(bad, "Navigation/Bad");
  EXPECT_GT(fixed.cellSize, 0);
  EXPECT_EQ(fixed.maxVertsPerPoly, 6);
  // One error for each setting that was changed, under the name passed in.
  EXPECT_EQ(log.Count(LogLevel::Error, "Navigation/Bad"), 2);

  // A surface too small for the agent has nothing walkable.
  NavMeshBuildInput tiny;
  tiny.AddQuad({0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0.5f}, {0, 0, 0.5f});
  log.Clear();
  // The result is null as for empty input; only the logged message tells the two apart.
  EXPECT_EQ(NavMeshData::Build(tiny, {}, "tiny"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no walkable surface"));
}

TEST(NavMeshBuild, LinkThatMissesTheMeshIsReportedAndUnused) {
  NavMeshBuildInput in = CourseGeometry();
  NavMeshLinkSource stray;
  stray.start = kBeforeGap;
  stray.end = {4, 5, 16};  // five metres above floor C
  stray.name = "Stray";
  in.links.push_back(stray);
  LogCapture log;
  auto mesh = NavMeshData::Build(in, {}, "course");
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "off-mesh link 'Stray'"));
  // A link that fails to attach keeps its place in the list, so link indices still follow the
  // input order.
  EXPECT_FALSE(mesh->link(0).connected);
  NavMeshPath p;
  mesh->CalculatePath(kBeforeGap, kAcrossGap, NavMesh::AllAreas, p);
  // CourseGeometry brings no links of its own, so with the stray one unused nothing spans the gap.
  EXPECT_EQ(p.status, NavMeshPathStatus::PathPartial);
}

TEST(NavMeshBuild, InputHashFollowsEverythingTheMeshDependsOn) {
  const NavMeshBuildInput base = Course();
  const NavMeshBuildParams params = CourseParams();
  const uint64_t h = ComputeNavMeshInputHash(base, params);
  // A second, separately built course must hash the same, so the hash can rest only on content and
  // not on addresses.
  EXPECT_EQ(ComputeNavMeshInputHash(Course(), params), h);

  NavMeshBuildInput runtimeOnly = base;
  runtimeOnly.links[0].activated = false;  // opening and closing links is not a rebuild
  EXPECT_EQ(ComputeNavMeshInputHash(runtimeOnly, params), h);

  // Each copy from here on differs from the base in one input. A hash that missed such a change
  // would let an outdated bake pass as current.
  NavMeshBuildInput moved = base;
  moved.vertices[5].x += 0.01f;
  NavMeshBuildInput linkMoved = base;
  linkMoved.links[1].end.z -= 0.1f;
  NavMeshBuildInput oneWay = base;
  oneWay.links[0].biDirectional = false;
  NavMeshBuildParams wider = params;
  wider.agentRadius = 0.6f;
  for (uint64_t other : {ComputeNavMeshInputHash(moved, params), ComputeNavMeshInputHash(linkMoved, params),
                         ComputeNavMeshInputHash(oneWay, params), ComputeNavMeshInputHash(base, wider)})
    EXPECT_NE(other, h);
}

}  // namespace
}  // namespace Engine
