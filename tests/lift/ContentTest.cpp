// The elevator game's authored content: every template and data asset loads cleanly, and the Office is
// the floor it is meant to be (size, holes and catch floor, steps, ramp, ledge, markers over the floor).
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/BaseModeData.h"
#include "framework/FrameworkManager.h"
#include "framework/SpawnPoint.h"
#include "lift/LiftGameData.h"
#include "lift/LiftMap.h"
#include "lift/LiftMapData.h"
#include "lift/LiftMode.h"
#include "lift/LiftObject.h"
#include "lift/RespawnCollider.h"
#include "lift/Task.h"
#include "lift/TaskSpawnPoint.h"
#include "lift/Waypoint.h"
#include "tests/lift/LiftTestWorld.h"

namespace LiftTest {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Vector3;

TEST(ContentFiles, EveryTemplateAndDataAssetLoadsWithoutAnError) {
  // LiftFixture leaves gtest's pure virtual TestBody open, so a local subclass fills it in to make
  // an object. gtest does not call SetUp on this one, so no map is booted.
  struct World : LiftFixture {
    void TestBody() override {}
  } fixture;
  LogCapture log;
  for (const char* path :
       {"Templates/Machine", "Templates/Characters/Player", "Templates/Characters/Bot", "Templates/Characters/Enemy",
        "Templates/Modes/LiftMode", "Templates/NetworkManager", "Templates/UI/MachineIndicator",
        "Templates/UI/ElevatorIndicator", "Enemies/Enemy_Guard", "Enemies/Enemy_Janitor"}) {
    auto t = Engine::Resources::Load<Engine::Template>(path);
    // A null template ends the test here, because the next line dereferences it.
    ASSERT_NE(t, nullptr) << path;
    EXPECT_NE(t->Instantiate(), nullptr) << path;
  }
  // The asset is loaded as its base type and then cast. The cast gives null both for a failed load
  // and for an asset of another class, so one assertion covers both.
  auto game = std::dynamic_pointer_cast<Framework::Lift::LiftGameData>(
      Engine::Resources::Load<Framework::GameData>("GameData"));
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->DefaultPlayerSkin(), "Character_2");
  EXPECT_NE(game->MiniGameSuccessSounds(), nullptr);
  EXPECT_NE(game->MiniGameFailSounds(), nullptr);
  auto mode = std::dynamic_pointer_cast<Framework::FrameworkModeData>(Framework::BaseModeData::LoadMode(0));
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->BotCount(), 5);
  EXPECT_NE(mode->ModePrefab(), nullptr);
  const struct {
    const char* path;
    const char* scene;
    int tasks, enemies;
  } maps[] = {{"Maps/Office", "Office", 3, 2}, {"Maps/TestSingleMachine", "TestSingleMachine", 1, 0}};
  for (const auto& m : maps) {
    auto data = Engine::Resources::Load<Framework::Lift::LiftMapData>(m.path);
    ASSERT_NE(data, nullptr) << m.path;
    EXPECT_EQ(data->SceneName(), m.scene);
    EXPECT_EQ(data->TaskCount(), m.tasks);
    EXPECT_EQ(data->EnemyCount(), m.enemies);
    EXPECT_NE(data->MapMusic(), nullptr) << m.path;
  }
  // The count gives the verdict. The loop after it adds the text of each captured error, so a
  // failure tells which asset was at fault.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  for (const auto& e : log.Entries())
    if (e.level == LogLevel::Error) ADD_FAILURE() << e.message;
}

class OfficeTest : public LiftFixture {
 protected:
  // The capture starts after BootGame, so the errors that fail a test here are those logged while
  // the floor starts. A failed ASSERT_TRUE in SetUp makes gtest skip the test body.
  void SetUp() override {
    BootGame({"Maps/Office"});
    LogCapture log;
    ASSERT_TRUE(StartFloor());
    for (const auto& e : log.Entries())
      if (e.level == LogLevel::Error) ADD_FAILURE() << e.message;
  }
  /// The first surface below `from` that is not a character; its height, or -100 for none.
  static float GroundBelow(float x, float z, Engine::Collider** hitCollider = nullptr) {
    // The ray starts at height 10 and is 100 m long, so it ends at -90. A result of -100 can
    // therefore not be mistaken for a real surface.
    Engine::RaycastHit hit;
    // Clearing bit 20 takes the character layer out of the mask. Without that, somebody standing
    // at the spot would be measured instead of the ground.
    const int notCharacters = Engine::Physics::DefaultRaycastLayers & ~(1 << 20);
    if (!Engine::Physics::Raycast(Vector3(x, 10, z), Engine::Vec3::down, hit, 100, notCharacters,
                                  Engine::QueryTriggerInteraction::Ignore))
      return -100;
    // On a miss the caller's pointer stays as it was, so callers set it to null first.
    if (hitCollider) *hitCollider = hit.collider;
    return hit.point.y;
  }
};

TEST_F(OfficeTest, IsAFortyMetreFloorWithAHoleOverTheCatchFloor) {
  Engine::RaycastHit hit;
  const int notCharacters = Engine::Physics::DefaultRaycastLayers & ~(1 << 20);
  // Four rays from the middle, each hitting at 20 m, make the floor 40 m across both ways. At 3.5
  // m up they pass over the 2 m ledge and the 1.5 m platform.
  for (Vector3 dir : {Engine::Vec3::forward, Engine::Vec3::back, Engine::Vec3::left, Engine::Vec3::right}) {
    ASSERT_TRUE(Engine::Physics::Raycast(Vector3(0, 3.5f, 0), dir, hit, 100, notCharacters,
                                         Engine::QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, 20.0f, 0.01f);
  }
  Engine::Collider* below = nullptr;
  // The catch floor lies 8 m below the floor and has to carry the RespawnCollider, which is why
  // the hit collider is fetched too. The second probe, 2.1 m to the side, must find solid floor at
  // 0.
  EXPECT_NEAR(GroundBelow(12, -12, &below), -8.0f, 0.01f) << "the hole";
  ASSERT_NE(below, nullptr);
  EXPECT_NE(below->GetComponent<Framework::Lift::RespawnCollider>(), nullptr);
  EXPECT_NEAR(GroundBelow(9.9f, -12), 0.0f, 0.01f) << "the floor beside it";
}

TEST_F(OfficeTest, HasStepsARampAndALedgeForTheMovementAbilities) {
  // One probe per step, going up with z. The expected heights are 0.3, 0.6, 0.9 and 1.2 m.
  const float steps[] = {GroundBelow(-14, -4.5f), GroundBelow(-14, -3.5f), GroundBelow(-14, -2.5f),
                         GroundBelow(-14, -0.5f)};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(steps[i], 0.3f * static_cast<float>(i + 1), 0.01f) << "step " << i + 1;
  // From 0.05 at z = -5.8 to 0.75 at z = -3 the ramp climbs 0.7 m in 2.8 m, a slope of 0.25. It
  // would thus reach 1.5 at z = 0, and the probe at z = 2 lies on the flat platform.
  EXPECT_NEAR(GroundBelow(5.5f, -5.8f), 0.05f, 0.03f) << "the ramp's foot";
  EXPECT_NEAR(GroundBelow(5.5f, -3), 0.75f, 0.03f) << "half way up";
  EXPECT_NEAR(GroundBelow(5.5f, 2), 1.5f, 0.01f) << "the platform it leads to";
  EXPECT_NEAR(GroundBelow(-14, 12), 2.0f, 0.01f) << "the top of the 2 m ledge";
}

TEST_F(OfficeTest, EveryMarkerStandsOverTheFloorAndTheElevatorIsComplete) {
  Framework::Lift::LiftMap* map = Map();
  int players = 0;
  for (const auto& point : map->SpawnPoints()) {
    // The comparison adds 1 for a PlayerSpawnPoint and 0 for other kinds of point.
    players += dynamic_cast<Framework::PlayerSpawnPoint*>(point.Get()) != nullptr;
    const Vector3 p = point->transform()->position();
    // A marker over the hole would read -8 here and one over the ledge 2, so 0 means plain floor.
    EXPECT_NEAR(GroundBelow(p.x, p.z), 0.0f, 0.01f) << point->name();
  }
  EXPECT_EQ(players, 1);
  EXPECT_GE(map->SpawnPoints().size(), 7u) << "the player's point and at least six others";
  EXPECT_EQ(map->EnemySpawnPoints().size(), 3u);
  for (const auto& point : map->EnemySpawnPoints()) {
    const Vector3 p = point->transform()->position();
    EXPECT_NEAR(GroundBelow(p.x, p.z), 0.0f, 0.01f) << point->name();
  }
  EXPECT_GE(map->EnemyWaypoints().size(), 6u);
  for (const auto& point : map->EnemyWaypoints()) {
    const Vector3 p = point->transform()->position();
    EXPECT_NEAR(GroundBelow(p.x, p.z), 0.0f, 0.01f) << point->name();
  }
  auto points = map->m_TasksParent->gameObject()->GetComponentsInChildren<Framework::Tasks::TaskSpawnPoint>();
  EXPECT_GE(points.size(), 6u);
  for (auto* point : points) {
    // Machines stand on some of the points: look beside the machine's body, where its users stand.
    const Vector3 p = point->transform()->position();
    // GroundBelow takes just x and z, so the point's own height is checked separately.
    EXPECT_NEAR(p.y, 0.0f, 1e-4f) << point->name();
    // The probes go down 1 m from the point on four sides, so a step, a ledge or the hole next to
    // a machine would fail.
    for (Vector3 side : {Engine::Vec3::left, Engine::Vec3::right, Engine::Vec3::forward, Engine::Vec3::back})
      EXPECT_NEAR(GroundBelow(p.x + side.x, p.z + side.z), 0.0f, 0.01f) << point->name() << ": room to work around it";
  }

  Framework::Lift::LiftObject* lift = Lift();
  ASSERT_NE(lift, nullptr);
  auto* trigger = lift->GetComponent<Engine::Collider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->isTrigger());
  ASSERT_NE(lift->BotAwaitPoint(), nullptr);
  // The await point has to lie within the trigger's bounds. It is tested 1 m above its own
  // position, at body height instead of at the feet.
  EXPECT_TRUE(trigger->bounds().Contains(lift->BotAwaitPoint()->position() + Vector3(0, 1, 0)));
  // These are the same 3 and 15 seconds that ElevatorTest measures on an elevator with its default
  // fields.
  EXPECT_EQ(lift->LiftOpenTime(), 3);
  EXPECT_EQ(lift->LiftCloseTime(), 15);
}

}  // namespace
}  // namespace LiftTest
