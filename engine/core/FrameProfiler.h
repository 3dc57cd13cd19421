#pragma once
// Time spent in each per-frame call, for benchmarks that want a game's cost by component and object
// (which bot decides, walks and plans for how long). Nothing is measured unless a profiler is
// installed: the frame loop then reads the clock around every FixedUpdate, Update and LateUpdate and
// around every engine system's hook, and hands each duration over. The game never installs one.
#include <cstdint>
#include <typeindex>

namespace Engine {

class EngineSystem;

class FrameProfiler {
 public:
  /// Which per-frame call a duration belongs to.
  enum class Phase : uint8_t { FixedUpdate, Update, LateUpdate, SystemFixedStep, SystemAfterFixedStep,
                               SystemBeginFrame, SystemAfterUpdate, SystemRender, SystemEndFrame, SystemShutdown };

  virtual ~FrameProfiler() = default;
  /// One hook of a component: its type, the instance id of its scene object (taken before the call,
  /// which may destroy both) and the time it took. [Units: nanoseconds]
  virtual void ComponentCall(std::type_index type, int64_t objectId, Phase phase, int64_t nanoseconds) = 0;
  /// One hook of an engine system (physics, navigation, animation, ...). [Units: nanoseconds]
  virtual void SystemCall(std::type_index type, Phase phase, int64_t nanoseconds) = 0;

  /// Installs `profiler` (null: none). It must outlive its installation.
  static void Install(FrameProfiler* profiler) { s_Installed = profiler; }
  static FrameProfiler* Installed() { return s_Installed; }

 private:
  static inline FrameProfiler* s_Installed = nullptr;
};

}  // namespace Engine
