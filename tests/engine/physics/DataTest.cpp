// Physics components read from a scene file through the type registry.
#include <cstdlib>
#include <filesystem>

#include "engine/data/AssetIO.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsHarness.h"

namespace Engine::PhysicsTests {
namespace {

// Saves the asset root before pointing it at the physics fixtures and restores it in TearDown,
// since the root is set through a static call and would otherwise carry over into later tests.
class DataTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    m_OldRoot = AssetIO::Root();
    const char* fixtures = std::getenv("LIFT_FIXTURES");
    // Without LIFT_FIXTURES the path is relative, so the test must then run from the directory
    // that holds tests/fixtures.
    AssetIO::SetRoot(std::filesystem::path(fixtures ? fixtures : "tests/fixtures") / "physics");
    InitializeData();
    RegisterPhysicsTypes();
  }
  void TearDown() override {
    PhysicsTest::TearDown();
    AssetIO::SetRoot(m_OldRoot);
  }
  std::filesystem::path m_OldRoot;
};

TEST_F(DataTest, SceneFileBuildsCollidersBodiesAndJoints) {
  LogCapture capture;
  Scene* room = SceneManager::LoadScene("CrateRoom");
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  // Returns the first object whose transform has this name, or null when there is none.
  auto find = [](const char* name) {
    for (auto* c : FindObjectsOfType<Transform>())
      if (c->name() == name) return c->gameObject();
    return static_cast<SceneObject*>(nullptr);
  };
  SceneObject* crate = find("Crate");
  SceneObject* zone = find("Zone");
  SceneObject* hand = find("Hand");
  ASSERT_TRUE(crate && zone && hand);

  auto* shell = find("CrateShell")->GetComponent<BoxCollider>();
  EXPECT_EQ(shell->attachedRigidbody(), crate->GetComponent<Rigidbody>());
  EXPECT_EQ(crate->GetComponent<Rigidbody>()->mass(), 5.0f);
  auto* zoneCollider = zone->GetComponent<SphereCollider>();
  EXPECT_TRUE(zoneCollider->isTrigger());
  EXPECT_EQ(zoneCollider->radius(), 1.5f);
  auto* joint = hand->GetComponent<CharacterJoint>();
  EXPECT_EQ(joint->connectedBody(), find("Arm")->GetComponent<Rigidbody>());
  EXPECT_TRUE(joint->IsActive());

  // 120 frames of 0.02 s are 2.4 s of simulation, in which the crate settles and the hand comes to
  // hang still.
  Frames(120);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
  // The hand hangs from the arm's bottom.
  EXPECT_NEAR(hand->transform()->position().y, 6.0f, 0.05f);
  // The ramp mesh rises from 0 to 1 along x.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(6, 5, 0), Vector3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->name(), "Ramp");
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  // The mask 1 << 3 limits the ray to layer 3, and Collide asks for triggers to be reported, which
  // the zone is.
  ASSERT_TRUE(Physics::Raycast(Vector3(-5, 5, 0), Vector3(0, -1, 0), hit, 100, 1 << 3, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider, zoneCollider);

  // Unloading the scene takes everything out of the world.
  SceneManager::UnloadSceneAsync(room);
  // The unload is asynchronous, so frames have to run before the counts can be read.
  Frames(2);
  EXPECT_EQ(PhysicsWorld::Instance()->colliderCount(), 0);
  EXPECT_EQ(PhysicsWorld::Instance()->bodyCount(), 0);
  // This is the ray that hit the ramp above.
  EXPECT_FALSE(Physics::Raycast(Vector3(6, 5, 0), Vector3(0, -1, 0), hit));
}

}  // namespace
}  // namespace Engine::PhysicsTests
