#pragma once
// The main loop. One Tick is one frame:
//   advance time → fixed steps (FixedUpdate, physics, notifications, fixed waiters) → pending Starts →
//   Update → coroutines → engine systems' after-update → LateUpdate → scene-load step → render →
//   end-of-frame destroys → end of frame (store commit).
// Engine subsystems (physics, navigation, rendering, audio, settings) plug in as EngineSystems.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene;

/// A subsystem that takes part in the frame. Hooks run in ascending Order().
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int Order() const { return 0; }
  virtual const char* SystemName() const = 0;
  /// After FixedUpdate of every component: the physics simulation step.
  virtual void FixedStep(float dt) {}
  /// After every system's FixedStep: trigger and collision notifications.
  virtual void AfterFixedStep() {}
  /// Before pending Starts and Update (input polling).
  virtual void BeginFrame() {}
  /// After Update and the coroutine pass, before LateUpdate (agents).
  virtual void AfterUpdate() {}
  /// After LateUpdate and the scene-load step (rendering, UI, audio).
  virtual void Render() {}
  /// After end-of-frame destroys (the settings store commits here).
  virtual void EndFrame() {}
  /// A scene is about to be destroyed (its objects are still there).
  virtual void SceneUnloading(Scene& scene) {}
  virtual void Shutdown() {}
};

struct ApplicationOptions {
  bool headless = true;
  /// Virtual frame step for headless runs (seconds); windowed runs use the real clock.
  float virtualFrameStep = 1.0f / 60.0f;
  /// Windowed frames advance by the virtual step too (pictures that must match frame for frame).
  bool virtualTimeWindowed = false;
  uint32_t seed = 1;
};

class Application {
 public:
  static void Initialize(const ApplicationOptions& options);
  /// Runs one frame. Windowed frames measure real time; headless frames advance by the virtual step.
  static void Tick();
  /// Runs one frame with an explicit real-time delta (tests, custom clocks).
  static void Tick(float unscaledDelta);
  /// OnApplicationQuit on every component, then the scenes are destroyed (systems still hear
  /// SceneUnloading), then every system's Shutdown.
  static void Shutdown();

  static bool isBatchMode();
  static bool isPlaying();
  /// Set by Quit(); the app's loop ends after the current frame.
  static bool quitRequested();
  static void Quit();
  /// Whether the game's window has the player's attention (true headless). The devices set it when the
  /// window loses or regains focus, or the app goes to the background and back.
  static bool isFocused();
  static void SetFocused(bool focused);
  /// How many times the focus has been lost since the start: a screen that pauses on focus loss
  /// compares it with the count it saw last, so a loss and a regain between two of its frames count.
  static uint32_t focusLossCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// The application's identifier as its store knows it ("io.example.game") and its version ("1.2.0");
  /// the app sets both at boot (empty until then).
  static const std::string& identifier();
  static const std::string& version();
  static void SetIdentity(std::string identifier, std::string version);
  static const std::vector<std::string>& commandLineArgs();
  static void SetCommandLineArgs(std::vector<std::string> args);

  static void AddSystem(std::shared_ptr<EngineSystem> system);
  static void RemoveSystem(const std::shared_ptr<EngineSystem>& system);
  template <typename T> static T* GetSystem() {
    for (auto& s : Systems())
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  static const std::vector<std::shared_ptr<EngineSystem>>& Systems();

  /// Functions run once at the end of the current frame (after destroys).
  static void CallAtEndOfFrame(std::function<void()> fn);
};

}  // namespace Engine
