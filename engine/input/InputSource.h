#pragma once
// A feed of input: a device (keyboard and mouse, gamepad), the on-screen touch controls, or a script
// (tests, the autopilot). Input reads every installed source once per frame, in InputSystem::BeginFrame.
#include <array>
#include <bitset>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace Engine {

/// What the devices report for one frame. Sources add into it: keys and buttons are or-ed, deltas summed,
/// gamepad axes keep the reading of largest magnitude, the mouse position is the last source's that has one.
struct DeviceState {
  std::bitset<kKeyCodeCount> keys;
  std::bitset<kMouseButtonCount> mouseButtons;
  /// Screen pixels, origin bottom-left, y up.
  Vector2 mousePosition{0, 0};
  bool hasMousePosition = false;
  /// Pixels moved this frame (right and up positive) and scroll steps (up positive).
  Vector2 mouseDelta{0, 0};
  Vector2 scrollDelta{0, 0};
  /// Sticks -1..1 (right and up positive), triggers 0..1.
  std::array<float, kGamepadAxisCount> gamepadAxes{};
  std::bitset<kGamepadButtonCount> gamepadButtons;

  void Clear() { *this = DeviceState{}; }
  bool Key(KeyCode k) const { return keys.test(static_cast<size_t>(k)); }
  void SetKey(KeyCode k, bool down = true) { keys.set(static_cast<size_t>(k), down); }
  void AddGamepadAxis(GamepadAxis axis, float value) {
    float& v = gamepadAxes[static_cast<size_t>(axis)];
    if (std::abs(value) > std::abs(v)) v = value;
  }
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual const char* SourceName() const = 0;
  /// Once per frame, before anything is read: gather events [unscaledDelta: seconds since last frame].
  virtual void Poll(float unscaledDelta) {}
  /// Adds this source's device state for the frame.
  virtual void ReadDevices(DeviceState& state) const {}
  /// A named axis this source drives directly (a touch joystick, a script); false when it does not.
  virtual bool ReadAxis(std::string_view name, float& value) const { return false; }
  /// A named button this source holds directly.
  virtual bool ReadButton(std::string_view name) const { return false; }
  /// After the frame's state has been read: inputs meant to last one frame end here.
  virtual void FrameRead() {}
};

}  // namespace Engine
