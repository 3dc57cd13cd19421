#pragma once
// A headless game for the game-UI tests: a fresh engine per test with every game type registered,
// the game's own assets (the start scene "Game" with its menu, in-match layer, finish window, coins
// and gifts), the tween and audio systems in the frame, and all static game state reset before and
// after each test.
//
//   UiFixture: LoadGame(); Step(); Press("UI/MenuUI/MenuWindow/StartButton"); StepUntil(...)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineTestWorld.h"

namespace Framework {
class FrameworkManager;
}

namespace UiTest {

/// Frames of 1/64 s keep game time exact in binary, so "after 60 s" means exactly that.
inline constexpr float kFrameStep = 1.0f / 64.0f;

// The objects an autopilot presses, by path from the scene root.
inline constexpr const char* kStartButton = "UI/MenuUI/MenuWindow/StartButton";
inline constexpr const char* kNicknameField = "UI/MenuUI/MenuWindow/Nickname";
inline constexpr const char* kCloseButton = "UI/GameUI/FinishWindow/CloseButton";
inline constexpr const char* kRestartButton = "UI/GameUI/FinishWindow/RestartButton";
inline constexpr const char* kNextButton = "UI/GameUI/FinishWindow/NextButton";
inline constexpr const char* kExitButton = "UI/GameUI/ExitButton";

class UiFixture : public ::testing::Test {
 protected:
  UiFixture();
  ~UiFixture() override;

  /// Loads the game's start scene "Game" (no frame run yet). With `maps`, the map manager plays those
  /// instead of the scene's own list, starting with the first.
  Engine::Scene* LoadGame(const std::vector<std::string>& maps = {});
  /// Tears the engine down and starts a fresh one with the same types and systems (a new run of the
  /// game); stored settings are kept unless `keepStore` is false.
  void RestartEngine(bool keepStore = true);

  /// The object at `path` ("UI/MenuUI/MenuWindow/StartButton": a root object's name, then children),
  /// among the loaded scenes, inactive ones included; null when there is none.
  static Engine::SceneObject* Find(const std::string& path);
  template <typename T> static T* FindComponent(const std::string& path) {
    Engine::SceneObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  /// Clicks the button at `path`; false when there is none or it did not take the click.
  static bool Press(const std::string& path);

  /// Frames until `done` holds; false if it did not within `maxSeconds` of game time.
  bool StepUntil(const std::function<bool()>& done, float maxSeconds);
  void Step(int frames = 1) { world.Step(frames); }
  void StepSeconds(float seconds) { world.StepSeconds(seconds); }

  /// StartGame through the start button, then frames until the match is active.
  bool StartFloorFromMenu(float maxSeconds = 10);

  static Framework::FrameworkManager* Driver();

  Engine::Testing::EngineTestWorld world;
};

}  // namespace UiTest
