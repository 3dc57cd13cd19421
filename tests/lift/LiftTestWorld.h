#pragma once
// A headless game for the elevator-mode tests: a fresh engine per test with every game type
// registered, the game's assets plus the scenes under tests/fixtures/lift/Scenes (which may use the
// game's templates), the static state of the managers reset, and helpers that boot the start-scene
// managers, start a floor and step frames.
//
//   LiftFixture: BootGame({"Maps/Office"}); ASSERT_TRUE(StartFloor()); Mode()->CompletedTasks() ...
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "tests/support/EngineTestWorld.h"

namespace Controller::Character {
class PlayerCharacter;
}
namespace Framework {
class FrameworkManager;
}
namespace Framework::Lift {
class LiftMap;
class LiftMode;
class LiftObject;
}  // namespace Framework::Lift

namespace LiftTest {

/// Frames of 1/64 s keep game time exact in binary, so "after 30 s" means exactly that.
inline constexpr float kFrameStep = 1.0f / 64.0f;

/// Scenes from tests/fixtures/lift/Scenes first, then from the game's assets.
class FixtureSceneSource : public Engine::SceneSource {
 public:
  explicit FixtureSceneSource(std::shared_ptr<Engine::SceneSource> game) : m_Game(std::move(game)) {}
  bool Exists(const std::string& sceneName) override;
  std::unique_ptr<Prepared> Prepare(const std::string& sceneName) override;
  void Instantiate(Prepared& prepared, Engine::Scene& scene) override;

 private:
  std::shared_ptr<Engine::SceneSource> m_Game;
};

class LiftFixture : public ::testing::Test {
 protected:
  LiftFixture();
  ~LiftFixture() override;

  /// Loads the fixture start scene (driver, map manager, character templates, floor counter manager)
  /// and makes the map manager play `maps`, in that order.
  void BootGame(const std::vector<std::string>& maps = {"Maps/Office"});
  /// StartGame, then frames until the match is active (the map is loaded and every character exists).
  bool StartFloor(float maxSeconds = 10);

  /// Frames until `done` holds; false if it did not within `maxSeconds` of game time.
  bool StepUntil(const std::function<bool()>& done, float maxSeconds);
  void StepSeconds(float seconds) { world.StepSeconds(seconds); }
  void Step(int frames = 1) { world.Step(frames); }

  Framework::FrameworkManager* Driver() const;
  Framework::Lift::LiftMode* Mode() const;
  Framework::Lift::LiftMap* Map() const;
  Framework::Lift::LiftObject* Lift() const;
  Controller::Character::PlayerCharacter* Player() const;

  Engine::Testing::EngineTestWorld world;
};

}  // namespace LiftTest
