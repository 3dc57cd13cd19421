// The floor maps beside the Office (Warehouse, Laboratory, Rooftop), each played as the game plays it:
// a floor of 30 to 50 m with its markers where the mode needs them, every place the game sends a
// character reachable on foot, navmesh links that jump a gap and drop off a ledge, ledges the player
// catches with a jump and climbs, a catch floor under every hole, and a floor the autopilot wins when
// the bots do their share of the work.
#include <algorithm>
#include <string>
#include <vector>

#include "ai/NpcEnemyAgent.h"
#include "app/Autopilot.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterLocomotionHandler.h"
#include "character/Hang.h"
#include "character/MovementAbilities.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "framework/FrameworkManager.h"
#include "framework/GameFinish.h"
#include "framework/MapManager.h"
#include "framework/SpawnPoint.h"
#include "lift/LiftMap.h"
#include "lift/LiftMapData.h"
#include "lift/LiftMode.h"
#include "lift/LiftObject.h"
#include "lift/RespawnCollider.h"
#include "lift/Task.h"
#include "lift/TaskSpawnPoint.h"
#include "lift/Waypoint.h"
#include "tests/lift/LiftTestWorld.h"
#include "toolkit/EventHandler.h"

namespace LiftTest {
namespace {

using Engine::Vector3;
using Framework::GameFinish;

/// Where a ledge is caught: the feet at its foot, facing its wall, and the height of its top.
struct Ledge {
  const char* what;
  Vector3 feet;
  float yaw;
  float top;
};

struct FloorMap {
  const char* name;
  bool hasHoles;
  std::vector<Ledge> ledges;
};

std::string Name(const ::testing::TestParamInfo<FloorMap>& info) { return info.param.name; }

const FloorMap kMaps[] = {
    {"Warehouse",
     false,
     {{"the mezzanine's east face", {-10.6f, 0, 8}, 270, 3.0f},
      {"the crate wall", {17.6f, 0, 8}, 90, 2.2f},
      {"a shelving rack", {-2.95f, 0, -6}, 270, 2.2f}}},
    {"Laboratory",
     true,
     {{"the pit's north wall, from inside", {-2, -2.4f, 4.6f}, 0, 0.0f},
      {"the pit's east wall, from inside", {5.6f, -2.4f, -2}, 90, 0.0f},
      {"the cryo plinth", {16.1f, 0, -15}, 90, 2.3f}}},
    {"Rooftop",
     true,
     {{"the upper deck's west face", {7.6f, 0, 2}, 90, 2.4f},
      {"the generator", {-19.1f, 0, 6.5f}, 270, 2.2f}}},
};

constexpr int kNotCharacters = Engine::Physics::DefaultRaycastLayers & ~(1 << 20);

class FloorMapsTest : public LiftFixture, public ::testing::WithParamInterface<FloorMap> {
 protected:
  FloorMapsTest() {
    Engine::Application::AddSystem(std::make_shared<Engine::InputSystem>());
    Engine::NavigationSystem::Install();
  }
  ~FloorMapsTest() override { Engine::Input::Reset(); }

  void SetUp() override {
    BootGame({std::string("Maps/") + GetParam().name});
    Engine::LogCapture log;
    ASSERT_TRUE(StartFloor());
    for (const auto& e : log.Entries())
      if (e.level == Engine::LogLevel::Error) ADD_FAILURE() << e.message;
    data = dynamic_cast<Framework::Lift::LiftMapData*>(Framework::Maps::MapManager::Instance()->CurrentMapData());
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->SceneName(), GetParam().name);
  }

  static int WalkingAreas() { return Engine::NavMesh::AllAreas & ~(1 << Engine::NavMesh::GetAreaFromName("Jump")); }

  /// The navmesh point within `radius` of `p` and at its height (a level above or below does not count).
  static bool OnMesh(const Vector3& p, Engine::NavMeshHit& hit, float radius = 1.0f) {
    return Engine::NavMesh::SamplePosition(p, hit, radius, Engine::NavMesh::AllAreas) && std::fabs(hit.position.y - p.y) < 0.3f;
  }

  /// Whether a path with `areas` leads from `from` all the way to `to` (both put on the mesh first).
  static bool Reaches(const Vector3& from, const Vector3& to, int areas, Engine::NavMeshPath* out = nullptr) {
    Engine::NavMeshHit a, b;
    if (!OnMesh(from, a) || !OnMesh(to, b, 1.6f)) return false;
    Engine::NavMeshPath path;
    const bool found = Engine::NavMesh::CalculatePath(a.position, b.position, areas, path) &&
                       path.status == Engine::NavMeshPathStatus::PathComplete;
    if (out) *out = path;
    return found;
  }

  /// The extent of the map's static boxes (the catch floor left out).
  void Extent(Vector3& min, Vector3& max) const {
    min = Vector3(1e9f);
    max = Vector3(-1e9f);
    for (Engine::SceneObject* root : Map()->gameObject()->scene()->GetRootGameObjects())
      for (Engine::BoxCollider* box : root->GetComponentsInChildren<Engine::BoxCollider>())
        if (!box->isTrigger() && !box->GetComponent<Framework::Lift::RespawnCollider>() &&
            !box->GetComponentInParent<Engine::Rigidbody>()) {
          const Engine::Bounds b = box->bounds();
          min = glm::min(min, b.min());
          max = glm::max(max, b.max());
        }
  }

  Framework::Lift::LiftMapData* data = nullptr;
  std::vector<GameFinish> finishes;
};

TEST_P(FloorMapsTest, IsAFloorOfThirtyToFiftyMetresWithTheMarkersTheModeNeeds) {
  Vector3 min, max;
  Extent(min, max);
  EXPECT_GE(max.x - min.x, 30.0f);
  EXPECT_LE(max.x - min.x, 51.0f);  // the outer walls' half metre on either side
  EXPECT_GE(max.z - min.z, 30.0f);
  EXPECT_LE(max.z - min.z, 51.0f);

  Framework::Lift::LiftMap* map = Map();
  int players = 0;
  for (const auto& point : map->SpawnPoints()) {
    players += dynamic_cast<Framework::PlayerSpawnPoint*>(point.Get()) != nullptr;
    Engine::RaycastHit hit;
    const Vector3 p = point->transform()->position();
    ASSERT_TRUE(Engine::Physics::Raycast(p, Engine::Vec3::down, hit, 2, kNotCharacters, Engine::QueryTriggerInteraction::Ignore))
        << point->name();
    EXPECT_NEAR(hit.distance, 0.5f, 0.05f) << point->name() << " stands half a metre over its floor";
  }
  EXPECT_EQ(players, 1);
  EXPECT_GE(map->SpawnPoints().size(), 6u) << "the player's point and one for each bot";

  auto taskPoints = map->m_TasksParent->gameObject()->GetComponentsInChildren<Framework::Tasks::TaskSpawnPoint>();
  EXPECT_GT(static_cast<int>(taskPoints.size()), data->TaskCount()) << "more places than machines, so they move about";
  EXPECT_EQ(static_cast<int>(map->Tasks().size()), data->TaskCount());
  EXPECT_GE(static_cast<int>(map->EnemySpawnPoints().size()), data->EnemyCount());

  // The patrol covers the floor: its waypoints lie on the navmesh and span most of it each way.
  Vector3 wMin(1e9f), wMax(-1e9f);
  for (const auto& waypoint : map->EnemyWaypoints()) {
    const Vector3 p = waypoint->transform()->position();
    Engine::NavMeshHit hit;
    EXPECT_TRUE(OnMesh(p, hit)) << waypoint->name();
    wMin = glm::min(wMin, p);
    wMax = glm::max(wMax, p);
  }
  EXPECT_GE(map->EnemyWaypoints().size(), 8u);
  EXPECT_GT(wMax.x - wMin.x, 0.7f * (max.x - min.x));
  EXPECT_GT(wMax.z - wMin.z, 0.7f * (max.z - min.z));
}

TEST_P(FloorMapsTest, EveryPlaceTheGameSendsACharacterIsReachableOnFoot) {
  Framework::Lift::LiftMap* map = Map();
  const Vector3 start = Player()->transform()->position();
  for (auto* point : map->m_TasksParent->gameObject()->GetComponentsInChildren<Framework::Tasks::TaskSpawnPoint>())
    EXPECT_TRUE(Reaches(start, point->transform()->position(), WalkingAreas())) << point->name();
  for (const auto& waypoint : map->EnemyWaypoints())
    EXPECT_TRUE(Reaches(start, waypoint->transform()->position(), WalkingAreas())) << waypoint->name();
  for (const auto& spawn : map->EnemySpawnPoints())
    EXPECT_TRUE(Reaches(start, spawn->transform()->position() - Vector3(0, 0.5f, 0), WalkingAreas())) << spawn->name();
  for (const auto& spawn : map->SpawnPoints())
    EXPECT_TRUE(Reaches(start, spawn->transform()->position() - Vector3(0, 0.5f, 0), WalkingAreas())) << spawn->name();
  ASSERT_NE(Lift()->BotAwaitPoint(), nullptr);
  EXPECT_TRUE(Reaches(start, Lift()->BotAwaitPoint()->position(), WalkingAreas())) << "the elevator";
}

TEST_P(FloorMapsTest, NavmeshLinksJumpAGapAndDropOffALedge) {
  std::vector<Engine::OffMeshLink*> links;
  for (Engine::SceneObject* root : Map()->gameObject()->scene()->GetRootGameObjects())
    for (Engine::OffMeshLink* link : root->GetComponentsInChildren<Engine::OffMeshLink>()) links.push_back(link);
  const auto count = [&](Engine::OffMeshLinkKind kind) {
    return std::count_if(links.begin(), links.end(), [&](auto* l) { return l->m_Kind == kind; });
  };
  EXPECT_GE(count(Engine::OffMeshLinkKind::JumpAcross), 1);
  EXPECT_GE(count(Engine::OffMeshLinkKind::DropDown), 1);
  for (Engine::OffMeshLink* link : links) {
    SCOPED_TRACE(link->name());
    const Vector3 a = link->transform()->TransformPoint(link->m_StartPoint);
    const Vector3 b = link->transform()->TransformPoint(link->m_EndPoint);
    Vector3 along = b - a;
    along.y = 0;
    along = glm::normalize(along);
    // From a step before the start to a step past the end, the shortest way is over the link.
    Engine::NavMeshPath path;
    ASSERT_TRUE(Reaches(a - along * 1.2f, b + along * 1.2f, Engine::NavMesh::AllAreas, &path));
    bool crossed = false;
    for (size_t i = 0; i < path.corners.size(); ++i)
      crossed |= path.IsOffMeshLinkStart(static_cast<int>(i)) && path.cornerLinks[i].offMeshLink.Get() == link;
    EXPECT_TRUE(crossed) << "the path goes round instead of over the link";
    // A drop is one way: the way back up does not take it.
    if (link->m_Kind == Engine::OffMeshLinkKind::DropDown) {
      Engine::NavMeshPath back;
      Reaches(b + along * 1.2f, a - along * 1.2f, Engine::NavMesh::AllAreas, &back);
      for (size_t i = 0; i < back.corners.size(); ++i)
        EXPECT_FALSE(back.IsOffMeshLinkStart(static_cast<int>(i)) && back.cornerLinks[i].offMeshLink.Get() == link);
    }
  }
}

TEST_P(FloorMapsTest, ThePlayerJumpsAtEachLedgeCatchesItAndClimbsOnTop) {
  ASSERT_GE(GetParam().ledges.size(), 2u);
  auto* player = Player();
  auto* motor = player->GetComponent<Controller::Character::CharacterLocomotion>();
  auto* handler = player->GetComponent<Controller::Character::CharacterLocomotionHandler>();
  auto* abilities = player->GetComponent<Controller::Character::CharacterAbilities>();
  auto* hang = abilities->GetAbility<Controller::Character::Hang>();
  ASSERT_NE(hang, nullptr);
  for (const Ledge& ledge : GetParam().ledges) {
    SCOPED_TRACE(ledge.what);
    const float top = ledge.top;
    motor->Teleport(ledge.feet);
    player->transform()->SetPosition(ledge.feet);
    handler->Rotate(ledge.yaw);
    ASSERT_TRUE(StepUntil([&] { return motor->IsGrounded(); }, 1));
    StepSeconds(0.2f);
    ASSERT_TRUE(abilities->TryStartAbility<Controller::Character::Jump>());
    ASSERT_TRUE(StepUntil([&] { return hang->IsActive(); }, 1)) << "caught on the way up";
    ASSERT_TRUE(StepUntil([&] { return !hang->IsActive(); }, 3)) << "the climb clip's event ends the climb";
    EXPECT_NEAR(motor->Position().y, top, 0.01f);
    StepSeconds(0.3f);
    EXPECT_TRUE(motor->IsGrounded()) << "standing on the top";
    EXPECT_NEAR(motor->Position().y, top, 0.05f);
  }
}

TEST_P(FloorMapsTest, UnderEveryHoleIsTheCatchFloor) {
  Vector3 min, max;
  Extent(min, max);
  int holes = 0, missing = 0;
  for (float x = min.x + 1; x < max.x - 1; x += 0.5f)
    for (float z = min.z + 1; z < max.z - 1; z += 0.5f) {
      Engine::RaycastHit hit;
      if (!Engine::Physics::Raycast(Vector3(x, 12, z), Engine::Vec3::down, hit, 40, kNotCharacters,
                                    Engine::QueryTriggerInteraction::Ignore)) {
        ++missing;
        continue;
      }
      if (hit.collider->GetComponent<Framework::Lift::RespawnCollider>()) ++holes;
      else EXPECT_GT(hit.point.y, -4.0f) << "something other than the catch floor deep down at " << x << ", " << z;
    }
  EXPECT_EQ(missing, 0) << "columns with nothing under them";
  EXPECT_EQ(holes > 0, GetParam().hasHoles) << holes << " columns over the catch floor";
}

// The bots' work behaviour is not in the game yet: here two bots' worth of progress a frame goes into
// every machine the autopilot is not at, as the bots would add it, and the player does the rest. The
// autopilot does not run from enemies, so they are sent away: this is about the floor's ways.
TEST_P(FloorMapsTest, TheAutopilotWinsWhenTheBotsDoTheirShare) {
  for (const auto& enemy : Mode()->Enemies())
    if (enemy) enemy->gameObject()->SetActive(false);
  Toolkit::EventHandler::Subscribe(Toolkit::Events::OnGameFinished, Engine::Delegate<void(GameFinish)>::Lambda(
                                                                       nullptr, [this](GameFinish f) { finishes.push_back(f); }));
  Engine::SceneObject* host = Engine::SceneObject::Create("[Autopilot]");
  Engine::SceneManager::DontDestroyOnLoad(host);
  auto* autopilot = host->AddComponent<Lift::Autopilot>();
  int machinesWorked = 0;
  const bool ended = StepUntil(
      [&] {
        for (const auto& task : Map()->Tasks())
          if (task && task.Get() != autopilot->TargetTask() && !task->IsCompleted())
            task->AddProgress(Engine::Time::deltaTime() * 0.05f * 2);
        if (autopilot->CurrentGoal() == Lift::Autopilot::Goal::Work) machinesWorked = 1;
        return !finishes.empty();
      },
      50);
  ASSERT_TRUE(ended);
  EXPECT_EQ(finishes.front(), GameFinish::Win);
  EXPECT_EQ(machinesWorked, 1) << "the player worked a machine itself";
  Engine::Destroy(host);
}

INSTANTIATE_TEST_SUITE_P(Maps, FloorMapsTest, ::testing::ValuesIn(kMaps), Name);

}  // namespace
}  // namespace LiftTest
