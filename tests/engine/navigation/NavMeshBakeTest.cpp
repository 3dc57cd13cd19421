// Baked navmeshes: a bake loads back into a mesh that answers every query exactly as the built one;
// a bake of other input, or a damaged file, is refused and the mesh rebuilt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshDump.h"
#include "tests/engine/navigation/NavFixtures.h"

namespace Engine {
namespace {

using namespace NavFixtures;

struct Query {
  Vector3 from, to;
  int mask;
};
const Query kQueries[] = {
    {kWestOfWall, kEastOfWall, NavMesh::AllAreas},  {kBeforeGap, kAcrossGap, NavMesh::AllAreas},
    {kBeforeGap, kAcrossGap, 1 << NavMesh::kWalkable}, {kOnLedge, kBelowLedge, NavMesh::AllAreas},
    {kBelowLedge, kOnLedge, NavMesh::AllAreas},     {kOnStep, kAcrossGap, NavMesh::AllAreas},
};

void ExpectSameAnswers(const NavMeshData& a, const NavMeshData& b) {
  for (const Query& q : kQueries) {
    NavMeshPath pa, pb;
    EXPECT_EQ(a.CalculatePath(q.from, q.to, q.mask, pa), b.CalculatePath(q.from, q.to, q.mask, pb));
    EXPECT_EQ(pa.status, pb.status);
    ASSERT_EQ(pa.corners.size(), pb.corners.size());
    for (size_t i = 0; i < pa.corners.size(); ++i) {
      EXPECT_EQ(pa.corners[i], pb.corners[i]);
      EXPECT_EQ(pa.cornerLinks[i].valid, pb.cornerLinks[i].valid);
      EXPECT_EQ(pa.cornerLinks[i].kind, pb.cornerLinks[i].kind);
    }
    NavMeshHit ha, hb;
    EXPECT_EQ(a.SamplePosition(q.to + Vector3(0.3f, 0.7f, -0.2f), ha, 2.0f, q.mask),
              b.SamplePosition(q.to + Vector3(0.3f, 0.7f, -0.2f), hb, 2.0f, q.mask));
    EXPECT_EQ(ha.position, hb.position);
  }
}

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
  ASSERT_EQ(loaded->linkCount(), 2);
  EXPECT_TRUE(loaded->link(0).connected && loaded->link(1).connected);
  ExpectSameAnswers(*built, *loaded);
  // Baking the loaded mesh again gives the same file: nothing of the run-time state leaks in.
  built->SetLinkOpen(0, false);
  EXPECT_EQ(WriteNavMeshBake(*loaded), bytes);
  EXPECT_EQ(WriteNavMeshBake(*built), bytes);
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
  std::string badTileHeader = bytes;
  badTileHeader[32] ^= 0x01;  // Detour's magic, with a checksum that matches the damage
  {
    // Recompute the checksum so only the tile check can catch it.
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i + 8 < badTileHeader.size(); ++i) {
      h ^= static_cast<unsigned char>(badTileHeader[i]);
      h *= 0x100000001b3ull;
    }
    for (int i = 0; i < 8; ++i) badTileHeader[badTileHeader.size() - 8 + i] = static_cast<char>((h >> (8 * i)) & 0xff);
  }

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
      {"damaged tile with a good checksum", badTileHeader, input, CourseParams(), NavMeshBakeStatus::Corrupt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    NavMeshBakeStatus status = NavMeshBakeStatus::Loaded;
    EXPECT_EQ(ReadNavMeshBake(c.bytes, c.input, c.params, "course", status), nullptr);
    EXPECT_EQ(status, c.expect);
  }
}

TEST(NavMeshDump, GeometryDumpKeepsTheInputAndSettingsExactly) {
  NavMeshBuildInput input = Course();
  input.triangleAreas.assign(input.triangleCount(), 0);
  input.triangleAreas[3] = NavMesh::kJump;
  NavMeshBuildParams params = CourseParams();
  params.agentRadius = 0.37f;
  params.partition = NavMeshPartition::Monotone;
  NavMeshBuildInput read;
  NavMeshBuildParams readParams;
  ASSERT_TRUE(ReadGeometryDump(WriteGeometryDump(input, params), "dump", read, readParams));
  EXPECT_EQ(ComputeNavMeshInputHash(read, readParams), ComputeNavMeshInputHash(input, params));
  ASSERT_EQ(read.links.size(), 2u);
  EXPECT_EQ(read.links[1].kind, OffMeshLinkKind::DropDown);
  EXPECT_EQ(read.links[1].name, "Drop");

  LogCapture log;
  EXPECT_FALSE(ReadGeometryDump("[1, 2]", "bad.json", read, readParams));
  EXPECT_FALSE(ReadGeometryDump("{\"vertices\": []}", "bad.json", read, readParams));
  EXPECT_TRUE(ReadGeometryDump(R"({"vertices": [[0, 0], [1, 0, 0]], "indices": [0, 1, 1],
                                  "links": [{"start": [0, 0, 0]}]})",
                               "bad.json", read, readParams));
  EXPECT_EQ(read.links.size(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.json: /vertices/0"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.json: /links/0"));
}

class NavMeshBakeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Root = std::filesystem::temp_directory_path() /
             ("lift-navbake-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_Root);
    std::filesystem::create_directories(m_Root / "Navigation");
    m_OldRoot = AssetIO::Root();
    AssetIO::SetRoot(m_Root);
  }
  void TearDown() override {
    AssetIO::SetRoot(m_OldRoot);
    std::filesystem::remove_all(m_Root);
  }
  std::filesystem::path m_Root, m_OldRoot;
};

TEST_F(NavMeshBakeFiles, MatchingBakeIsLoadedStaleBakeIsRebuiltWithAWarning) {
  const NavMeshBuildInput input = Course();
  auto built = NavMeshData::Build(input, CourseParams(), "course");
  ASSERT_NE(built, nullptr);
  ASSERT_TRUE(SaveNavMeshBake(*built, m_Root / "Navigation/Course.navmesh"));
  EXPECT_FALSE(std::filesystem::exists(m_Root / "Navigation/Course.navmesh.tmp"));

  NavMeshBakeStatus status;
  {
    LogCapture log;
    auto loaded = LoadOrBuildNavMesh("Navigation/Course.navmesh", input, CourseParams(), "Course", &status);
    EXPECT_EQ(status, NavMeshBakeStatus::Loaded);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(log.Entries().size(), 0u);
  }
  {
    // The level changed after the bake: the wall is gone. The bake is refused and the new mesh built.
    NavMeshBuildInput changed;
    changed.AddBox({13, -0.1f, 5}, {26, 0.2f, 10});
    changed.AddBox({5, -0.1f, 15.25f}, {10, 0.2f, 5.5f});
    changed.links = CourseLinks();
    LogCapture log;
    auto rebuilt = LoadOrBuildNavMesh("Navigation/Course.navmesh", changed, CourseParams(), "Course", &status);
    EXPECT_EQ(status, NavMeshBakeStatus::Mismatch);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "other geometry or settings"));
    EXPECT_EQ(rebuilt->inputHash(), ComputeNavMeshInputHash(changed, CourseParams()));
    NavMeshPath straight;
    ASSERT_TRUE(rebuilt->CalculatePath(kWestOfWall, kEastOfWall, NavMesh::AllAreas, straight));
    EXPECT_EQ(straight.corners.size(), 2u) << "no wall to go round";
  }
  {
    std::ofstream(m_Root / "Navigation/Course.navmesh", std::ios::binary | std::ios::trunc) << "LIFTNAV";
    LogCapture log;
    auto rebuilt = LoadOrBuildNavMesh("Navigation/Course.navmesh", input, CourseParams(), "Course", &status);
    EXPECT_EQ(status, NavMeshBakeStatus::Corrupt);
    EXPECT_NE(rebuilt, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "damaged"));
  }
  auto fresh = LoadOrBuildNavMesh("Navigation/Missing.navmesh", input, CourseParams(), "Course", &status);
  EXPECT_EQ(status, NavMeshBakeStatus::Missing);
  EXPECT_NE(fresh, nullptr);
}

}  // namespace
}  // namespace Engine
