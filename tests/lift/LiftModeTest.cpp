// The elevator mode's rules on a running floor: the countdown, the machine count and the order of its
// events, the outcomes and that only the first one counts, enemies with their skins, the nearest enemy,
// broken map data, and the stored floor.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/NpcEnemyAgent.h"
#include "camera/CameraController.h"
#include "camera/Ragdoll.h"
#include "camera/ThirdPerson.h"
#include "character/CharacterSkin.h"
#include "character/CharacterSkinHandler.h"
#include "character/Health.h"
#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/FrameworkManager.h"
#include "framework/GameComponents.h"
#include "framework/GameFinish.h"
#include "framework/GameMatch.h"
#include "framework/MapManager.h"
#include "framework/SpawnPoint.h"
#include "lift/LiftGameData.h"
#include "lift/LiftMap.h"
#include "lift/LiftMapData.h"
#include "lift/LiftMode.h"
#include "lift/LiftObject.h"
#include "lift/Task.h"
#include "lift/UITimer.h"
#include "tests/lift/LiftTestWorld.h"
#include "toolkit/EventHandler.h"

namespace LiftTest {
namespace {

using Controller::Character::NpcCharacter;
using Engine::LogCapture;
using Engine::LogLevel;
using Framework::GameFinish;
using Framework::Lift::LiftGameData;
using Framework::Lift::LiftMapData;
using Framework::Lift::LiftState;
using Framework::Tasks::Task;
using Toolkit::EventHandler;
using Toolkit::Events;

// Covers the rules of the mode by recording its events and comparing them with its state. Some
// tests play the single-machine map, others a fixture scene with counts of their own choosing.
class LiftModeTest : public LiftFixture {
 protected:
  // Call this once the floor runs. Both task events go into one list, so the order in that list is
  // the order in which they fired.
  void ListenToTheMatch() {
    EventHandler::Subscribe(Events::OnGameFinished,
                            Engine::Delegate<void(GameFinish)>::Lambda(nullptr, [this](GameFinish f) {
                              finishes.push_back(f);
                              // The time is taken inside the event, so it does not depend on when
                              // the waiting test notices the finish.
                              finishTimes.push_back(Engine::Time::time());
                            }));
    EventHandler::Subscribe(Events::OnTaskCompleted, Engine::Delegate<void(Task*)>::Lambda(nullptr, [this](Task*) {
                              heard.push_back("OnTaskCompleted");
                            }));
    EventHandler::Subscribe(Events::OnAllTasksCompleted, Engine::Delegate<void()>::Lambda(nullptr, [this] {
                              // The recorded label is OnAllTaskCompleted, and the expectations
                              // repeat it letter for letter.
                              heard.push_back("OnAllTaskCompleted");
                            }));
  }
  /// A map data for a fixture scene.
  static std::shared_ptr<LiftMapData> FixtureMap(const std::string& scene, int tasks, int enemies) {
    auto data = std::make_shared<LiftMapData>();
    data->m_SceneName = scene;
    data->m_TaskCount = tasks;
    data->m_EnemyCount = enemies;
    return data;
  }
  // The single-machine map only serves to boot, since booting needs a map to select. The manager
  // exists after that, so its list is then replaced and the fixture selected before the floor
  // starts.
  void PlayFixture(const std::shared_ptr<LiftMapData>& data) {
    BootGame({"Maps/TestSingleMachine"});
    auto* maps = Framework::Maps::MapManager::Instance();
    maps->m_Maps = {data};
    maps->SetMap(data);
  }

  std::vector<GameFinish> finishes;
  std::vector<float> finishTimes;
  std::vector<std::string> heard;
};

TEST_F(LiftModeTest, TheCountdownLosesTheFloorAfterTheModesFortyFiveSeconds) {
  BootGame({"Maps/TestSingleMachine"});
  ASSERT_TRUE(StartFloor());
  ListenToTheMatch();
  const float start = Engine::Time::time();
  ASSERT_NE(Mode()->m_Timer.Get(), nullptr);
  EXPECT_EQ(Mode()->m_Timer->Value(), 45);
  StepSeconds(44.5f);
  EXPECT_TRUE(finishes.empty());
  EXPECT_EQ(Mode()->m_Timer->Value(), 1);
  ASSERT_TRUE(StepUntil([&] { return !finishes.empty(); }, 2));
  EXPECT_EQ(finishes, std::vector<GameFinish>{GameFinish::Lose});
  EXPECT_NEAR(finishTimes[0] - start, 45.0f, 2 * world.frameStep());
  EXPECT_TRUE(Mode()->IsFinished());
  EXPECT_FALSE(Driver()->CurrentMatch()->IsActive()) << "the finish pauses the match";
}

TEST_F(LiftModeTest, TheLastMachineStopsTheCountdownBeforeTheElevatorHearsOfIt) {
  BootGame({"Maps/TestSingleMachine"});
  ASSERT_TRUE(StartFloor());
  ListenToTheMatch();
  ASSERT_EQ(Map()->Tasks().size(), 1u);
  StepSeconds(10);
  Map()->Tasks()[0]->AddProgress(1.0f);
  // The machine's own event comes before the one for all machines, and both fire within the
  // progress call.
  EXPECT_EQ(heard, (std::vector<std::string>{"OnTaskCompleted", "OnAllTaskCompleted"}));
  EXPECT_EQ(Mode()->CompletedTasks(), 1);
  EXPECT_FALSE(Mode()->m_Timer->IsEnabled());
  EXPECT_FALSE(Mode()->m_TimerParent->gameObject()->activeSelf()) << "the countdown is hidden";
  EXPECT_EQ(Lift()->State(), LiftState::WaitingClose);
  // Ten and fourteen seconds make 24. The elevator's 15 seconds end at about 25, before the
  // original countdown would have reached 30, so the loss that follows can only come from the
  // elevator.
  StepSeconds(14);
  EXPECT_TRUE(finishes.empty()) << "the stopped countdown cannot end the floor";
  ASSERT_TRUE(StepUntil([&] { return !finishes.empty(); }, 2));
  EXPECT_EQ(finishes, std::vector<GameFinish>{GameFinish::Lose}) << "the elevator left without the player";
}

TEST_F(LiftModeTest, OnlyTheFirstOutcomeCounts) {
  BootGame({"Maps/TestSingleMachine"});
  ASSERT_TRUE(StartFloor());
  ListenToTheMatch();
  Map()->Tasks()[0]->AddProgress(1.0f);
  // The machine is done first, so the elevator is already waiting to close when the player is
  // placed in it.
  Player()->transform()->SetPosition(Lift()->transform()->position());
  StepSeconds(0.2f);
  ASSERT_EQ(finishes, std::vector<GameFinish>{GameFinish::Win});
  // A death after the win, and the elevator leaving, change nothing.
  Player()->GetComponent<Controller::Character::Health>()->Damage(100, Engine::Vec3::zero, Engine::Vec3::zero, nullptr);
  // Sixteen seconds outlast the elevator's 15, so its departure falls inside this wait and would
  // add a second outcome if one were accepted.
  StepSeconds(16);
  EXPECT_EQ(finishes, std::vector<GameFinish>{GameFinish::Win});
  EXPECT_EQ(Lift()->State(), LiftState::Closed);
}

TEST_F(LiftModeTest, ThePlayersDeathLosesTheFloor) {
  BootGame({"Maps/TestSingleMachine"});
  // A camera like the start scene's (the fixture start scene has none).
  Engine::SceneObject* cameraObject = Engine::SceneObject::Create("Camera");
  // The object stays inactive while it is put together, so the controller wakes with both view
  // types already in its list.
  cameraObject->SetActive(false);
  auto* camera = cameraObject->AddComponent<Controller::Camera::CameraController>();
  camera->m_ViewTypes.push_back(std::make_unique<Controller::Camera::ThirdPerson>());
  camera->m_ViewTypes.push_back(std::make_unique<Controller::Camera::Ragdoll>());
  cameraObject->SetActive(true);
  // The camera has to be registered before the floor starts, because its view is set up when the
  // player spawns.
  Framework::GameComponents::Instance()->m_CameraController = camera;
  ASSERT_TRUE(StartFloor());
  EXPECT_EQ(camera->ViewType(), camera->FindViewType<Controller::Camera::ThirdPerson>()) << "set up at spawn";
  ListenToTheMatch();
  auto* health = Player()->GetComponent<Controller::Character::Health>();
  health->Damage(health->CurrentHealth(), Engine::Vec3::zero, Engine::Vec3::zero, nullptr);
  // No frame is stepped after the damage: the loss, the stopped timer and the change of camera all
  // follow within that call.
  EXPECT_EQ(finishes, std::vector<GameFinish>{GameFinish::Lose});
  EXPECT_FALSE(Mode()->m_Timer->IsEnabled());
  EXPECT_NE(dynamic_cast<Controller::Camera::Ragdoll*>(camera->ViewType()), nullptr) << "the camera falls with the body";
  // Longer than the full 30 seconds, so a countdown still running would have reported a second
  // loss.
  StepSeconds(31);
  EXPECT_EQ(finishes.size(), 1u) << "the countdown was stopped by the end of the game";
}

TEST_F(LiftModeTest, EnemiesStandOnTheFirstSpawnPointsWithSkinsFromTheEnemiesFolder) {
  PlayFixture(FixtureMap("EnemyRoom", 1, 3));
  ASSERT_TRUE(StartFloor());
  const auto& enemies = Mode()->Enemies();
  ASSERT_EQ(enemies.size(), 3u);
  ASSERT_EQ(Mode()->EnemySkins().size(), 3u) << "the Enemies folder holds three skins";
  std::set<std::string> skins;
  for (size_t i = 0; i < enemies.size(); ++i) {
    ASSERT_NE(enemies[i].Get(), nullptr);
    NpcCharacter* enemy = enemies[i]->Character();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->ActorId(), -1);
    const Engine::Vector3 point = Map()->EnemySpawnPoints()[i]->transform()->position();
    EXPECT_NEAR(enemy->transform()->position().x, point.x, 1e-4f);
    EXPECT_NEAR(enemy->transform()->position().z, point.z, 1e-4f);
    EXPECT_NEAR(enemy->transform()->position().y, 0.0f, 1e-3f) << "dropped onto the floor";
    // Worn through the skin handler: under the skin parent, the enemy's animator posing its bones.
    auto* handler = enemy->GetComponent<Controller::Character::CharacterSkinHandler>();
    ASSERT_NE(handler, nullptr);
    Controller::Character::CharacterSkin* skin = handler->CurrentSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->transform()->parent(), handler->SkinParent());
    auto* animator = enemy->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->isHuman());
    EXPECT_TRUE(animator->GetBoneTransform(Engine::HumanBodyBones::Head)->IsChildOf(skin->transform()));
    skins.insert(skin->name());
  }
  EXPECT_EQ(skins.size(), 3u) << "three enemies use up the three skins before any repeats";
  EXPECT_EQ(static_cast<int>(Driver()->CurrentMatch()->Characters().size()), 6)
      << "enemies are not the match's characters";
}

TEST_F(LiftModeTest, TheNearestEnemyIsTheFirstCreatedOneOnATie) {
  PlayFixture(FixtureMap("EnemyRoom", 1, 3));
  ASSERT_TRUE(StartFloor());
  const auto& enemies = Mode()->Enemies();
  ASSERT_EQ(enemies.size(), 3u);
  // From the origin both points are about 6.4 units away, the square root of 41, so only the order
  // of creation decides.
  Player()->transform()->SetPosition(Engine::Vector3(0, 0, 0));
  EXPECT_EQ(Mode()->NearestEnemy(Player()), enemies[0].Get()) << "(-4, 0, 5) and (4, 0, 5) are as far as each other";
  // Now the distances are about 3.6 to (4, 0, 5) and 4.6 to (-4, 0, 5), so the second enemy wins
  // without a tie.
  Player()->transform()->SetPosition(Engine::Vector3(0.5f, 0, 4));
  EXPECT_EQ(Mode()->NearestEnemy(Player()), enemies[1].Get());
  Player()->transform()->SetPosition(Engine::Vector3(0, 0, 12));
  EXPECT_EQ(Mode()->NearestEnemy(Player()), enemies[2].Get());
}

TEST_F(LiftModeTest, BrokenCountsAreLoggedAndTheFloorStillRunsToItsEnd) {
  PlayFixture(FixtureMap("BrokenCounts", 3, 2));
  LogCapture log;
  ASSERT_TRUE(StartFloor());
  ListenToTheMatch();
  EXPECT_EQ(log.Count(LogLevel::Error, "Task spawn points < task count"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Enemy spawn points (1) < enemy count (2)"), 1);
  EXPECT_EQ(Map()->Tasks().size(), 2u) << "as many machines as there are points";
  EXPECT_TRUE(Mode()->Enemies().empty());
  // Both machines done still leaves the count short of three: the elevator never starts its countdown.
  for (const auto& task : Map()->Tasks()) task->AddProgress(1.0f);
  EXPECT_EQ(heard, (std::vector<std::string>{"OnTaskCompleted", "OnTaskCompleted"}));
  ASSERT_TRUE(StepUntil([&] { return !finishes.empty(); }, 46));
  EXPECT_EQ(finishes, std::vector<GameFinish>{GameFinish::Lose});
  EXPECT_NE(Lift()->State(), LiftState::WaitingClose);
}

TEST_F(LiftModeTest, AWonMatchRaisesTheStoredFloorAndALostOneLeavesIt) {
  BootGame({"Maps/TestSingleMachine"});
  // With nothing stored the floor reads as 1.
  EXPECT_EQ(LiftGameData::SavedFloor(), 1);
  ASSERT_TRUE(StartFloor());
  // The outcome is given to the driver directly, so nothing has to be played and only the stored
  // floor is under test.
  Driver()->OnPlayerLose();
  EXPECT_EQ(LiftGameData::SavedFloor(), 1);
  // A few frames pass between the finished match and the start of the next one.
  Step(5);
  ASSERT_TRUE(StartFloor());
  Driver()->OnPlayerWin();
  EXPECT_EQ(LiftGameData::SavedFloor(), 2);
}

}  // namespace
}  // namespace LiftTest
