#pragma once
// A headless world for the framework and character tests: every game type registered, scenes read
// from JSON, the tween and audio systems in the frame, and all static game state (event bus,
// singletons, stored settings, cached data assets, the local player) reset before and after each test.
//
// Assets come from tests/fixtures/framework (a start scene "Game", map scenes, map and mode data,
// character templates) unless a test asks for the game's own assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "character/PlayerCharacter.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetIO.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/settings/StoredSettings.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSystem.h"
#include "framework/AudioManager.h"
#include "framework/Coins.h"
#include "framework/FrameworkData.h"
#include "framework/FrameworkManager.h"
#include "framework/GameComponents.h"
#include "framework/MapManager.h"
#include "framework/SaveManager.h"
#include "tests/support/EngineTestWorld.h"
#include "tests/support/GameTestSupport.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Scheduler.h"

namespace FrameworkTest {

inline std::filesystem::path FixtureRoot() { return Lift::Testing::FixturesRoot() / "framework"; }

inline Engine::Testing::EngineTestWorld::Options WorldOptions() {
  Engine::Testing::EngineTestWorld::Options o;
  o.sceneName = "";  // the tests load the start scene "Game" or make their own
  return o;
}

class FrameworkFixture : public ::testing::Test {
 protected:
  FrameworkFixture() : world(WorldOptions()) { InstallGame(); }
  ~FrameworkFixture() override {
    Engine::Testing::EngineTestWorld::ResetEngine();
    Lift::Testing::ResetGameStatics();
    Engine::AssetIO::SetRoot(FixtureRoot());
  }

  /// Tears the world down and starts a fresh one (for tests that repeat a scenario, e.g. per seed).
  void RestartWorld() {
    Engine::Testing::EngineTestWorld::ResetEngine();
    Engine::ApplicationOptions app;
    app.headless = true;
    app.virtualFrameStep = world.frameStep();
    Engine::Application::Initialize(app);
    InstallGame();
  }

  /// Reads assets from the game's own assets folder instead of the fixtures.
  static void UseGameAssets() {
    Engine::Resources::Clear();
    Engine::AssetIO::SetRoot(Lift::Testing::GameAssetsRoot());
  }

  /// Loads the fixture start scene "Game" (driver, components, character manager, map manager, load screen).
  static Engine::Scene* LoadStartScene() { return Engine::SceneManager::LoadScene("Game", Engine::LoadSceneMode::Single); }

  static void InstallGame() {
    Lift::Testing::ResetGameStatics();
    Lift::Testing::RegisterGameTypes();
    Engine::Application::AddSystem(std::make_shared<Engine::TweenSystem>());
    Engine::Application::AddSystem(std::make_shared<Engine::AudioSystem>());
    Engine::AssetIO::SetRoot(FixtureRoot());
  }

  /// The recording backend of headless audio.
  static Engine::NullAudioBackend& Sounds() { return static_cast<Engine::NullAudioBackend&>(Engine::Audio::backend()); }

  /// Steps frames until `done` holds (at most `maxFrames`); returns whether it did.
  template <typename F> bool StepUntil(F done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      world.Step();
    }
    return done();
  }

  Engine::Testing::EngineTestWorld world;
};

}  // namespace FrameworkTest
