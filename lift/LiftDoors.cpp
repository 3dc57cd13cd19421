#include "lift/LiftDoors.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "lift/LiftObject.h"

namespace Framework::Lift {

void LiftDoors::Awake() {
  PaintLamp();
  if (!m_Lift) m_Lift = gameObject()->GetComponentInParent<LiftObject>();
  if (!m_Lift) {
    Engine::Log::Error("LiftDoors '{}': no LiftObject set or found above it; the doors stay closed", name());
    return;
  }
  if (!m_LeftDoor || !m_RightDoor)
    Engine::Log::Error("LiftDoors '{}': a door is not set (m_LeftDoor, m_RightDoor); it stays where it is", name());
  if (m_LeftDoor) m_LeftClosed = m_LeftDoor->localPosition();
  if (m_RightDoor) m_RightClosed = m_RightDoor->localPosition();
  m_Lift->OnStateChanged.Add(Engine::Delegate<void(LiftState)>(this, &LiftDoors::OnLiftStateChanged));
}

void LiftDoors::OnDestroy() {
  if (LiftObject* lift = m_Lift.Get())
    lift->OnStateChanged.Remove(Engine::Delegate<void(LiftState)>(this, &LiftDoors::OnLiftStateChanged));
}

void LiftDoors::OnLiftStateChanged(LiftState state) {
  const bool open = IsOpenState(state);
  if (open != m_IsOpen) Slide(open);
}

void LiftDoors::Slide(bool open) {
  m_IsOpen = open;
  const float distance = open ? (m_OpenDistance > 0 ? m_OpenDistance : 0.0f) : 0.0f;
  const float duration = m_Duration > 0 ? m_Duration : 0.0f;
  auto slide = [&](Engine::Transform* door, Engine::Vector3 closed, float side) {
    if (!door) return;
    // A slide in progress stops where it is and the new one starts from there.
    Engine::Tween::Kill(door);
    Engine::Tween::To([door] { return door->localPosition(); }, [door](Engine::Vector3 p) { door->SetLocalPosition(p); },
                      closed + Engine::Vector3{side * distance, 0, 0}, duration)
        .SetEase(m_Ease)
        .SetTarget(door);
  };
  slide(m_LeftDoor.Get(), m_LeftClosed, -1);
  slide(m_RightDoor.Get(), m_RightClosed, 1);
  PaintLamp();
}

void LiftDoors::PaintLamp() {
  Engine::Renderer* lamp = m_Lamp.Get();
  if (!lamp) return;
  if (!lamp->sharedMaterial()) lamp->SetMaterial(std::make_shared<Engine::Material>());
  lamp->material()->SetColor(m_IsOpen ? m_LampOpenColor : m_LampClosedColor);
}

}  // namespace Framework::Lift
