/*
 * Polls the machine in LateUpdate and turns its progress and two flags into a bar, a screen colour
 * and a lamp colour. Show does the drawing and remembers what it last drew, so an unchanged
 * machine costs one comparison. Awake has to record the bar's authored scale and position before
 * the first Show, which overwrites both.
 */
#include "lift/TaskProgressDisplay.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "lift/Task.h"

namespace Framework::Tasks {
namespace {

Engine::Color LerpColor(const Engine::Color& a, const Engine::Color& b, float t) {
  return {Engine::Mathf::Lerp(a.r, b.r, t), Engine::Mathf::Lerp(a.g, b.g, t), Engine::Mathf::Lerp(a.b, b.b, t), Engine::Mathf::Lerp(a.a, b.a, t)};
}

void Paint(Engine::Renderer* renderer, const Engine::Color& color) {
  if (!renderer) return;
  // material() is null only for a renderer without any material: give it one of its own.
  if (!renderer->sharedMaterial()) renderer->SetMaterial(std::make_shared<Engine::Material>());
  renderer->material()->SetColor(color);
}

}  // namespace

Engine::Color TaskProgressDisplay::ScreenColor(float progress) const {
  const float p = Engine::Mathf::Clamp01(progress);
  // Each half of the range gets its own full blend: 0.25 lies midway between empty and half, and
  // 0.75 gives 0.75 * 2 - 1 = 0.5, midway between half and full.
  return p < 0.5f ? LerpColor(m_EmptyColor, m_HalfColor, p * 2) : LerpColor(m_HalfColor, m_FullColor, p * 2 - 1);
}

Engine::Color TaskProgressDisplay::LampColor(bool completed, bool interacting) const {
  // Completed wins over interacting when both are set.
  if (completed) return m_LampCompletedColor;
  return interacting ? m_LampWorkingColor : m_LampIdleColor;
}

void TaskProgressDisplay::Awake() {
  if (!m_Task) m_Task = gameObject()->GetComponentInParent<Task>();
  if (!m_Task) Engine::Log::Error("TaskProgressDisplay '{}': no Task set or found above it; it shows nothing", name());
  if (Engine::Transform* bar = m_Bar.Get()) {
    m_BarScale = bar->localScale();
    m_BarPosition = bar->localPosition();
  }
  // m_Shown and m_ShownState start at -1, which no real state equals, so this first call always
  // draws.
  Show(0, false, false);
}

void TaskProgressDisplay::LateUpdate() {
  if (const Task* task = m_Task.Get()) Show(task->Progress(), task->IsCompleted(), task->IsInteracting());
}

void TaskProgressDisplay::Show(float progress, bool completed, bool interacting) {
  const float p = completed ? 1.0f : Engine::Mathf::Clamp01(progress);
  const int state = completed ? 2 : (interacting ? 1 : 0);
  // Exact comparison is enough, since unchanged progress yields the very same float. The state is
  // compared too, because the lamp can change while progress stands still.
  if (p == m_Shown && state == m_ShownState) return;
  m_Shown = p;
  m_ShownState = state;
  if (Engine::Transform* bar = m_Bar.Get()) {
    // The bar's left end (at its authored x minus half its width) stays where it is.
    const float width = m_BarScale.x * p;
    bar->SetLocalScale({width, m_BarScale.y, m_BarScale.z});
    // For a centred mesh one unit wide, authored scale 2 at x 0 and p 0.25: width is 0.5 and x is
    // 0 - 1 + 0.25 = -0.75, so the left end stays at -1.
    bar->SetLocalPosition({m_BarPosition.x - m_BarScale.x * 0.5f + width * 0.5f, m_BarPosition.y, m_BarPosition.z});
    // An empty bar draws nothing rather than a sliver.
    if (Engine::Renderer* r = bar->gameObject()->GetComponent<Engine::Renderer>()) r->SetEnabled(width > 0);
  }
  Paint(m_Screen.Get(), completed ? m_FullColor : ScreenColor(p));
  Paint(m_Lamp.Get(), LampColor(completed, interacting));
}

}  // namespace Framework::Tasks
