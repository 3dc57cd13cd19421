/*
 * Runs a headless engine for one test and drives its main loop by hand. The constructor resets
 * first, so leftovers are gone, then initialises the Application before it makes the scene; the
 * destructor resets again. Stepping goes through Application::Tick with a chosen delta. The engine
 * state is static, so a second world made while one is alive would reset the first.
 */
#include "tests/support/EngineTestWorld.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Engine::Testing {

EngineTestWorld::EngineTestWorld() : EngineTestWorld(Options{}) {}

EngineTestWorld::EngineTestWorld(const Options& options) : m_Options(options) {
  ResetEngine();
  ApplicationOptions app;
  app.headless = true;
  app.virtualFrameStep = options.frameStep;
  app.seed = options.seed;
  Application::Initialize(app);
  if (!options.sceneName.empty()) m_Scene = SceneManager::CreateScene(options.sceneName);
}

EngineTestWorld::~EngineTestWorld() { ResetEngine(); }

void EngineTestWorld::ResetEngine() {
  // Subscribers first: they may belong to the test that just ended and must not hear the teardown.
  SceneManager::activeSceneChanged().Clear();
  SceneManager::sceneLoaded().Clear();
  SceneManager::sceneUnloaded().Clear();
  Application::Shutdown();
  SceneManager::UnloadAll();
  Application::SetTargetFrameRate(-1);
  Application::SetCommandLineArgs({});
  SceneManager::SetSceneSource(nullptr);
  Time::Reset();
}

SceneObject* EngineTestWorld::CreateObject(const std::string& name, Transform* parent) {
  return SceneObject::Create(name, parent);
}

void EngineTestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) Application::Tick(m_Options.frameStep);
}

void EngineTestWorld::StepBy(float unscaledDelta) { Application::Tick(unscaledDelta); }

int EngineTestWorld::StepSeconds(float seconds) {
  const float target = Time::unscaledTime() + seconds;
  int frames = 0;
  // Rounds up to whole frames: at 1/64 s, 1.02 s takes 66. A step of 0 runs none, since time would
  // not advance and the loop would not end.
  while (Time::unscaledTime() < target && m_Options.frameStep > 0) {
    Application::Tick(m_Options.frameStep);
    ++frames;
  }
  return frames;
}

}  // namespace Engine::Testing
