#include "engine/core/Application.h"

#include <algorithm>
#include <chrono>

#include "engine/core/FrameProfiler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

struct AppState {
  ApplicationOptions options;
  bool initialized = false;
  bool playing = false;
  bool quitRequested = false;
  bool focused = true;
  uint32_t focusLosses = 0;
  int targetFrameRate = -1;
  std::vector<std::string> args;
  std::vector<std::shared_ptr<EngineSystem>> systems;
  std::vector<std::function<void()>> endOfFrame;
  std::vector<std::function<void()>> endOfFrameRunning;  // kept between frames so no frame allocates
  std::chrono::steady_clock::time_point lastTick;
  bool haveLastTick = false;
  // Scaled time not yet used up by fixed steps; the remainder carries over to the next frame.
  float fixedAccumulator = 0;
};

AppState& A() {
  // The scenes' state is made first so that it is destroyed last: a process that ends without
  // Shutdown destroys the systems (whose destructors unhook from scene events and let go of agents)
  // while the scenes and their objects still exist.
  static const bool scenesFirst = (static_cast<void>(SceneManager::sceneLoaded()), true);
  static_cast<void>(scenesFirst);
  static AppState a;
  return a;
}

// Calls one hook on every system. By index, holding a reference: a hook may add or remove systems
// (itself included) without invalidating the walk; systems added during it join from the next hook.
template <typename Hook>
void ForEachSystem(Hook&& hook, FrameProfiler::Phase phase) {
  auto& systems = A().systems;
  const size_t n = systems.size();
  for (size_t i = 0; i < n && i < systems.size(); ++i) {
    std::shared_ptr<EngineSystem> keep = systems[i];
    FrameProfiler* profiler = FrameProfiler::Installed();
    if (!profiler) [[likely]] {
      hook(*keep);
      continue;
    }
    const auto start = std::chrono::steady_clock::now();
    hook(*keep);
    const auto took = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    profiler->SystemCall(typeid(*keep), phase, took.count());
  }
}

}  // namespace

void Application::Initialize(const ApplicationOptions& options) {
  auto& a = A();
  a.options = options;
  a.initialized = true;
  a.playing = true;
  a.quitRequested = false;
  a.focused = true;
  a.focusLosses = 0;
  a.haveLastTick = false;
  a.fixedAccumulator = 0;
  Time::Reset();
  Random::InitState(options.seed);
}

void Application::Tick() {
  auto& a = A();
  if (a.options.headless || a.options.virtualTimeWindowed) {
    Tick(a.options.virtualFrameStep);
    return;
  }
  auto now = std::chrono::steady_clock::now();
  float dt = a.haveLastTick ? std::chrono::duration<float>(now - a.lastTick).count() : a.options.virtualFrameStep;
  a.lastTick = now;
  a.haveLastTick = true;
  Tick(dt);
}

void Application::Tick(float unscaledDelta) {
  auto& a = A();
  if (unscaledDelta < 0) unscaledDelta = 0;

  // 1. Advance time.
  Time::s_FrameCount++;
  Time::s_UnscaledDeltaTime = unscaledDelta;
  Time::s_UnscaledTime += unscaledDelta;
  float dt = std::min(unscaledDelta * Time::timeScale(), Time::s_MaximumDeltaTime);
  Time::s_DeltaTime = dt;
  Time::s_Time += dt;
  Time::s_SmoothDeltaTime = Time::s_FrameCount == 1 ? dt : Time::s_SmoothDeltaTime * 0.8f + dt * 0.2f;

  // 2. Fixed steps: as many as fit in the scaled time that passed.
  a.fixedAccumulator += dt;
  const float fixedDt = Time::s_FixedDeltaTime;
  while (a.fixedAccumulator >= fixedDt - 1e-6f) {
    a.fixedAccumulator -= fixedDt;
    Time::s_FixedTime += fixedDt;
    Time::s_InFixed = true;
    Runtime::RunFixedUpdate();
    ForEachSystem([fixedDt](EngineSystem& s) { s.FixedStep(fixedDt); }, FrameProfiler::Phase::SystemFixedStep);
    ForEachSystem([](EngineSystem& s) { s.AfterFixedStep(); }, FrameProfiler::Phase::SystemAfterFixedStep);
    Runtime::RunCoroutines(true);
    Time::s_InFixed = false;
  }

  // 3. Starts, Update, coroutines, systems, LateUpdate.
  ForEachSystem([](EngineSystem& s) { s.BeginFrame(); }, FrameProfiler::Phase::SystemBeginFrame);
  Runtime::RunPendingStarts();
  Runtime::RunUpdate();
  Runtime::RunCoroutines(false);
  ForEachSystem([](EngineSystem& s) { s.AfterUpdate(); }, FrameProfiler::Phase::SystemAfterUpdate);
  Runtime::RunLateUpdate();

  // 4. Scene loading, rendering, destroys, end of frame.
  SceneManager::UpdateOperations();
  ForEachSystem([](EngineSystem& s) { s.Render(); }, FrameProfiler::Phase::SystemRender);
  Runtime::RunEndOfFrameDestroys();
  if (!a.endOfFrame.empty()) {
    // Calls queued by these calls run at the end of the next frame.
    a.endOfFrameRunning.swap(a.endOfFrame);
    for (auto& fn : a.endOfFrameRunning) fn();
    a.endOfFrameRunning.clear();
  }
  ForEachSystem([](EngineSystem& s) { s.EndFrame(); }, FrameProfiler::Phase::SystemEndFrame);
}

void Application::Shutdown() {
  auto& a = A();
  if (!a.initialized) return;
  Runtime::RunApplicationQuit();
  SceneManager::UnloadAll();
  Runtime::RunEndOfFrameDestroys();
  ForEachSystem([](EngineSystem& s) { s.Shutdown(); }, FrameProfiler::Phase::SystemShutdown);
  a.systems.clear();
  a.endOfFrame.clear();
  a.endOfFrameRunning.clear();
  Runtime::Reset();
  a.playing = false;
  a.initialized = false;
}

bool Application::isBatchMode() { return A().options.headless; }
bool Application::isPlaying() { return A().playing; }
bool Application::quitRequested() { return A().quitRequested; }
void Application::Quit() { A().quitRequested = true; }
bool Application::isFocused() { return A().focused; }
uint32_t Application::focusLossCount() { return A().focusLosses; }

void Application::SetFocused(bool focused) {
  AppState& a = A();
  if (a.focused && !focused) ++a.focusLosses;
  a.focused = focused;
}
int Application::targetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }
namespace {
// Kept apart from AppState: the identity is the build's, not one run's, and survives Initialize.
struct Identity {
  std::string identifier, version;
};
Identity& AppIdentity() {
  static Identity identity;
  return identity;
}
}  // namespace
const std::string& Application::identifier() { return AppIdentity().identifier; }
const std::string& Application::version() { return AppIdentity().version; }
void Application::SetIdentity(std::string identifier, std::string version) {
  AppIdentity() = {std::move(identifier), std::move(version)};
}
const std::vector<std::string>& Application::commandLineArgs() { return A().args; }
void Application::SetCommandLineArgs(std::vector<std::string> args) { A().args = std::move(args); }

// Null and already registered systems are ignored. The stable sort keeps registration order
// between systems of equal Order().
void Application::AddSystem(std::shared_ptr<EngineSystem> system) {
  auto& v = A().systems;
  if (!system || std::find(v.begin(), v.end(), system) != v.end()) return;
  v.push_back(std::move(system));
  std::stable_sort(v.begin(), v.end(), [](auto& x, auto& y) { return x->Order() < y->Order(); });
}

void Application::RemoveSystem(const std::shared_ptr<EngineSystem>& system) { std::erase(A().systems, system); }

const std::vector<std::shared_ptr<EngineSystem>>& Application::Systems() { return A().systems; }

void Application::CallAtEndOfFrame(std::function<void()> fn) { A().endOfFrame.push_back(std::move(fn)); }

}  // namespace Engine
