#pragma once
// The elevator's sliding doors: two door objects that slide apart sideways (along the doors' parent's
// x axis) while the elevator is open and back together while it is waiting to open or has left. They
// follow the elevator's OnStateChanged with a tween; the closed pose is where the doors are authored.
// An optional lamp over the doorway shows whether the elevator can be entered (open or waiting to close).
//
// Each door carries a solid box collider on a kinematic rigid body, so the doors block characters
// while they are shut and move with their slide, yet are neither static geometry nor navmesh input.
// Closing doors never shut on anybody: a character (any solid collider riding a body other than the
// doors') in the doorway's trigger volume (a trigger collider on this object, the strip the doors close
// across; without one they close whoever stands there) while they close sends them back open, and they try again
// once the doorway has stayed clear for m_ReopenDelay seconds, as elevator doors with an edge sensor do.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "lift/LiftState.h"

namespace Engine {
class Collider;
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
  /// Whether the doors should be shut but stand (or slide back) open for somebody in the doorway.
  bool IsHeldOpen() const { return m_Held; }
  /// Whether both doors stand at their closed places.
  bool IsShut() const;
  /// Solid colliders of moving bodies (characters) in the doorway now.
  int BlockersInDoorway();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnTriggerEnter(Engine::Collider* other) override;
  void OnTriggerExit(Engine::Collider* other) override;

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
  /// Seconds the doorway must stay clear before doors held open try to close again. [Units: s, Limit: >= 0]
  float m_ReopenDelay = 0.5f;

 private:
  void OnLiftStateChanged(LiftState state);
  /// Starts both doors towards their open (true) or closed place.
  void SlideDoors(bool open);
  void Slide(bool open);
  bool IsDoor(const Engine::Collider* collider) const;
  void CheckDoorBodies() const;
  void PaintLamp();

  bool m_IsOpen = false;
  bool m_Held = false;
  bool m_Closing = false;     // a closing slide is under way
  float m_ClearSince = -1;    // game time the doorway became clear while held (-1: not clear)
  std::vector<Engine::Ref<Engine::Collider>> m_InDoorway;
  Engine::Vector3 m_LeftClosed{0, 0, 0};
  Engine::Vector3 m_RightClosed{0, 0, 0};
};

}  // namespace Framework::Lift
