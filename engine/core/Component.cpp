#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {

// A component deleted with its scene (not through Destroy) must not stay in the frame lists.
Component::~Component() {
  if (m_ListIndex >= 0) Runtime::Unlist(this);
}

Transform* Component::transform() const { return m_GameObject ? m_GameObject->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string empty;
  return m_GameObject ? m_GameObject->name() : empty;
}

void Component::SetEnabled(bool value) {
  if (m_Enabled == value) return;
  m_Enabled = value;
  if (!m_GameObject || !m_GameObject->activeInHierarchy()) return;
  if (value) Runtime::ActivateComponent(this);
  else Runtime::DeactivateComponent(this);
}

void Component::SetName(std::string n) {
  if (m_GameObject) m_GameObject->SetName(std::move(n));
  else m_Name = std::move(n);
}

bool Component::isActiveAndEnabled() const {
  return m_Enabled && m_GameObject && m_GameObject->activeInHierarchy() && IsAlive();
}

// The base hooks clear their tick bit the first time they run, so the frame loop stops visiting
// components that do not override them.
void Component::Update() { m_Ticks &= static_cast<uint8_t>(~kTickUpdate); }
void Component::FixedUpdate() { m_Ticks &= static_cast<uint8_t>(~kTickFixed); }
void Component::LateUpdate() { m_Ticks &= static_cast<uint8_t>(~kTickLate); }
// The same trick tells the animator which components take over its root motion.
void Component::OnAnimatorMove() { m_NoAnimatorMove = true; }

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
  return CoroutineHandle(Runtime::StartCoroutine(this, std::move(routine)));
}

void Component::StopCoroutine(CoroutineHandle& handle) {
  Runtime::StopCoroutine(handle.Id());
  handle = CoroutineHandle();
}

void Component::StopAllCoroutines() { Runtime::StopCoroutinesOf(this); }

}  // namespace Engine
