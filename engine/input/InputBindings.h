#pragma once
// What each named axis and button of the game listens to, as read from assets/Input/Bindings.json.
//
//   {"axes":    [{"name": "Horizontal", "positive": ["D", "RightArrow"], "negative": ["A", "LeftArrow"],
//                 "gamepad": "LeftX", "sensitivity": 3, "gravity": 3, "deadZone": 0.19, "snap": true}],
//    "buttons": [{"name": "Jump", "keys": ["Space"], "mouse": [0], "gamepad": ["A"]}]}
//
// Entries of the file replace the built-in entry of the same name or add a new one; built-in entries the
// file does not name stay. A bad value is logged with the file and its JSON pointer and skipped (the
// field keeps its default), so a damaged file never leaves the game without controls.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/KeyCode.h"

namespace Engine {

struct AxisBinding {
  std::string name;
  /// Keys that push the axis towards +1 / -1.
  std::vector<KeyCode> positive, negative;
  MouseAxis mouse = MouseAxis::None;
  std::optional<GamepadAxis> gamepad;
  /// Keys: how fast the value moves towards its target [Units: per second]. Mouse: the delta's scale.
  float sensitivity = 3;
  /// Keys: how fast the value falls back to 0 when no key is held [Units: per second].
  float gravity = 3;
  /// Gamepad: readings below this magnitude count as 0; the rest is rescaled to 0..1 [Limit: 0..1).
  float deadZone = 0.19f;
  /// Keys: pressing the opposite direction jumps to 0 first instead of sliding through it.
  bool snap = true;
  /// Flips the sign of the whole axis.
  bool invert = false;
};

struct ButtonBinding {
  std::string name;
  std::vector<KeyCode> keys;
  std::vector<int> mouseButtons;
  std::vector<GamepadButton> gamepadButtons;
};

struct InputBindings {
  std::vector<AxisBinding> axes;
  std::vector<ButtonBinding> buttons;

  const AxisBinding* FindAxis(std::string_view name) const;
  const ButtonBinding* FindButton(std::string_view name) const;
  /// Adds or replaces (by name).
  void SetAxis(AxisBinding axis);
  void SetButton(ButtonBinding button);

  /// The game's keyboard, mouse and gamepad bindings, the same as the shipped Bindings.json.
  static InputBindings Defaults();

  /// Reads entries from a parsed file over what is already here. Returns the number of errors logged;
  /// `file` names the file in messages.
  int Apply(const nlohmann::json& root, const std::string& file);
  /// Reads an asset (path relative to the assets root) over what is already here; false when the file
  /// is missing or not JSON (logged; nothing changes).
  bool ApplyFile(const std::string& assetPath);
};

}  // namespace Engine
