// Maps: the stored map index and its wrap, loading a map scene behind the load screen, unloading, and
// the spawn points a map collects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "framework/LoadScreen.h"
#include "framework/Map.h"
#include "framework/MapData.h"
#include "framework/MapManager.h"
#include "framework/SaveManager.h"
#include "framework/SpawnPoint.h"
#include "tests/framework/FrameworkTestWorld.h"

namespace FrameworkTest {
namespace {

using Framework::SaveManager;
using Framework::Maps::MapManager;

// Follows the map manager from the stored index, through loading and unloading a map scene, to the
// spawn points the loaded map has collected. Most cases store an index, load the start scene
// "Game", ask for a map with a callback, and step frames until that callback has run. The index
// has to be stored before the start scene loads, because the manager checks it as it starts.
// Loading is spread over frames, so what a call does at once is checked before stepping and the
// rest after it. Results are read from the load screen, the scene manager and the map manager's
// own record of the last scene.
class MapTest : public FrameworkFixture {
 protected:
  MapManager* Start(int storedIndex) {
    SaveManager::SetSavedMap(storedIndex);
    LoadStartScene();
    return MapManager::Instance();
  }
  // The argument includes inactive objects. The screen is inactive between loads, so a search of
  // active objects alone would return null there.
  Framework::UI::LoadScreen* Screen() { return Engine::FindObjectOfType<Framework::UI::LoadScreen>(true); }
};

TEST_F(MapTest, LoadBarShowsOperationProgressOverNineTenths) {
  // The operation counts up to 0.9, so the bar shows operation / 0.9 held within 0 to 1: 0.45
  // gives 0.5, 1 would give about 1.11 and is cut to 1, and -0.2 is raised to 0.
  const std::pair<float, float> cases[] = {{0, 0}, {0.45f, 0.5f}, {0.9f, 1}, {1, 1}, {-0.2f, 0}};
  for (auto [operation, bar] : cases) EXPECT_FLOAT_EQ(MapManager::LoadBarProgress(operation), bar) << operation;
}

TEST_F(MapTest, StoredIndexOutOfRangeIsResetWhenTheManagerStarts) {
  struct Case {
    int stored, expected;
    const char* title;
  };
  // The fixtures list three maps, so 0 to 2 are valid. 3 is the first index past the end and goes
  // back to 0, not to the nearest valid index 2.
  for (const Case& c : {Case{5, 0, "Map A"}, Case{3, 0, "Map A"}, Case{-1, 0, "Map A"}, Case{2, 2, "Map C"}}) {
    // The check happens only when a manager starts, so each case needs a new one. The restart also
    // clears stored settings and so must come before Start stores the index.
    RestartWorld();
    MapManager* maps = Start(c.stored);
    EXPECT_EQ(SaveManager::SavedMap(), c.expected) << c.stored;
    ASSERT_NE(maps->CurrentMapData(), nullptr);
    EXPECT_EQ(maps->CurrentMapData()->Title(), c.title);
    EXPECT_EQ(maps->Maps().size(), 3u);
  }
  EXPECT_EQ(MapManager::Instance()->Maps()[0]->Icon(), "Maps/IconA");
}

TEST_F(MapTest, CompletingTheLastMapWrapsToTheFirst) {
  // Index 2 is the last of three maps, so the first completion goes from 2 to 0 and the second
  // from 0 to 1.
  MapManager* maps = Start(2);
  maps->OnMapCompleted();
  EXPECT_EQ(SaveManager::SavedMap(), 0);
  EXPECT_EQ(maps->CurrentMapData(), maps->Maps()[0].get());
  maps->OnMapCompleted();
  EXPECT_EQ(SaveManager::SavedMap(), 1);
  EXPECT_EQ(maps->CurrentMapData(), maps->Maps()[1].get());
}

TEST_F(MapTest, LoadingShowsTheScreenThenMakesTheMapActiveAndFindsItsMap) {
  MapManager* maps = Start(0);
  Framework::UI::LoadScreen* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->gameObject()->activeSelf());

  std::vector<float> progress;
  bool loaded = false;
  bool screenShownAtLoad = false;
  maps->StartMap([&] {
    loaded = true;
    // Sampled inside the callback, because the screen is already hidden again by the time
    // StepUntil returns.
    screenShownAtLoad = screen->gameObject()->activeSelf();
  });
  // StartMap shows the screen within the call itself, before any frame is stepped.
  EXPECT_TRUE(screen->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(screen->Progress(), 0);
  // StepUntil asks this before each step, which gives one progress sample per frame. The last
  // sample is taken after the callback has run, when the progress is back at 0.
  ASSERT_TRUE(StepUntil([&] {
    progress.push_back(screen->Progress());
    return loaded;
  }));

  EXPECT_TRUE(screenShownAtLoad);
  ASSERT_NE(screen->m_ProgressBar, nullptr);
  EXPECT_FLOAT_EQ(screen->m_ProgressBar->fillAmount(), 0);  // hidden again with an empty bar
  EXPECT_FALSE(screen->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(screen->Progress(), 0);
  // The bar fills to 1 while the scene waits for activation, and never goes back while loading.
  EXPECT_NE(std::find(progress.begin(), progress.end(), 1.0f), progress.end());
  // The last sample is left out because it is the reset to 0. A run such as 0, 0.5, 1, 1, 0 is
  // sorted only without its final entry.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end() - 1));
  ASSERT_NE(maps->CurrentMap(), nullptr);
  EXPECT_EQ(maps->CurrentMap()->gameObject()->scene()->name(), "MapA");
  EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "MapA");
  EXPECT_EQ(maps->LastLoadedSceneName(), "MapA");
}

TEST_F(MapTest, TheLoadWaitsAQuarterSecondAtAFullBar) {
  MapManager* maps = Start(0);
  bool loaded = false;
  maps->StartMap([&] { loaded = true; });
  ASSERT_TRUE(StepUntil([&] { return Screen()->Progress() >= 1; }));
  EXPECT_FLOAT_EQ(Screen()->m_ProgressBar->fillAmount(), 1);
  // Taken on the first frame that shows a full bar, which is where the wait is measured from.
  const float full = Engine::Time::time();
  ASSERT_TRUE(StepUntil([&] { return loaded; }));
  EXPECT_GE(Engine::Time::time() - full, 0.25f);
  // Virtual time moves in whole frames and activating the scene takes some too, so the upper bound
  // allows four frames on top of the quarter second.
  EXPECT_LT(Engine::Time::time() - full, 0.25f + 4 * world.frameStep());
}

TEST_F(MapTest, LoadingAnotherMapUnloadsTheOneStillLoaded) {
  MapManager* maps = Start(0);
  // A count, not a flag, so that the second callback can be told from the first.
  int loads = 0;
  maps->StartMap([&] { ++loads; });
  ASSERT_TRUE(StepUntil([&] { return loads == 1; }));
  maps->OnMapCompleted();  // next map: MapB, while MapA is still loaded
  maps->StartMap([&] { ++loads; });
  ASSERT_TRUE(StepUntil([&] { return loads == 2; }));
  // Completing a map only changes the selection; it is the next StartMap that removes the old
  // scene.
  EXPECT_EQ(Engine::SceneManager::GetSceneByName("MapA"), nullptr);
  EXPECT_NE(Engine::SceneManager::GetSceneByName("MapB"), nullptr);
  EXPECT_EQ(maps->CurrentMap()->gameObject()->scene()->name(), "MapB");
}

TEST_F(MapTest, LoadingTheMapAlreadyLoadedCallsBackAtOnce) {
  MapManager* maps = Start(0);
  int loads = 0;
  maps->StartMap([&] { ++loads; });
  ASSERT_TRUE(StepUntil([&] { return loads == 1; }));
  Engine::Scene* scene = Engine::SceneManager::GetSceneByName("MapA");
  maps->StartMap([&] { ++loads; });
  EXPECT_EQ(loads, 2);  // within StartMap's own step
  EXPECT_FALSE(Screen()->gameObject()->activeSelf());
  // The same scene pointer shows that nothing was reloaded, which a check by name alone could not
  // tell.
  EXPECT_EQ(Engine::SceneManager::GetSceneByName("MapA"), scene);
}

TEST_F(MapTest, UnloadForgetsTheSceneAtOnceAndRemovesItAfterwards) {
  MapManager* maps = Start(0);
  bool loaded = false;
  maps->StartMap([&] { loaded = true; });
  ASSERT_TRUE(StepUntil([&] { return loaded; }));
  Framework::Maps::Map* map = maps->CurrentMap();
  maps->UnloadCurrentMap();
  // The name is cleared within the call, while the scene itself needs further frames to go.
  EXPECT_TRUE(maps->LastLoadedSceneName().empty());
  EXPECT_FALSE(Screen()->gameObject()->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return Engine::SceneManager::GetSceneByName("MapA") == nullptr; }));
  EXPECT_EQ(maps->CurrentMap(), nullptr);  // its component went with the scene
  // The object behind this pointer went with the scene, so only the pointer's value may be
  // compared here.
  EXPECT_NE(map, nullptr);
  maps->UnloadCurrentMap();  // nothing loaded: nothing happens
}

TEST_F(MapTest, AMissingSceneIsReportedAndTheLoadStillFinishes) {
  MapManager* maps = Start(0);
  // Replaces the map chosen by the index with one whose scene name cannot be loaded.
  maps->SetMap(Engine::Resources::Load<Framework::Maps::MapData>("Maps/Missing"));
  Engine::LogCapture capture;
  bool loaded = false;
  maps->StartMap([&] { loaded = true; });
  // A limit of 60 frames instead of the default 600: a failed load has to call back soon, or the
  // game would stay behind the load screen.
  ASSERT_TRUE(StepUntil([&] { return loaded; }, 60));
  EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "'NotAScene' could not be loaded"));
  EXPECT_TRUE(maps->LastLoadedSceneName().empty());
  EXPECT_FALSE(Screen()->gameObject()->activeSelf());
}

TEST_F(MapTest, AnEmptyMapListCannotBePlayed) {
  // This "Game" scene is created empty, so the manager Instance() returns has no maps listed.
  Engine::SceneManager::CreateScene("Game");
  MapManager* maps = MapManager::Instance();
  EXPECT_EQ(maps->CurrentMapData(), nullptr);
  Engine::LogCapture capture;
  bool loaded = false;
  maps->StartMap([&] { loaded = true; });
  // A fixed number of frames, because the callback must not come and there is no condition to wait
  // for.
  world.Step(5);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "m_Maps is empty"));
}

TEST_F(MapTest, AMapCollectsItsActiveSpawnPointsInHierarchyOrder) {
  MapManager* maps = Start(0);
  bool loaded = false;
  maps->StartMap([&] { loaded = true; });
  ASSERT_TRUE(StepUntil([&] { return loaded; }));
  std::vector<std::string> names;
  for (const auto& point : maps->CurrentMap()->SpawnPoints()) names.push_back(point->gameObject()->name());
  // The scene also holds an inactive point, and the exact list shows that it is left out.
  EXPECT_EQ(names, (std::vector<std::string>{"Player", "A", "B", "C"}));
  EXPECT_NE(dynamic_cast<Framework::PlayerSpawnPoint*>(maps->CurrentMap()->SpawnPoints()[0].Get()), nullptr);
}

TEST_F(MapTest, AMapWithoutItsSpawnPointParentIsReported) {
  Engine::SceneManager::CreateScene("Test");
  Engine::LogCapture capture;
  // The parent is left unset on purpose. The capture is already open, so it covers both adding the
  // component and asking for its points.
  auto* map = Engine::SceneObject::Create("Map")->AddComponent<Framework::Maps::Map>();
  EXPECT_TRUE(map->SpawnPoints().empty());
  EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "m_SpawnPointParent is not set"));
}

}  // namespace
}  // namespace FrameworkTest
