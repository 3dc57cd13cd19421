// Baked navmeshes: a bake loads back into a mesh that answers every query exactly as the built one;
// a bake of other input, or a damaged file, is refused and the mesh rebuilt.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshDump.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/navigation/NavFixtures.h"
#include "tests/support/EngineTestWorld.h"

namespace Engine {
namespace {

using namespace NavFixtures;

// One question put to two meshes. The mask goes to the path search and to the point sampling
// alike, so a row added to the table is checked in both ways wherever ExpectSameAnswers runs.
struct Query {
  Vector3 from, to;
  // One bit for each area index: 1 << NavMesh::kWalkable admits that single area,
  // NavMesh::AllAreas admits them all.
  int mask;
};
// The gap is asked with all areas and again with the walkable bit alone, and the ledge in both
// directions, so a link that lost its area or its direction in a load would give a different
// answer.
const Query kQueries[] = {
    {kWestOfWall, kEastOfWall, NavMesh::AllAreas},  {kBeforeGap, kAcrossGap, NavMesh::AllAreas},
    {kBeforeGap, kAcrossGap, 1 << NavMesh::kWalkable}, {kOnLedge, kBelowLedge, NavMesh::AllAreas},
    {kBelowLedge, kOnLedge, NavMesh::AllAreas},     {kOnStep, kAcrossGap, NavMesh::AllAreas},
};

// Compares with exact equality, no tolerance, because a loaded mesh has to reproduce the built one
// bit for bit. A failing ASSERT leaves this function only; the calling test carries on.
void ExpectSameAnswers(const NavMeshData& a, const NavMeshData& b) {
  for (const Query& q : kQueries) {
    NavMeshPath pa, pb;
    EXPECT_EQ(a.CalculatePath(q.from, q.to, q.mask, pa), b.CalculatePath(q.from, q.to, q.mask, pb));
    EXPECT_EQ(pa.status, pb.status);
    // The sizes are asserted before the loop, since it indexes both paths, and their cornerLinks,
    // by the corner count of the first.
    ASSERT_EQ(pa.corners.size(), pb.corners.size());
    for (size_t i = 0; i < pa.corners.size(); ++i) {
      EXPECT_EQ(pa.corners[i], pb.corners[i]);
      EXPECT_EQ(pa.cornerLinks[i].valid, pb.cornerLinks[i].valid);
      EXPECT_EQ(pa.cornerLinks[i].kind, pb.cornerLinks[i].kind);
    }
    NavMeshHit ha, hb;
    // The point is moved about 0.79 m off the query's end (0.3, 0.7, -0.2), so the sample has to
    // search for the surface, well inside its 2 m range.
    EXPECT_EQ(a.SamplePosition(q.to + Vector3(0.3f, 0.7f, -0.2f), ha, 2.0f, q.mask),
              b.SamplePosition(q.to + Vector3(0.3f, 0.7f, -0.2f), hb, 2.0f, q.mask));
    // Compared even when both samples miss: the two meshes must then leave the hit alike as well.
    EXPECT_EQ(ha.position, hb.position);
  }
}

// Compares the two meshes in three stages: as loaded, after both have been carved alike, and baked
// again. The bytes are taken before any obstacle or link change, which is what makes the last
// stage meaningful.
TEST(NavMeshBake, RoundTripAnswersEveryQueryExactlyAsTheBuild) {
  const NavMeshBuildInput input = Course();
  auto built = NavMeshData::Build(input, CourseParams(), "course");
  ASSERT_NE(built, nullptr);
  const std::string bytes = WriteNavMeshBake(*built);

  NavMeshBakeStatus status;
  auto loaded = ReadNavMeshBake(bytes, input, CourseParams(), "course", status);
  ASSERT_EQ(status, NavMeshBakeStatus::Loaded);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->inputHash(), built->inputHash());
  EXPECT_EQ(loaded->polygonCount(), built->polygonCount());
  // Index 0 is the jump and index 1 the drop; the link calls in these tests rely on that order.
  ASSERT_EQ(loaded->linkCount(), 2);
  EXPECT_TRUE(loaded->link(0).connected && loaded->link(1).connected);
  ExpectSameAnswers(*built, *loaded);
  // The same obstacle carved into both rebuilds the same tiles from the layers: still the same answers.
  NavMeshCarveShape post;
  // The centre is half a metre above the jump start and the half height is 0.5, so the post's foot
  // is level with it, off to the side of the link.
  post.center = kJumpStart + Vector3(2.5f, 0.5f, -1.5f);
  post.halfExtents = {0.3f, 0.5f, 0.3f};
  for (NavMeshData* mesh : {built.get(), loaded.get()}) {
    // Adding only queues the obstacle. The tiles change in UpdateObstacles, so without that call
    // the second comparison would run on uncarved meshes.
    ASSERT_NE(mesh->AddObstacle(post, "post"), 0u);
    mesh->UpdateObstacles();
  }
  // Proves that tiles were really replaced; otherwise the next comparison would just repeat the
  // first one.
  EXPECT_GT(loaded->tileVersion(), 0u);
  ExpectSameAnswers(*built, *loaded);
  // Baking the loaded mesh again gives the same file: nothing of the run-time state leaks in.
  built->SetLinkOpen(0, false);
  // By now both meshes carry the post and the built one also has its jump closed, yet both must
  // write the bytes taken before any of that.
  EXPECT_EQ(WriteNavMeshBake(*loaded), bytes);
  EXPECT_EQ(WriteNavMeshBake(*built), bytes);
}

TEST(NavMeshBake, LinksClosedInTheSceneAreClosedOnTheLoadedTiles) {
  // The stored tiles hold every link open; a link the scene has closed must be closed after the load.
  auto built = NavMeshData::Build(Course(), CourseParams(), "course");
  ASSERT_NE(built, nullptr);
  NavMeshBuildInput closed = Course();
  // The bake was made with this flag set and is still expected to load, so whether a link is
  // activated must stay out of the input hash. The load has to apply the flag afterwards.
  closed.links[0].activated = false;  // the jump
  NavMeshBakeStatus status;
  auto loaded = ReadNavMeshBake(WriteNavMeshBake(*built), closed, CourseParams(), "course", status);
  ASSERT_EQ(status, NavMeshBakeStatus::Loaded);
  NavMeshPath path;
  // The call returns true for a partial path too, so the status is what tells whether the gap was
  // crossed.
  ASSERT_TRUE(loaded->CalculatePath(kBeforeGap, kAcrossGap, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  // Reopening works on the loaded mesh in place, with no new load or build.
  loaded->SetLinkOpen(0, true);
  ASSERT_TRUE(loaded->CalculatePath(kBeforeGap, kAcrossGap, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST(NavMeshBake, BakeOfOtherInputOrDamagedBytesIsRefused) {
  const NavMeshBuildInput input = Course();
  auto built = NavMeshData::Build(input, CourseParams(), "course");
  ASSERT_NE(built, nullptr);
  const std::string bytes = WriteNavMeshBake(*built);

  NavMeshBuildInput wallMoved = CourseGeometry();
  for (Vector3& v : wallMoved.vertices) v.z += (v.x > 7.9f && v.x < 8.5f) ? 1.0f : 0.0f;
  wallMoved.links = CourseLinks();
  NavMeshBuildInput noLinks = CourseGeometry();
  NavMeshBuildParams taller = CourseParams();
  taller.agentHeight = 2.5f;
  std::string flipped = bytes;
  flipped[bytes.size() / 2] ^= 0x40;
  // Damage that a checksum written after it cannot catch: only the checks of the layers and tiles can.
  auto u32 = [](const std::string& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  const size_t firstLayer = 60 + 24 * input.links.size() + 4;
  size_t firstTile = firstLayer - 4;
  for (uint32_t i = 0; i < u32(bytes, 52); ++i) firstTile += 4 + u32(bytes, firstTile);
  firstTile += 4;
  dtMeshHeader tileHeader;
  std::memcpy(&tileHeader, bytes.data() + firstTile, sizeof(tileHeader));
  const size_t firstPoly = firstTile + ((sizeof(dtMeshHeader) + 3) & ~size_t(3)) + ((12 * tileHeader.vertCount + 3) & ~3);
  auto damaged = [&](size_t at, const void* with, size_t n) {
    std::string b = bytes;
    std::memcpy(b.data() + at, with, n);
    const uint64_t sum = NavMeshBakeChecksum(std::string_view(b).substr(0, b.size() - 8));
    std::memcpy(b.data() + b.size() - 8, &sum, 8);
    return b;
  };
  auto section = [](size_t n) { return (n + 3) & ~size_t(3); };
  const size_t firstDetail = firstPoly + section(sizeof(dtPoly) * tileHeader.polyCount) +
                             section(sizeof(dtLink) * tileHeader.maxLinkCount);
  const uint8_t noTriangles = 0;
  const float notANumber = std::numeric_limits<float>::quiet_NaN();
  const uint32_t notAMagic = 0x12345678, hugeCount = 1u << 24;
  const uint16_t pastTheLastVertex = 0xfff0;

  struct Case {
    const char* name;
    std::string bytes;
    NavMeshBuildInput input;
    NavMeshBuildParams params;
    NavMeshBakeStatus expect;
  };
  const Case cases[] = {
      {"geometry changed", bytes, wallMoved, CourseParams(), NavMeshBakeStatus::Mismatch},
      {"links removed", bytes, noLinks, CourseParams(), NavMeshBakeStatus::Mismatch},
      {"settings changed", bytes, input, taller, NavMeshBakeStatus::Mismatch},
      {"a flipped bit", flipped, input, CourseParams(), NavMeshBakeStatus::Corrupt},
      {"truncated", bytes.substr(0, bytes.size() - 100), input, CourseParams(), NavMeshBakeStatus::Corrupt},
      {"empty", std::string(), input, CourseParams(), NavMeshBakeStatus::Corrupt},
      {"not a bake", std::string(200, 'x'), input, CourseParams(), NavMeshBakeStatus::Corrupt},
      {"layer header, good checksum", damaged(firstLayer, &notAMagic, 4), input, CourseParams(),
       NavMeshBakeStatus::Corrupt},
      {"tile header, good checksum", damaged(firstTile, &notAMagic, 4), input, CourseParams(),
       NavMeshBakeStatus::Corrupt},
      {"tile polygon count, good checksum", damaged(firstTile + offsetof(dtMeshHeader, polyCount), &hugeCount, 4),
       input, CourseParams(), NavMeshBakeStatus::Corrupt},
      {"tile polygon corner, good checksum", damaged(firstPoly + offsetof(dtPoly, verts), &pastTheLastVertex, 2),
       input, CourseParams(), NavMeshBakeStatus::Corrupt},
      {"layer count, good checksum", damaged(52, &hugeCount, 4), input, CourseParams(), NavMeshBakeStatus::Corrupt},
      // Detour's closest-point query reads a triangle of every polygon's detail mesh.
      {"a detail mesh without triangles, good checksum",
       damaged(firstDetail + offsetof(dtPolyDetail, triCount), &noTriangles, 1), input, CourseParams(),
       NavMeshBakeStatus::Corrupt},
      {"a tile bound not a number, good checksum", damaged(firstTile + offsetof(dtMeshHeader, bmin), &notANumber, 4),
       input, CourseParams(), NavMeshBakeStatus::Corrupt},
      {"a tile vertex not a number, good checksum",
       damaged(firstTile + ((sizeof(dtMeshHeader) + 3) & ~size_t(3)) + 4, &notANumber, 4), input, CourseParams(),
       NavMeshBakeStatus::Corrupt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    NavMeshBakeStatus status = NavMeshBakeStatus::Loaded;
    EXPECT_EQ(ReadNavMeshBake(c.bytes, c.input, c.params, "course", status), nullptr);
    EXPECT_EQ(status, c.expect);
  }
}

// Round-trips input and settings through the text dump, then feeds it malformed text to separate
// what makes the whole read fail from what is merely reported and left out.
TEST(NavMeshDump, GeometryDumpKeepsTheInputAndSettingsExactly) {
  NavMeshBuildInput input = Course();
  // One area for each triangle, all 0 but the fourth, so a list that was dropped or shifted on the
  // way would change the hash.
  input.triangleAreas.assign(input.triangleCount(), 0);
  input.triangleAreas[3] = NavMesh::kJump;
  NavMeshBuildParams params = CourseParams();
  // 0.37 has no exact binary form, so equal hashes require the text to carry enough digits to
  // restore the same float.
  params.agentRadius = 0.37f;
  params.partition = NavMeshPartition::Monotone;
  NavMeshBuildInput read;
  NavMeshBuildParams readParams;
  ASSERT_TRUE(ReadGeometryDump(WriteGeometryDump(input, params), "dump", read, readParams));
  // Equal hashes stand in for a comparison field by field; the links' kind and name are looked at
  // directly as well.
  EXPECT_EQ(ComputeNavMeshInputHash(read, readParams), ComputeNavMeshInputHash(input, params));
  ASSERT_EQ(read.links.size(), 2u);
  EXPECT_EQ(read.links[1].kind, OffMeshLinkKind::DropDown);
  EXPECT_EQ(read.links[1].name, "Drop");

  LogCapture log;
  // Text whose top level is an array, and an object without usable geometry, fail as a whole.
  EXPECT_FALSE(ReadGeometryDump("[1, 2]", "bad.json", read, readParams));
  EXPECT_FALSE(ReadGeometryDump("{\"vertices\": []}", "bad.json", read, readParams));
  // Faulty elements do not fail the read: the first vertex has two coordinates and the link has no
  // end, yet the result is true. Each is logged with its path in the JSON.
  EXPECT_TRUE(ReadGeometryDump(R"({"vertices": [[0, 0], [1, 0, 0]], "indices": [0, 1, 1],
                                  "links": [{"start": [0, 0, 0]}]})",
                               "bad.json", read, readParams));
  // The read target still held the two links of the first dump, so zero also shows that old
  // content is cleared.
  EXPECT_EQ(read.links.size(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.json: /vertices/0"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.json: /links/0"));
}

// Points the global asset root at a temporary folder for the length of a test, so bakes can be
// written and loaded by relative path without touching real assets.
class NavMeshBakeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Root = std::filesystem::temp_directory_path() /
             ("lift-navbake-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted earlier run may have left under the same name; an old bake there
    // would spoil the tests.
    std::filesystem::remove_all(m_Root);
    std::filesystem::create_directories(m_Root / "Navigation");
    // Must be read before SetRoot replaces it, since TearDown needs it to put the process-wide
    // root back.
    m_OldRoot = AssetIO::Root();
    AssetIO::SetRoot(m_Root);
  }
  void TearDown() override {
    // The root is restored before the folder goes, so it does not point at a deleted directory.
    AssetIO::SetRoot(m_OldRoot);
    std::filesystem::remove_all(m_Root);
  }
  std::filesystem::path m_Root, m_OldRoot;
};

// The blocks share one file and depend on their order: it is loaded intact, then offered for
// changed input, and finally overwritten with a stub.
TEST_F(NavMeshBakeFiles, MatchingBakeIsLoadedStaleBakeIsRebuiltWithAWarning) {
  const NavMeshBuildInput input = Course();
  auto built = NavMeshData::Build(input, CourseParams(), "course");
  ASSERT_NE(built, nullptr);
  ASSERT_TRUE(SaveNavMeshBake(*built, m_Root / "Navigation/Course.navmesh"));
  // A finished save must leave no temporary file beside the bake.
  EXPECT_FALSE(std::filesystem::exists(m_Root / "Navigation/Course.navmesh.tmp"));

  NavMeshBakeStatus status;
  {
    LogCapture log;
    // This path is relative to the asset root, whereas the save above took the full path.
    auto loaded = LoadOrBuildNavMesh("Navigation/Course.navmesh", input, CourseParams(), "Course", &status);
    EXPECT_EQ(status, NavMeshBakeStatus::Loaded);
    ASSERT_NE(loaded, nullptr);
    // A matching bake loads silently; log entries are kept for the cases that fall back to a
    // build.
    EXPECT_EQ(log.Entries().size(), 0u);
  }
  {
    // The level changed after the bake: the wall is gone. The bake is refused and the new mesh built.
    NavMeshBuildInput changed;
    // Two floor slabs with their tops at y = 0: x 0 to 26 by z 0 to 10, and x 0 to 10 by z 12.5 to
    // 18, which keeps a 2.5 m gap between them.
    changed.AddBox({13, -0.1f, 5}, {26, 0.2f, 10});
    changed.AddBox({5, -0.1f, 15.25f}, {10, 0.2f, 5.5f});
    changed.links = CourseLinks();
    LogCapture log;
    auto rebuilt = LoadOrBuildNavMesh("Navigation/Course.navmesh", changed, CourseParams(), "Course", &status);
    EXPECT_EQ(status, NavMeshBakeStatus::Mismatch);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "other geometry or settings"));
    // The returned mesh carries the hash of the changed input, so it cannot have come from the
    // file.
    EXPECT_EQ(rebuilt->inputHash(), ComputeNavMeshInputHash(changed, CourseParams()));
    NavMeshPath straight;
    ASSERT_TRUE(rebuilt->CalculatePath(kWestOfWall, kEastOfWall, NavMesh::AllAreas, straight));
    EXPECT_EQ(straight.corners.size(), 2u) << "no wall to go round";
  }
  {
    // The stream is a temporary and closes at the end of the statement, so the 7 bytes are on disk
    // before the load opens the file. That is less than the bake's fixed header.
    std::ofstream(m_Root / "Navigation/Course.navmesh", std::ios::binary | std::ios::trunc) << "LIFTNAV";
    LogCapture log;
    auto rebuilt = LoadOrBuildNavMesh("Navigation/Course.navmesh", input, CourseParams(), "Course", &status);
    EXPECT_EQ(status, NavMeshBakeStatus::Corrupt);
    EXPECT_NE(rebuilt, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "damaged"));
  }
  // With no file at all the mesh is still built, and the status tells this apart from a refused
  // bake.
  auto fresh = LoadOrBuildNavMesh("Navigation/Missing.navmesh", input, CourseParams(), "Course", &status);
  EXPECT_EQ(status, NavMeshBakeStatus::Missing);
  EXPECT_NE(fresh, nullptr);
}

// A scene's bake is matched by a hash of what its colliders' triangles are made from (kind, shape
// fields, world pose), not of the triangles: every map edit that changes the triangles must change it.
class NavSceneInputHash : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateCourseColliders();
    m_Surface = SceneObject::Create("Navigation")->AddComponent<NavMeshSurface>();
    m_Surface->m_LayerMask = 1;  // the default layer only
    SceneObject* pillar = SceneObject::Create("Pillar");
    pillar->transform()->SetPosition({3, 1, 3});
    m_Sphere = pillar->AddComponent<SphereCollider>();
    // A child of the pillar, so that moving the pillar changes the capsule's world pose without
    // touching the capsule itself.
    SceneObject* post = SceneObject::Create("Post", pillar->transform());
    m_Capsule = post->AddComponent<CapsuleCollider>();
  }
  // Gathers the input with triangles switched off and hashes it with the surface's settings, as
  // when a bake is matched. The checks are EXPECTs because ASSERT cannot be used in a function
  // that returns a value.
  uint64_t Hash() {
    const NavMeshBuildInput in = NavigationSystem::CollectInput(*m_World.scene(), *m_Surface, false);
    EXPECT_TRUE(in.sourceHash.has_value());
    EXPECT_TRUE(in.vertices.empty()) << "no triangles are made to match a bake";
    return ComputeNavMeshInputHash(in, m_Surface->BuildParams());
  }
  // Searches root objects only and returns null for an unknown name. The callers use the result
  // unchecked, so a renamed fixture object would crash the test.
  SceneObject* Find(const std::string& name) {
    for (SceneObject* o : m_World.scene()->GetRootGameObjects())
      if (o->name() == name) return o;
    return nullptr;
  }

  Testing::EngineTestWorld m_World;
  NavMeshSurface* m_Surface = nullptr;
  SphereCollider* m_Sphere = nullptr;
  CapsuleCollider* m_Capsule = nullptr;
};

TEST_F(NavSceneInputHash, EveryEditOfTheGeometryChangesItAndNothingElseDoes) {
  const uint64_t level = Hash();
  EXPECT_EQ(Hash(), level) << "the same scene hashes the same";
  // Without the third argument the triangles are collected too; the hash must come out the same,
  // or a bake made from a full build would not match the quick check.
  const NavMeshBuildInput full = NavigationSystem::CollectInput(*m_World.scene(), *m_Surface);
  EXPECT_GT(full.triangleCount(), 0);
  EXPECT_EQ(ComputeNavMeshInputHash(full, m_Surface->BuildParams()), level) << "with or without the triangles";

  // An edit and its exact reverse. The undo must restore the very same values, since a difference
  // in one float would change the hash.
  struct Edit {
    const char* name;
    std::function<void()> apply, undo;
  };
  SceneObject* wall = Find("Wall");
  SceneObject* ramp = Find("Ramp");
  auto* box = wall->GetComponent<BoxCollider>();
  auto* mesh = ramp->GetComponent<MeshCollider>();
  // A copy, because SetMesh replaces the collider's own vertices and the undo needs the old ones.
  const std::vector<Vector3> rampVertices = mesh->m_Vertices;
  const Vector3 wallAt = wall->transform()->position();
  Transform* pillar = m_Sphere->transform();
  // The undo steps repeat the fixture's starting values, such as a 0.4 x 2 x 7 box, radius 0.5,
  // direction 1 and layer 0. Changing one in the fixture means changing it here. The lambdas hold
  // references to locals and must not outlive this test.
  const Edit edits[] = {
      {"a wall moved", [&] { wall->transform()->SetPosition(wallAt + Vector3(0, 0, 0.5f)); },
       [&] { wall->transform()->SetPosition(wallAt); }},
      {"a wall turned", [&] { wall->transform()->SetRotation(Euler(0, 30, 0)); },
       [&] { wall->transform()->SetRotation(Quaternion(1, 0, 0, 0)); }},
      {"a wall scaled", [&] { wall->transform()->SetLocalScale({1, 1.5f, 1}); },
       [&] { wall->transform()->SetLocalScale({1, 1, 1}); }},
      {"a box resized", [&] { box->SetSize({0.4f, 2, 8}); }, [&] { box->SetSize({0.4f, 2, 7}); }},
      {"a box's centre moved", [&] { box->SetCenter({0, 0, 1}); }, [&] { box->SetCenter({0, 0, 0}); }},
      {"a sphere's radius", [&] { m_Sphere->SetRadius(0.7f); }, [&] { m_Sphere->SetRadius(0.5f); }},
      {"a capsule's direction", [&] { m_Capsule->SetDirection(0); }, [&] { m_Capsule->SetDirection(1); }},
      {"a capsule's parent moved", [&] { pillar->SetPosition({3, 1, 4}); }, [&] { pillar->SetPosition({3, 1, 3}); }},
      {"a mesh vertex", [&] {
         auto v = rampVertices;
         v[1].y = 2.5f;
         mesh->SetMesh(v, mesh->m_Indices);
       },
       [&] { mesh->SetMesh(rampVertices, mesh->m_Indices); }},
      {"a collider made a trigger", [&] { box->SetIsTrigger(true); }, [&] { box->SetIsTrigger(false); }},
      {"a collider disabled", [&] { box->SetEnabled(false); }, [&] { box->SetEnabled(true); }},
      {"a collider off the surface's layers", [&] { wall->SetLayer(5); }, [&] { wall->SetLayer(0); }},
      {"a collider added", [&] { Find("Step")->AddComponent<SphereCollider>(); },
       [&] { DestroyImmediate(Find("Step")->GetComponent<SphereCollider>()); }},
  };
  // The edits share one scene, so the check after the undo also guarantees that the next edit
  // starts from the original level.
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    e.apply();
    EXPECT_NE(Hash(), level);
    e.undo();
    EXPECT_EQ(Hash(), level) << "undone";
  }
  SceneObject::Create("Empty")->transform()->SetPosition({1, 2, 3});
  EXPECT_EQ(Hash(), level) << "an object without colliders is no input";
}

}  // namespace
}  // namespace Engine
