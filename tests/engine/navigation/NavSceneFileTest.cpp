// The course as a scene file (tests/fixtures/navigation/Scenes/NavCourse.json): loading the scene
// builds its navmesh from its colliders, settings asset and link components; a bake written for it
// is used on the next load, and one made before the level changed is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/Resources.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/navigation/NavFixtures.h"
#include "tests/support/EngineTestWorld.h"

namespace Engine {
namespace {

using namespace NavFixtures;

class NavSceneFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* fixtures = std::getenv("LIFT_FIXTURES");
    m_Source = std::filesystem::path(fixtures ? fixtures : "tests/fixtures") / "navigation";
    // A copy, so bakes written by the tests stay out of the source tree.
    m_Root = std::filesystem::temp_directory_path() /
             ("lift-navscene-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(m_Root);
    std::filesystem::copy(m_Source, m_Root, std::filesystem::copy_options::recursive);
    m_OldRoot = AssetIO::Root();
    AssetIO::SetRoot(m_Root);
    Resources::Clear();
    InitializeData();
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    m_Nav = NavigationSystem::Install();
  }
  void TearDown() override {
    Testing::EngineTestWorld::ResetEngine();
    Resources::Clear();
    AssetIO::SetRoot(m_OldRoot);
    std::filesystem::remove_all(m_Root);
  }

  Testing::EngineTestWorld m_World{Testing::EngineTestWorld::Options{1.0f / 60.0f, 1, ""}};
  NavigationSystem* m_Nav = nullptr;
  std::filesystem::path m_Source, m_Root, m_OldRoot;
};

TEST_F(NavSceneFile, LoadingTheSceneBuildsItsNavmeshWithItsLinks) {
  LogCapture log;
  Scene* scene = SceneManager::LoadScene("NavCourse");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);
  ASSERT_EQ(m_Nav->NavMeshes().size(), 1u);
  NavMeshData* mesh = m_Nav->NavMeshes()[0];
  EXPECT_EQ(mesh->name(), "NavCourse");
  ASSERT_EQ(mesh->linkCount(), 2);
  EXPECT_TRUE(mesh->link(0).connected && mesh->link(1).connected);

  // The same answers as the course built from triangles.
  auto reference = NavMeshData::Build(Course(), CourseParams(), "reference");
  struct Query {
    Vector3 from, to;
  };
  for (const Query& q : {Query{kWestOfWall, kEastOfWall}, Query{kBeforeGap, kAcrossGap}, Query{kOnLedge, kBelowLedge},
                         Query{kBelowLedge, kOnLedge}}) {
    NavMeshPath a, b;
    ASSERT_TRUE(mesh->CalculatePath(q.from, q.to, NavMesh::AllAreas, a));
    ASSERT_TRUE(reference->CalculatePath(q.from, q.to, NavMesh::AllAreas, b));
    EXPECT_EQ(a.status, b.status);
    EXPECT_NEAR(a.Length(), b.Length(), 0.3f);
    int linksA = 0, linksB = 0;
    for (size_t i = 0; i < a.corners.size(); ++i) linksA += a.IsOffMeshLinkStart(static_cast<int>(i));
    for (size_t i = 0; i < b.corners.size(); ++i) linksB += b.IsOffMeshLinkStart(static_cast<int>(i));
    EXPECT_EQ(linksA, linksB);
  }
  // The trigger box is not ground: the floor under it is walkable at floor height.
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({2, 0.5f, 2}, hit, 1.0f, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);

  // The agent authored in the scene has its fields, stands on the mesh and uses the links' components.
  NavMeshAgent* runner = FindObjectOfType<NavMeshAgent>();
  ASSERT_NE(runner, nullptr);
  EXPECT_FLOAT_EQ(runner->speed(), 5.0f);
  EXPECT_FALSE(runner->autoTraverseOffMeshLink());
  EXPECT_EQ(runner->obstacleAvoidanceType(), ObstacleAvoidanceType::LowQualityObstacleAvoidance);
  ASSERT_TRUE(runner->isOnNavMesh()) << "joined the navmesh as soon as its scene's mesh was built";
  ASSERT_TRUE(runner->SetDestination(kAcrossGap));
  for (int i = 0; i < 600 && !runner->isOnOffMeshLink(); ++i) m_World.Step();
  ASSERT_TRUE(runner->isOnOffMeshLink());
  const OffMeshLinkData link = runner->currentOffMeshLinkData();
  ASSERT_NE(link.offMeshLink.Get(), nullptr);
  EXPECT_EQ(link.offMeshLink->gameObject()->name(), "GapJump");
  EXPECT_EQ(link.kind, OffMeshLinkKind::JumpAcross);

  // Unloading the scene takes its navmesh away.
  SceneManager::UnloadSceneAsync(scene);
  m_World.Step();
  EXPECT_TRUE(m_Nav->NavMeshes().empty());
}

TEST_F(NavSceneFile, BakeIsUsedWhileTheSceneMatchesItAndRebuiltWhenNot) {
  // Bake the scene as the baker does, into the assets folder the game reads.
  Scene* scene = SceneManager::LoadScene("NavCourse");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(m_Nav->lastBakeStatus(), NavMeshBakeStatus::Missing);
  NavMeshSurface* surface = FindObjectOfType<NavMeshSurface>();
  ASSERT_NE(surface, nullptr);
  ASSERT_TRUE(SaveNavMeshBake(*m_Nav->NavMeshes()[0], m_Root / surface->BakePath(*scene)));
  EXPECT_EQ(surface->BakePath(*scene), "Navigation/NavCourse.navmesh");
  NavMeshPath built;
  ASSERT_TRUE(NavMesh::CalculatePath(kBeforeGap, kAcrossGap, NavMesh::AllAreas, built));

  scene = SceneManager::LoadScene("NavCourse");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(m_Nav->lastBakeStatus(), NavMeshBakeStatus::Loaded);
  ASSERT_EQ(m_Nav->NavMeshes().size(), 1u);
  NavMeshPath loaded;
  ASSERT_TRUE(NavMesh::CalculatePath(kBeforeGap, kAcrossGap, NavMesh::AllAreas, loaded));
  EXPECT_EQ(loaded.corners, built.corners);
  EXPECT_NE(m_Nav->NavMeshes()[0]->link(0).source.component.Get(), nullptr) << "links rebound to the new scene";

  // The level changes (the wall grows) after the bake: the bake is refused with a warning and rebuilt.
  std::string text;
  ASSERT_TRUE(AssetIO::ReadFile("Scenes/NavCourse.json", text));
  const std::string wall = "\"m_Size\": [0.4, 2, 7]";
  ASSERT_NE(text.find(wall), std::string::npos);
  text.replace(text.find(wall), wall.size(), "\"m_Size\": [0.4, 2, 9]");
  std::ofstream(m_Root / "Scenes/NavCourse.json", std::ios::trunc) << text;
  LogCapture log;
  scene = SceneManager::LoadScene("NavCourse");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(m_Nav->lastBakeStatus(), NavMeshBakeStatus::Mismatch);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Navigation/NavCourse.navmesh was made from other geometry"));
  ASSERT_EQ(m_Nav->NavMeshes().size(), 1u);
  NavMeshPath round;
  ASSERT_TRUE(NavMesh::CalculatePath(kWestOfWall, kEastOfWall, NavMesh::AllAreas, round));
  EXPECT_TRUE(std::any_of(round.corners.begin(), round.corners.end(), [](const Vector3& c) { return c.z > 8.3f; }))
      << "goes round the longer wall";
}

}  // namespace
}  // namespace Engine
