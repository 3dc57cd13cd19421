/*
 * Slides two doors apart and together as the lift's state changes, and keeps them from shutting on
 * anything in the doorway. The trigger callbacks maintain the list of colliders in the doorway,
 * and OnLiftStateChanged and Update consult it. m_IsOpen is what the lift wants, m_Closing marks a
 * closing slide under way, and m_Held marks a close that waits for the doorway to clear. Slide
 * performs each movement and sets m_Closing.
 */
#include "lift/LiftDoors.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "lift/LiftObject.h"

namespace Framework::Lift {

namespace {
// A door this close to its closed place counts as shut. [Units: m]
constexpr float kShutTolerance = 1e-3f;
}  // namespace

void LiftDoors::Awake() {
  // The lamp and the body check come before the lift is looked up, so they also run when the early
  // return below leaves the doors unconnected.
  PaintLamp();
  CheckDoorBodies();
  if (!m_Lift) m_Lift = gameObject()->GetComponentInParent<LiftObject>();
  if (!m_Lift) {
    Engine::Log::Error("LiftDoors '{}': no LiftObject set or found above it; the doors stay closed", name());
    return;
  }
  if (!m_LeftDoor || !m_RightDoor)
    Engine::Log::Error("LiftDoors '{}': a door is not set (m_LeftDoor, m_RightDoor); it stays where it is", name());
  // The places the doors have now become their closed places, so they must be shut when this runs;
  // later slides are measured from here.
  if (m_LeftDoor) m_LeftClosed = m_LeftDoor->localPosition();
  if (m_RightDoor) m_RightClosed = m_RightDoor->localPosition();
  m_Lift->OnStateChanged.Add(Engine::Delegate<void(LiftState)>(this, &LiftDoors::OnLiftStateChanged));
}

void LiftDoors::OnDestroy() {
  // The delegate must name the same object and method as the one added in Awake for Remove to find
  // it.
  if (LiftObject* lift = m_Lift.Get())
    lift->OnStateChanged.Remove(Engine::Delegate<void(LiftState)>(this, &LiftDoors::OnLiftStateChanged));
}

// A door's solid collider must ride on a kinematic body: static, it would be navmesh input and static
// geometry that moves; dynamic, it would fall.
void LiftDoors::CheckDoorBodies() const {
  for (const Engine::Ref<Engine::Transform>& door : {m_LeftDoor, m_RightDoor}) {
    if (!door) continue;
    for (const Engine::Collider* c : door->gameObject()->GetComponentsInChildren<Engine::Collider>(true)) {
      if (c->isTrigger()) continue;
      const Engine::Rigidbody* body = c->attachedRigidbody();
      // A body further up, such as one on the lift, does not count, because it would not follow
      // the door's own slide. The check only logs.
      if (!body || !body->isKinematic() || !body->transform()->IsChildOf(door.Get()))
        Engine::Log::Error("LiftDoors '{}': the collider of door '{}' does not ride on a kinematic Rigidbody of the door; "
                           "it would be static geometry (and navmesh input) or fall",
                           name(), c->gameObject()->name());
    }
  }
}

void LiftDoors::OnLiftStateChanged(LiftState state) {
  const bool open = IsOpenState(state);
  // Several lift states can mean the same door position; only a change between open and closed
  // goes further.
  if (open == m_IsOpen) return;
  m_IsOpen = open;
  // Drops the wait left from an earlier close, so an opening cannot be followed by a late
  // Slide(false).
  m_Held = false;
  m_ClearSince = -1;
  if (!open && BlockersInDoorway() > 0) m_Held = true;  // they stay open until the doorway is clear
  else Slide(open);
  // The lamp follows the lift's wish, so it shows the closed colour even while the doors are held
  // open.
  PaintLamp();
}

void LiftDoors::Update() {
  if (m_IsOpen) return;
  if (m_Closing) {
    // Tested before the blockers, so doors that are already shut do not open again for somebody
    // standing against them.
    if (IsShut()) {
      m_Closing = false;
    } else if (BlockersInDoorway() > 0) {
      // Somebody stepped into the closing doors: back open, and try again once they have gone.
      m_Held = true;
      m_ClearSince = -1;
      // This also clears m_Closing, so the next Update goes on to the waiting branch while
      // m_IsOpen stays false.
      Slide(true);
    }
    return;
  }
  if (!m_Held) return;
  if (BlockersInDoorway() > 0) {
    m_ClearSince = -1;
    return;
  }
  const float now = Engine::Time::time();
  // A negative value means the doorway was not clear last time. With a delay of 1 s, a doorway
  // clear from 5.0 closes at 6.0; somebody in it from 5.5 until 5.8 moves that to about 6.8.
  if (m_ClearSince < 0) m_ClearSince = now;
  if (now - m_ClearSince >= std::max(m_ReopenDelay, 0.0f)) {
    m_Held = false;
    Slide(false);
  }
}

void LiftDoors::Slide(bool open) {
  m_Closing = !open;
  // A distance that is not positive becomes 0, so the doors then stay at their closed places when
  // told to open.
  const float distance = open ? (m_OpenDistance > 0 ? m_OpenDistance : 0.0f) : 0.0f;
  const float duration = m_Duration > 0 ? m_Duration : 0.0f;
  auto slide = [&](Engine::Transform* door, Engine::Vector3 closed, float side) {
    if (!door) return;
    // A slide in progress stops where it is and the new one starts from there.
    Engine::Tween::Kill(door);
    // The lambdas outlive this call and so hold the door pointer by value. SetTarget ties the
    // slide to the door, which is how Kill finds it next time. With a distance of 1, doors closed
    // at x -0.5 and 0.5 open to -1.5 and 1.5.
    Engine::Tween::To([door] { return door->localPosition(); }, [door](Engine::Vector3 p) { door->SetLocalPosition(p); },
                      closed + Engine::Vector3{side * distance, 0, 0}, duration)
        .SetEase(m_Ease)
        .SetTarget(door);
  };
  slide(m_LeftDoor.Get(), m_LeftClosed, -1);
  slide(m_RightDoor.Get(), m_RightClosed, 1);
}

bool LiftDoors::IsShut() const {
  auto shut = [](const Engine::Transform* door, const Engine::Vector3& closed) {
    // A missing door counts as shut; otherwise a closing with one door would never end.
    return !door || glm::length(door->localPosition() - closed) <= kShutTolerance;
  };
  return shut(m_LeftDoor.Get(), m_LeftClosed) && shut(m_RightDoor.Get(), m_RightClosed);
}

bool LiftDoors::IsDoor(const Engine::Collider* collider) const {
  const Engine::Transform* t = collider->transform();
  return (m_LeftDoor && t->IsChildOf(m_LeftDoor.Get())) || (m_RightDoor && t->IsChildOf(m_RightDoor.Get()));
}

void LiftDoors::OnTriggerEnter(Engine::Collider* other) {
  // Only what the doors would shut on: solid colliders of moving bodies, not the doors themselves.
  if (!other || other->isTrigger() || !other->attachedRigidbody() || IsDoor(other)) return;
  // A collider is listed once, so a single exit is enough to clear it.
  for (const auto& ref : m_InDoorway)
    if (ref.Get() == other) return;
  m_InDoorway.emplace_back(other);
}

void LiftDoors::OnTriggerExit(Engine::Collider* other) {
  // Entries whose collider has been destroyed are dropped here too.
  std::erase_if(m_InDoorway, [other](const Engine::Ref<Engine::Collider>& ref) { return !ref || ref.Get() == other; });
}

// Prunes the list before counting, because a collider that was destroyed or left the world would
// otherwise hold the doors open for good. It counts colliders, not bodies, so callers only compare
// the result with 0.
int LiftDoors::BlockersInDoorway() {
  std::erase_if(m_InDoorway, [](const Engine::Ref<Engine::Collider>& ref) { return !ref || !ref->IsInWorld(); });
  return static_cast<int>(m_InDoorway.size());
}

void LiftDoors::PaintLamp() {
  Engine::Renderer* lamp = m_Lamp.Get();
  if (!lamp) return;
  // A lamp without a material gets a new one, so that the colour has something to be set on.
  if (!lamp->sharedMaterial()) lamp->SetMaterial(std::make_shared<Engine::Material>());
  lamp->material()->SetColor(m_IsOpen ? m_LampOpenColor : m_LampClosedColor);
}

}  // namespace Framework::Lift
