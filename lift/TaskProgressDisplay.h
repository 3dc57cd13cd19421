#pragma once
// What a machine shows of its repair: a bar that grows with Progress() (along its local x, from its
// left end), a screen whose colour runs red → yellow → green with the progress, and a lamp that is
// dark while nobody works, amber while someone works and green once the machine is completed.
// Each renderer gets its own material copy, so machines show their own state.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Renderer;
class Transform;
}  // namespace Engine

namespace Framework::Tasks {

class Task;

class TaskProgressDisplay : public Engine::Component {
  ENGINE_TYPE(TaskProgressDisplay)
 public:
  /// The screen colour at `progress` (0..1): m_EmptyColor to m_HalfColor to m_FullColor.
  Engine::Color ScreenColor(float progress) const;
  /// The lamp colour for the machine's state.
  Engine::Color LampColor(bool completed, bool interacting) const;

  void Awake() override;
  void LateUpdate() override;

  /// The machine shown; when not set, the first Task on this object or above it.
  Engine::Ref<Task> m_Task;
  /// Scaled along x by the progress (its authored scale is the full bar; the left end stays put).
  Engine::Ref<Engine::Transform> m_Bar;
  Engine::Ref<Engine::Renderer> m_Screen;
  Engine::Ref<Engine::Renderer> m_Lamp;
  Engine::Color m_EmptyColor{0.85f, 0.15f, 0.12f, 1};
  Engine::Color m_HalfColor{0.95f, 0.8f, 0.15f, 1};
  Engine::Color m_FullColor{0.2f, 0.85f, 0.3f, 1};
  Engine::Color m_LampIdleColor{0.25f, 0.08f, 0.08f, 1};
  Engine::Color m_LampWorkingColor{1.0f, 0.65f, 0.1f, 1};
  Engine::Color m_LampCompletedColor{0.2f, 1.0f, 0.3f, 1};

 private:
  void Show(float progress, bool completed, bool interacting);

  Engine::Vector3 m_BarScale{1, 1, 1};
  Engine::Vector3 m_BarPosition{0, 0, 0};
  float m_Shown = -1;
  int m_ShownState = -1;
};

}  // namespace Framework::Tasks
