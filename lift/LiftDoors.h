#pragma once
// The elevator's sliding doors: two door objects that slide apart sideways (along the doors' parent's
// x axis) while the elevator is open and back together while it is waiting to open or has left. They
// follow the elevator's OnStateChanged with a tween; the closed pose is where the doors are authored.
// An optional lamp over the doorway shows whether the elevator can be entered (open or waiting to close).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "lift/LiftState.h"

namespace Engine {
class Renderer;
class Transform;
}

namespace Framework::Lift {

class LiftObject;

class LiftDoors : public Engine::Component {
  ENGINE_TYPE(LiftDoors)
 public:
  /// Whether the doors stand open (or are opening) for this elevator state.
  static bool IsOpenState(LiftState state) { return state == LiftState::Opened || state == LiftState::WaitingClose; }
  /// Whether the doors are (or are heading) open.
  bool IsOpen() const { return m_IsOpen; }

  void Awake() override;
  void OnDestroy() override;

  /// The elevator followed; when not set, the first LiftObject on this object or above it.
  Engine::Ref<LiftObject> m_Lift;
  /// Slides to -x when opening.
  Engine::Ref<Engine::Transform> m_LeftDoor;
  /// Slides to +x when opening.
  Engine::Ref<Engine::Transform> m_RightDoor;
  /// How far each door slides from its closed place. [Units: m, Limit: >= 0]
  float m_OpenDistance = 1;
  /// Seconds a slide takes. [Units: s, Limit: >= 0]
  float m_Duration = 0.8f;
  Engine::Ease m_Ease = Engine::Ease::InOutQuad;
  /// Painted (its own material copy) m_LampOpenColor while the doors are open, else m_LampClosedColor.
  Engine::Ref<Engine::Renderer> m_Lamp;
  Engine::Color m_LampOpenColor{0.25f, 1.0f, 0.35f, 1};
  Engine::Color m_LampClosedColor{0.9f, 0.2f, 0.15f, 1};

 private:
  void OnLiftStateChanged(LiftState state);
  void Slide(bool open);
  void PaintLamp();

  bool m_IsOpen = false;
  Engine::Vector3 m_LeftClosed{0, 0, 0};
  Engine::Vector3 m_RightClosed{0, 0, 0};
};

}  // namespace Framework::Lift
