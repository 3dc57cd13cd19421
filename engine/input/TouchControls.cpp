/*
 * Turns fingers into a stick, a look pad, held buttons and a UI pointer. FingerDown gives a finger
 * its role, which it keeps until it lifts, wherever it moves. FingerMove adds look motion or moves
 * the pointer according to that role, and FingerUp forgets the finger. The stick and buttons are
 * worked out from the finger list when they are read, while look motion gathers until FrameRead
 * clears it. Nothing is reported to Input while the controls are hidden.
 */
#include "engine/input/TouchControls.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace Engine {

std::vector<TouchControls::AbilityButton> TouchControls::DefaultButtons() {
  // Under the right thumb: the jump largest, the others around it.
  return {
      {"Jump", "JUMP", {0.90f, 0.18f}, 0.075f},  {"Push", "PUSH", {0.78f, 0.12f}, 0.06f},
      {"Sprint", "RUN", {0.80f, 0.32f}, 0.055f}, {"Crouch", "CROUCH", {0.93f, 0.40f}, 0.055f},
      {"Interact", "USE", {0.68f, 0.22f}, 0.055f},
  };
}

void TouchControls::SetLayout(Layout layout) {
  // Fingers on buttons hold an index into the old layout's list, so they are lifted before the
  // list changes.
  ReleaseAll();
  m_Layout = std::move(layout);
}

bool TouchControls::shown() const { return m_TouchUsed && Input::cursorLocked(); }

TouchControls::Finger* TouchControls::Find(int64_t id) {
  for (Finger& f : m_Fingers)
    if (f.id == id) return &f;
  return nullptr;
}

Vector2 TouchControls::ButtonCenter(const AbilityButton& b) const { return b.center * m_Screen; }
// The radius follows the height alone, which keeps buttons round at any aspect ratio. At 1920x1080
// the default jump button is centred at (1728, 194.4) with radius 81.
float TouchControls::ButtonRadius(const AbilityButton& b) const { return b.radius * m_Screen.y; }

int TouchControls::HitButton(Vector2 p) const {
  // Where buttons overlap, the first in the layout wins.
  for (size_t i = 0; i < m_Layout.buttons.size(); ++i) {
    const AbilityButton& b = m_Layout.buttons[i];
    if (glm::length(p - ButtonCenter(b)) <= ButtonRadius(b)) return static_cast<int>(i);
  }
  return -1;
}

void TouchControls::FingerDown(int64_t id, Vector2 p) {
  // A finger already known is moved and not added again, so each id is in the list once.
  if (Find(id)) return FingerMove(id, p);
  // Must be set before shown() is asked below, so that the first touch during play already works a
  // control.
  m_TouchUsed = true;
  auto taken = [this](Role r) {
    return std::any_of(m_Fingers.begin(), m_Fingers.end(), [r](const Finger& f) { return f.role == r; });
  };
  Finger f{id, Role::Ui, p, p};
  if (!shown() || (m_OverUi && m_OverUi(p))) {
    f.role = Role::Ui;
  } else if (int b = HitButton(p); b >= 0) {
    f.role = Role::Button;
    f.button = static_cast<size_t>(b);
  } else {
    // At a width of 1920, a finger at x 959 takes the stick and one at 960 the look pad.
    f.role = p.x < m_Screen.x * 0.5f ? Role::Stick : Role::Look;
  }
  // One finger per stick, pad and UI pointer: a second finger there does nothing.
  if (f.role != Role::Button && taken(f.role)) f.role = Role::Ignored;
  if (f.role == Role::Ui) {
    m_Pointer.Press(p);
    m_Pointer.present = true;
    m_Pointer.touch = true;
  }
  // Ignored fingers are stored too, so a repeated down for the same id counts as a move and cannot
  // gain a role.
  m_Fingers.push_back(f);
}

void TouchControls::FingerMove(int64_t id, Vector2 p) {
  Finger* f = Find(id);
  if (!f) return;
  // Needs the previous position, so it comes before the position is updated.
  if (f->role == Role::Look) m_Look += p - f->position;
  if (f->role == Role::Ui) m_Pointer.position = p;
  f->position = p;
}

void TouchControls::FingerUp(int64_t id) {
  auto it = std::find_if(m_Fingers.begin(), m_Fingers.end(), [id](const Finger& f) { return f.id == id; });
  if (it == m_Fingers.end()) return;
  if (it->role == Role::Ui) {
    m_Pointer.Release(it->position);
    m_Pointer.present = false;  // a lifted finger hovers over nothing
  }
  m_Fingers.erase(it);
}

// Lifts fingers one by one through FingerUp, so that the UI pointer gets its release; clearing the
// list would leave it down.
void TouchControls::ReleaseAll() {
  while (!m_Fingers.empty()) FingerUp(m_Fingers.back().id);
  m_Look = Vector2(0);
}

Vector2 TouchControls::StickValue(Vector2 offset) const {
  // At least one pixel, which keeps the division below defined for a zero stick radius.
  const float radius = std::max(1.0f, m_Layout.stickRadius * m_Screen.y);
  const Vector2 v = offset / radius;
  const float length = glm::length(v);
  // The cap of 0.99 keeps 1 - dead above zero.
  const float dead = Mathf::Clamp(m_Layout.stickDeadZone, 0.0f, 0.99f);
  if (length <= dead) return Vector2(0);
  // Direction times rescaled length. With radius 108 and dead zone 0.1, a 54 pixel drag has length
  // 0.5 and reads (0.5 - 0.1) / 0.9, about 0.44; the reading starts from 0 at the dead zone's
  // edge, without a jump.
  return v / length * std::min(1.0f, (length - dead) / (1 - dead));
}

TouchControls::StickView TouchControls::stick() const {
  StickView view;
  view.radius = m_Layout.stickRadius * m_Screen.y;
  for (const Finger& f : m_Fingers) {
    if (f.role != Role::Stick) continue;
    view.held = true;
    view.origin = f.origin;
    const Vector2 offset = f.position - f.origin;
    const float length = glm::length(offset);
    // The knob stops at the rim while the finger may travel on.
    view.knob = length > view.radius ? f.origin + offset / length * view.radius : f.position;
  }
  return view;
}

bool TouchControls::ButtonHeld(const std::string& button) const {
  return std::any_of(m_Fingers.begin(), m_Fingers.end(), [&](const Finger& f) {
    return f.role == Role::Button && f.button < m_Layout.buttons.size() && m_Layout.buttons[f.button].button == button;
  });
}

bool TouchControls::ReadAxis(std::string_view name, float& value) const {
  if (!shown()) return false;
  if (name == m_Layout.horizontalAxis || name == m_Layout.verticalAxis) {
    for (const Finger& f : m_Fingers) {
      if (f.role != Role::Stick) continue;
      const Vector2 v = StickValue(f.position - f.origin);
      value = name == m_Layout.horizontalAxis ? v.x : v.y;
      // A held stick claims the axis even inside the dead zone, where the value is 0.
      return true;
    }
    return false;
  }
  const bool x = name == m_Layout.lookXAxis;
  // An idle look pad does not claim its axis, unlike a held stick.
  if (m_Look == Vector2(0) || (!x && name != m_Layout.lookYAxis)) return false;
  value = (x ? m_Look.x : m_Look.y) * m_Layout.lookSensitivity;
  return true;
}

bool TouchControls::ReadButton(std::string_view name) const { return shown() && ButtonHeld(std::string(name)); }

}  // namespace Engine
