#pragma once
// Input written by code: tests and the autopilot press named buttons, set named axes and hold keys.
// Everything set here is seen from the next InputSystem::BeginFrame on, like a real device.
//
//   auto pad = std::make_shared<ScriptedInputSource>();
//   Input::AddSource(pad);
//   pad->SetAxis("Vertical", 1);   // walk forward until cleared
//   pad->TapButton("Jump");        // held for exactly one frame: GetButtonDown next frame, GetButtonUp after
#include <string>
#include <vector>

#include "engine/input/InputSource.h"

namespace Engine {

class ScriptedInputSource : public InputSource {
 public:
  const char* SourceName() const override { return "Scripted"; }

  // Named axes: the value is used as it is (no smoothing) until changed or cleared [Limit: -1..1].
  void SetAxis(std::string_view name, float value);
  void ClearAxis(std::string_view name);

  // Named buttons.
  /// Held until ReleaseButton.
  void PressButton(std::string_view name);
  /// Held for `seconds` of unscaled time, then released [Limit: > 0].
  void HoldButton(std::string_view name, float seconds);
  /// Held for exactly one frame.
  void TapButton(std::string_view name);
  void ReleaseButton(std::string_view name);

  // Raw devices.
  void PressKey(KeyCode key);
  void TapKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  void PressMouseButton(int button);
  void TapMouseButton(int button);
  void ReleaseMouseButton(int button);
  void SetMousePosition(Vector2 screenPosition);
  /// Motion for the next frame only [Units: pixels, right and up positive].
  void MoveMouse(Vector2 delta);
  void Scroll(Vector2 delta);
  void SetGamepadAxis(GamepadAxis axis, float value);
  void PressGamepadButton(GamepadButton button);
  void ReleaseGamepadButton(GamepadButton button);

  /// Lets go of everything.
  void ReleaseAll();

  // InputSource
  void Poll(float unscaledDelta) override;
  void ReadDevices(DeviceState& state) const override;
  bool ReadAxis(std::string_view name, float& value) const override;
  bool ReadButton(std::string_view name) const override;
  void FrameRead() override;

 private:
  enum class Hold : uint8_t { UntilReleased, Timed, OneFrame };
  struct NamedButton {
    std::string name;
    Hold hold;
    float remaining;  // Timed
  };
  struct NamedAxis {
    std::string name;
    float value;
  };
  NamedButton* FindButton(std::string_view name);

  std::vector<NamedAxis> m_Axes;
  std::vector<NamedButton> m_Buttons;
  DeviceState m_Held;     // until released
  DeviceState m_OneFrame; // taps and motion for the next frame
  bool m_OneFramePending = false;
};

}  // namespace Engine
