#pragma once
// A headless world for the framework and character tests: every type registered, scenes read from
// JSON, the tween and audio systems in the frame, and all static game state (event bus, singletons,
// stored settings, cached data assets, the local player) reset before and after each test.
//
// Assets come from tests/fixtures/framework (a start scene "Game", map scenes, map and mode data,
// character templates) unless a test asks for the game's own assets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterTypes.h"
#include "character/PlayerCharacter.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetIO.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/Resources.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/settings/StoredSettings.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTypes.h"
#include "engine/platform/Platform.h"
#include "engine/tween/TweenSystem.h"
#include "framework/AudioManager.h"
#include "framework/Coins.h"
#include "framework/FrameworkData.h"
#include "framework/FrameworkManager.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameComponents.h"
#include "framework/MapManager.h"
#include "framework/SaveManager.h"
#include "tests/support/EngineTestWorld.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Scheduler.h"
#include "toolkit/ToolkitTypes.h"

namespace FrameworkTest {

inline std::filesystem::path FixtureRoot() {
  const char* fixtures = std::getenv("LIFT_FIXTURES");
  return std::filesystem::path(fixtures && *fixtures ? fixtures : "tests/fixtures") / "framework";
}

inline std::filesystem::path GameAssetsRoot() {
  const char* assets = std::getenv("LIFT_ASSETS");
  return assets && *assets ? std::filesystem::path(assets) : std::filesystem::path("assets");
}

inline Engine::Testing::EngineTestWorld::Options WorldOptions() {
  Engine::Testing::EngineTestWorld::Options o;
  o.sceneName = "";  // the tests load the start scene "Game" or make their own
  return o;
}

/// Resets every static the game keeps between runs of its code.
inline void ResetGameStatics() {
  Toolkit::EventHandler::Clear();
  Toolkit::Scheduler::ResetStatics();
  Framework::FrameworkManager::ResetStatics();
  Framework::GameComponents::ResetStatics();
  Framework::Maps::MapManager::ResetStatics();
  Framework::AudioManager::ResetStatics();
  Framework::SaveManager::ResetStatics();
  Framework::FrameworkData::ResetStatics();
  Framework::Coins::OnValueChanged().Clear();
  Controller::Character::PlayerCharacter::ResetStatics();
  Engine::StoredSettings::DeleteAll();
  Engine::Resources::Clear();
  Engine::TweenManager::Clear();
  Engine::Audio::Reset();
  Engine::Platform::Reset();
}

class FrameworkFixture : public ::testing::Test {
 protected:
  FrameworkFixture() : world(WorldOptions()) { InstallGame(); }
  ~FrameworkFixture() override {
    Engine::Testing::EngineTestWorld::ResetEngine();
    ResetGameStatics();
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
    Engine::AssetIO::SetRoot(GameAssetsRoot());
  }

  /// Loads the fixture start scene "Game" (driver, components, character manager, map manager, load screen).
  static Engine::Scene* LoadStartScene() { return Engine::SceneManager::LoadScene("Game", Engine::LoadSceneMode::Single); }

  static void InstallGame() {
    ResetGameStatics();
    Engine::InitializeData();
    Engine::RegisterAudioTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterUiTypes();
    Toolkit::RegisterTypes();
    RegisterFrameworkTypes();
    RegisterCharacterTypes();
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
