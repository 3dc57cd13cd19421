/*
 * Keeps scripted input as named axes, named buttons and two device states, one held until released
 * and one that lasts a single frame. The setters only write this state. In each frame Poll runs
 * down the timed holds, the Read methods report what remains, and FrameRead then drops taps and
 * motion. A tap made between two frames therefore survives Poll, is read once and ends.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {

ScriptedInputSource::NamedButton* ScriptedInputSource::FindButton(std::string_view name) {
  for (auto& b : m_Buttons)
    if (b.name == name) return &b;
  return nullptr;
}

// Keeps one entry per name, clamped, so 3 is stored as 1. An axis set to 0 is still driven by this
// source; only ClearAxis or ReleaseAll gives it up.
void ScriptedInputSource::SetAxis(std::string_view name, float value) {
  value = Mathf::Clamp(value, -1, 1);
  for (auto& a : m_Axes)
    if (a.name == name) return void(a.value = value);
  m_Axes.push_back({std::string(name), value});
}

void ScriptedInputSource::ClearAxis(std::string_view name) {
  std::erase_if(m_Axes, [&](const NamedAxis& a) { return a.name == name; });
}

void ScriptedInputSource::PressButton(std::string_view name) {
  // Replaces whatever hold the button had, so a press turns a timed hold or a tap into one without
  // an end.
  if (NamedButton* b = FindButton(name)) *b = {b->name, Hold::UntilReleased, 0};
  else m_Buttons.push_back({std::string(name), Hold::UntilReleased, 0});
}

void ScriptedInputSource::HoldButton(std::string_view name, float seconds) {
  // Written as a negation so that NaN is refused too; a NaN time would never count down to 0 and
  // the button would stay held.
  if (!(seconds > 0)) {
    Log::Error("ScriptedInputSource: hold of '{}' for {} s; a hold needs a positive time", name, seconds);
    return;
  }
  // The new time replaces what was left and is not added to it: with 0.5 s remaining, a hold of 1
  // s leaves 1 s.
  if (NamedButton* b = FindButton(name)) *b = {b->name, Hold::Timed, seconds};
  else m_Buttons.push_back({std::string(name), Hold::Timed, seconds});
}

void ScriptedInputSource::TapButton(std::string_view name) {
  if (FindButton(name)) return;  // already held: a tap changes nothing
  m_Buttons.push_back({std::string(name), Hold::OneFrame, 0});
}

void ScriptedInputSource::ReleaseButton(std::string_view name) {
  // Drops the entry whatever its kind of hold, so a tap that has not been read yet is lost as
  // well.
  std::erase_if(m_Buttons, [&](const NamedButton& b) { return b.name == name; });
}

void ScriptedInputSource::PressKey(KeyCode key) { m_Held.SetKey(key); }
void ScriptedInputSource::TapKey(KeyCode key) {
  m_OneFrame.SetKey(key);
  m_OneFramePending = true;
}
// Clears the lasting hold only; a tap of the same key still pending is reported for its frame.
void ScriptedInputSource::ReleaseKey(KeyCode key) { m_Held.SetKey(key, false); }

void ScriptedInputSource::PressMouseButton(int button) {
  // The range check comes first because bitset::set throws on an index past the end.
  if (button >= 0 && button < kMouseButtonCount) m_Held.mouseButtons.set(static_cast<size_t>(button));
}
void ScriptedInputSource::TapMouseButton(int button) {
  if (button < 0 || button >= kMouseButtonCount) return;
  m_OneFrame.mouseButtons.set(static_cast<size_t>(button));
  m_OneFramePending = true;
}
void ScriptedInputSource::ReleaseMouseButton(int button) {
  if (button >= 0 && button < kMouseButtonCount) m_Held.mouseButtons.reset(static_cast<size_t>(button));
}

void ScriptedInputSource::SetMousePosition(Vector2 p) {
  m_Held.mousePosition = p;
  m_Held.hasMousePosition = true;
}
void ScriptedInputSource::MoveMouse(Vector2 delta) {
  // Motion adds up until a frame reads it: moves of 3 and 4 pixels give 7.
  m_OneFrame.mouseDelta += delta;
  m_OneFramePending = true;
}
void ScriptedInputSource::Scroll(Vector2 delta) {
  m_OneFrame.scrollDelta += delta;
  m_OneFramePending = true;
}

void ScriptedInputSource::SetGamepadAxis(GamepadAxis axis, float value) {
  m_Held.gamepadAxes[static_cast<size_t>(axis)] = Mathf::Clamp(value, -1, 1);
}
void ScriptedInputSource::PressGamepadButton(GamepadButton b) { m_Held.gamepadButtons.set(static_cast<size_t>(b)); }
void ScriptedInputSource::ReleaseGamepadButton(GamepadButton b) {
  m_Held.gamepadButtons.reset(static_cast<size_t>(b));
}

void ScriptedInputSource::ReleaseAll() {
  m_Axes.clear();
  m_Buttons.clear();
  // The cursor position is a place and not something held, so it is carried over the Clear;
  // without this the source would stop reporting a position.
  Vector2 position = m_Held.mousePosition;
  bool hasPosition = m_Held.hasMousePosition;
  m_Held.Clear();
  m_Held.mousePosition = position;
  m_Held.hasMousePosition = hasPosition;
  m_OneFrame.Clear();
  m_OneFramePending = false;
}

void ScriptedInputSource::Poll(float unscaledDelta) {
  // Timed holds count down between frames; one that runs out is released before this frame reads it.
  std::erase_if(m_Buttons, [&](NamedButton& b) {
    if (b.hold != Hold::Timed) return false;
    // The time is taken off before the frame reads the button. A 0.1 s hold at 0.04 s per frame
    // goes to 0.06, 0.02 and -0.02, so two frames see it held and the third sees it released.
    b.remaining -= unscaledDelta;
    return b.remaining <= 0;
  });
}

void ScriptedInputSource::ReadDevices(DeviceState& s) const {
  auto add = [&s](const DeviceState& d) {
    s.keys |= d.keys;
    s.mouseButtons |= d.mouseButtons;
    s.gamepadButtons |= d.gamepadButtons;
    s.mouseDelta += d.mouseDelta;
    s.scrollDelta += d.scrollDelta;
    // Axes cannot be or-ed or summed like the rest: of 0.5 already in the state and -0.8 here,
    // -0.8 stays.
    for (int i = 0; i < kGamepadAxisCount; ++i) s.AddGamepadAxis(static_cast<GamepadAxis>(i), d.gamepadAxes[i]);
  };
  add(m_Held);
  if (m_OneFramePending) add(m_OneFrame);
  // Overwrites the position an earlier source left, but only once a script has set one, so an
  // unused source does not move the mouse.
  if (m_Held.hasMousePosition) {
    s.mousePosition = m_Held.mousePosition;
    s.hasMousePosition = true;
  }
}

// On false `value` is left untouched.
bool ScriptedInputSource::ReadAxis(std::string_view name, float& value) const {
  for (const auto& a : m_Axes)
    if (a.name == name) return value = a.value, true;
  return false;
}

bool ScriptedInputSource::ReadButton(std::string_view name) const {
  for (const auto& b : m_Buttons)
    if (b.name == name) return true;
  return false;
}

void ScriptedInputSource::FrameRead() {
  // Taps were read by this frame: they end now (the next frame sees them released).
  std::erase_if(m_Buttons, [](const NamedButton& b) { return b.hold == Hold::OneFrame; });
  if (m_OneFramePending) {
    m_OneFrame.Clear();
    m_OneFramePending = false;
  }
}

}  // namespace Engine
