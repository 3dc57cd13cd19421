#pragma once
// A headless engine for one test: initialises the Application, makes a fresh active scene, steps frames
// at a fixed delta and tears everything down again, so no test sees another's objects, scenes, time,
// random state, systems or signal subscribers.
//
//   Engine::Testing::EngineTestWorld world;
//   auto* hero = world.CreateObject("Hero");
//   hero->AddComponent<Walker>();
//   world.Step(3);
#include <cstdint>
#include <string>

#include "engine/core/Application.h"

namespace Engine {
class Scene;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Engine::Testing {

class EngineTestWorld {
 public:
  struct Options {
    /// Unscaled seconds per stepped frame. [Limit: >= 0]
    float frameStep = 1.0f / 60.0f;
    uint32_t seed = 1;
    /// Name of the scene made active at start; empty for none.
    std::string sceneName = "Test";
  };

  EngineTestWorld();
  explicit EngineTestWorld(const Options& options);
  ~EngineTestWorld();
  EngineTestWorld(const EngineTestWorld&) = delete;
  EngineTestWorld& operator=(const EngineTestWorld&) = delete;

  /// The scene made at start (null when Options::sceneName was empty).
  Scene* scene() const { return m_Scene; }
  float frameStep() const { return m_Options.frameStep; }

  /// An active object in the active scene, or under `parent`.
  SceneObject* CreateObject(const std::string& name = "GameObject", Transform* parent = nullptr);

  /// Runs `frames` frames of the main loop, each of frameStep() unscaled seconds.
  void Step(int frames = 1);
  /// Runs one frame of an explicit unscaled delta.
  void StepBy(float unscaledDelta);
  /// Runs frames until at least `seconds` of unscaled time have passed; returns the frames run.
  int StepSeconds(float seconds);

  /// Puts the engine back to the state between tests (also done by the destructor).
  static void ResetEngine();

 private:
  Options m_Options;
  Scene* m_Scene = nullptr;
};

}  // namespace Engine::Testing
