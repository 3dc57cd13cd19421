#pragma once
// Boots the game: stored settings, the engine systems, the start scene "Game"; then runs frames.
#include <memory>

#include "app/AutoplayReport.h"
#include "app/CommandLine.h"

namespace Engine {
class ForwardRenderer;
class Window;
}  // namespace Engine

namespace Lift {

class Game {
 public:
  explicit Game(const CommandLine& options) : m_Options(options) {}
  /// Runs until the game quits or a frame/time limit is reached. Returns the process exit code.
  int Run();

  /// What Run does around its frames, for a driver that runs the frames itself (the windowed session
  /// test): Boot loads everything up to the start scene (false when it cannot), Shutdown takes it down.
  bool Boot();
  void Shutdown();

  /// Shown in the window once at start when the settings store cannot save (the log says why).
  static constexpr const char* kNotSavingNotice = "Progress cannot be saved on this device: you can play, but nothing is kept";

 private:
  void StartAutoplay();
  /// The desktop's ad provider and reachability as the command line asks (--ad-failure-rate, --offline).
  void InstallPlatformServices();
  /// --screenshot with an autopilot camera switch: the driver captures after the switch.
  bool SwitchTakesScreenshot() const {
    return m_Options.autoplay && m_Options.autopilotSwitchCamera && !m_Options.screenshotFile.empty();
  }

  CommandLine m_Options;
  bool m_AutoplayFailed = false;
  AutoplayReport m_Report;  // --report, written as the floors end
  // Windowed runs only.
  std::shared_ptr<Engine::Window> m_Window;
  std::shared_ptr<Engine::ForwardRenderer> m_Renderer;
};

}  // namespace Lift
