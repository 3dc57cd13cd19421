#include "app/Game.h"

#include <cmath>
#include <fstream>

#include "app/AutoplayDriver.h"
#include "app/TypeRegistration.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/AssetIO.h"
#include "engine/device/SdlDevices.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/HouseAdMediation.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformNotice.h"
#include "engine/render/ForwardRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/settings/StoredSettings.h"
#include "engine/settings/StoredSettingsSystem.h"

namespace Lift {

bool Game::Boot() {
  if (!m_Options.headless) {
    Engine::WindowSettings window;
    // A scripted capture runs as fast as it can (the player's frame cap does not apply to it).
    window.vsync = m_Options.screenshotFile.empty();
    window.uncapped = !m_Options.screenshotFile.empty();
    window.gles = m_Options.gles;
    window.width = m_Options.windowWidth;
    window.height = m_Options.windowHeight;
    m_Window = Engine::Window::Create(window);
    if (!m_Window) Engine::Log::Warning("No window could be opened: running headless");
  }
  Engine::ApplicationOptions app;
  app.headless = !m_Window;
  app.seed = m_Options.seed;
  // A headless frame is one physics step: every frame runs exactly one fixed step, and no frame work is
  // spent between steps that nobody sees.
  app.virtualFrameStep = Engine::Time::fixedDeltaTime();
  app.virtualTimeWindowed = m_Options.fixedStep;
  Engine::Application::Initialize(app);
  Engine::Application::SetCommandLineArgs(m_Options.raw);
  // Logged either way, so any game can be played again with the same seed.
  Engine::Log::Info("Random seed {} ({}; replay with --seed {})", m_Options.seed,
                    m_Options.seedGiven ? "from --seed" : "drawn at start", m_Options.seed);
  if (m_Window) {
    m_Renderer = std::make_shared<Engine::ForwardRenderer>(m_Window);
    m_Renderer->SetMeasureDriver(m_Options.frameStats);
    Engine::Application::AddSystem(m_Renderer);
  }

  if (!m_Options.assetsDir.empty()) Engine::AssetIO::SetRoot(m_Options.assetsDir);

  std::filesystem::path dataDir =
      m_Options.dataDir.empty() ? Engine::StoredSettings::DefaultDataDir() : std::filesystem::path(m_Options.dataDir);
  if (!dataDir.empty() && !Engine::StoredSettings::Open(dataDir) && Engine::StoredSettings::InUseElsewhere()) {
    // Two games on one store would overwrite each other's progress: the second one does not start.
    Engine::Log::Error("Another instance of the game is running with the data folder '{}'; quit it first, or "
                       "give this one a --data-dir of its own",
                       dataDir.string());
    return false;
  }
  Engine::Application::AddSystem(std::make_shared<Engine::StoredSettingsSystem>());

  RegisterAllTypes();
  InstallEngineSystems();
  ApplyApplicationIdentity();
  if (!dataDir.empty()) Engine::Platform::SetDataDirectory(dataDir);
  InstallPlatformServices();
  // After the engine systems: their bindings load first, then the player's own file goes over them.
  if (m_Renderer) Engine::SdlDevices::Install(*m_Renderer, {.dataDir = dataDir});

  Engine::Scene* start = Engine::SceneManager::LoadScene("Game");
  if (!start) {
    Engine::Log::Error("The start scene \"Game\" could not be loaded from {}", Engine::AssetIO::Root().string());
    return false;
  }
  Engine::Log::Info("Loaded the start scene \"{}\" ({} root objects)", start->name(), start->rootCount());
  // The store logged why it cannot save; a player at the window is told as well, once, over the menu.
  if (m_Window && !dataDir.empty())
    if (const std::string reason = Engine::StoredSettings::NotSavingReason(); !reason.empty())
      Engine::PlatformNotice::Show(kNotSavingNotice);
  if (m_Options.autoplay) StartAutoplay();
  return true;
}

int Game::Run() {
  // Boot can fail with the window and systems already up, so a failed start goes through Shutdown
  // too.
  if (!Boot()) {
    Shutdown();
    return 1;
  }
  for (;;) {
    if (Engine::Application::quitRequested()) break;
    // Limits are checked before a frame is run, so a limit reached by one tick stops the loop
    // before the next.
    if (m_Options.frames && Engine::Time::frameCount() >= *m_Options.frames) break;
    if (m_Options.seconds && Engine::Time::time() >= *m_Options.seconds) break;
    // --screenshot: the last frame of --frames (the first frame without it) is written out, unless the
    // autopilot's camera switch takes it.
    if (!m_Options.screenshotFile.empty() && !SwitchTakesScreenshot() &&
        Engine::Time::frameCount() + 1 == m_Options.frames.value_or(1))
      Engine::Screenshot::Capture(m_Options.screenshotFile);
    Engine::Application::Tick();
  }
  // Covers both ways of capturing, here and in the driver: a file that was asked for but not
  // written makes the run fail.
  const bool noScreenshot = !m_Options.screenshotFile.empty() &&
                            Engine::Screenshot::lastResult() != Engine::Screenshot::Result::Written;
  if (noScreenshot) Engine::Log::Error("No screenshot was written to {}", m_Options.screenshotFile);
  if (m_AutoplayFailed || noScreenshot) {
    Shutdown();
    return 1;
  }
  Engine::Log::Info("Stopping after {} frames, {:.2f} s of game time", Engine::Time::frameCount(), Engine::Time::time());
  Shutdown();
  return 0;
}

void Game::InstallPlatformServices() {
  Engine::Platform::Set(std::make_shared<Engine::DesktopReachability>(
      Engine::DesktopReachability::Options{.forceOffline = m_Options.offline}));
  Engine::Platform::Set(std::make_shared<Engine::HouseAdMediation>(Engine::HouseAdMediation::Options{
      .failureRate = static_cast<float>(m_Options.adFailureRate), .seed = m_Options.seed}));
  if (m_Options.offline) Engine::Log::Info("Offline: the network is reported as not reachable");
  if (!m_Options.language.empty()) {
    Engine::Platform::Set(std::make_shared<Engine::DesktopSystemInfo>(
        Engine::DesktopSystemInfo::Options{.language = m_Options.language}));
    Engine::Log::Info("Device language: {} (--language)", m_Options.language);
  }
}

void Game::StartAutoplay() {
  Engine::SceneObject* host = Engine::SceneObject::Create("[Autoplay]");
  Engine::SceneManager::DontDestroyOnLoad(host);
  auto* driver = host->AddComponent<AutoplayDriver>();
  driver->m_Floors = m_Options.floors;
  driver->m_AutopilotSkill = static_cast<float>(m_Options.autopilotSkill);
  driver->m_QteByKey = m_Options.autopilotQteKey;
  driver->m_SwitchCamera = m_Options.autopilotSwitchCamera;
  if (SwitchTakesScreenshot()) driver->m_SwitchScreenshot = m_Options.screenshotFile;
  if (!m_Options.reportFile.empty()) {
    if (!m_Report.Open(m_Options.reportFile))
      Engine::Log::Error("Autoplay: the report file {} cannot be made", m_Options.reportFile);
    driver->onFloorReported = [this](const nlohmann::json& floor) { m_Report.AddFloor(floor); };
  }
  driver->onFinished = [this, driver] {
    bool reportWritten = true;
    if (!m_Options.reportFile.empty()) {
      // All the game time the run simulated: the floors and what lies between them (menu, loads,
      // finish windows), for speed measurements.
      reportWritten = m_Report.Finish(m_Options.seed, std::round(Engine::Time::time() * 100.0) / 100.0);
      if (!reportWritten) Engine::Log::Error("Autoplay: the report could not be written to {}", m_Options.reportFile);
    }
    // A run asked for a report it cannot give has failed, whoever reads its exit code.
    m_AutoplayFailed = driver->Failed() || !reportWritten;
    Engine::Application::Quit();
  };
}

void Game::Shutdown() {
  // The statistics live in the renderer, so they are printed before it is released; a headless run
  // has none.
  if (m_Options.frameStats)
    Engine::Log::Info("{}", m_Renderer ? m_Renderer->stats().Summary() : "Frame stats: headless, nothing was rendered");
  Engine::Application::Shutdown();
  // The renderer was built on the window, so it is let go first.
  m_Renderer.reset();
  m_Window.reset();
}

}  // namespace Lift
