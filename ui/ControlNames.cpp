#include "ui/ControlNames.h"

#include <cctype>

#include "engine/input/Input.h"

namespace Framework::UI::ControlNames {

using Engine::KeyCode;

std::string Key(KeyCode key) {
  switch (key) {
    case KeyCode::UpArrow: return "Up";
    case KeyCode::DownArrow: return "Down";
    case KeyCode::LeftArrow: return "Left";
    case KeyCode::RightArrow: return "Right";
    case KeyCode::Escape: return "Esc";
    case KeyCode::Return: return "Enter";
    case KeyCode::LeftControl: return "Left Ctrl";
    case KeyCode::RightControl: return "Right Ctrl";
    case KeyCode::Mouse0: return "Left click";
    case KeyCode::Mouse1: return "Right click";
    case KeyCode::Mouse2: return "Middle click";
    default: break;
  }
  const std::string_view name = Engine::KeyCodeName(key);
  if (name.size() == 6 && name.starts_with("Alpha")) return std::string(1, name.back());
  // "LeftShift" → "Left Shift", "KeypadEnter" → "Keypad Enter".
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])) && std::islower(static_cast<unsigned char>(name[i - 1])))
      out += ' ';
    out += name[i];
  }
  return out;
}

std::string Pad(Engine::GamepadButton button) {
  using G = Engine::GamepadButton;
  switch (button) {
    case G::LeftStick: return "L3";
    case G::RightStick: return "R3";
    case G::LeftShoulder: return "LB";
    case G::RightShoulder: return "RB";
    case G::DPadUp: return "D-pad up";
    case G::DPadDown: return "D-pad down";
    case G::DPadLeft: return "D-pad left";
    case G::DPadRight: return "D-pad right";
    default: return Engine::GamepadButtonName(button);
  }
}

std::string KeysOf(const Engine::UserBindings::KeySlot& slot) {
  std::string out;
  auto add = [&out](const std::string& part) { out += (out.empty() ? "" : " / ") + part; };
  for (KeyCode k : Engine::UserBindings::KeysOf(Engine::Input::bindings(), slot)) add(Key(k));
  if (slot.axisSign == 0)
    if (const Engine::ButtonBinding* b = Engine::Input::bindings().FindButton(slot.name))
      for (int m : b->mouseButtons)
        if (m >= 0 && m < Engine::kMouseButtonCount) add(Key(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + m)));
  return out.empty() ? "-" : out;
}

std::string PadOf(std::string_view button) {
  std::string out;
  if (const Engine::ButtonBinding* b = Engine::Input::bindings().FindButton(button))
    for (Engine::GamepadButton g : b->gamepadButtons) out += (out.empty() ? "" : " / ") + Pad(g);
  return out;
}

}  // namespace Framework::UI::ControlNames
