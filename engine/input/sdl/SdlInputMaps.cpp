/*
 * Translates SDL's input codes and raw values into the engine's. Keys in contiguous runs are
 * mapped by arithmetic, while the other keys, the controller buttons and the axes go through
 * constant tables searched by Lookup. A code without a counterpart gives an empty optional, which
 * callers must test before use. AxisValue and ScreenMapping::For handle the numeric side, scaling
 * and flipping readings and deriving the factors from window points to pixels. Nothing here keeps
 * state between calls.
 */
#include "engine/input/sdl/SdlInputMaps.h"

#include <algorithm>
#include <utility>

namespace Engine::SdlInputMaps {
namespace {

using K = KeyCode;

// The keys outside SDL's contiguous runs (letters, digits, F-keys, keypad digits).
constexpr std::pair<SDL_Scancode, KeyCode> kKeys[] = {
    {SDL_SCANCODE_BACKSPACE, K::Backspace},     {SDL_SCANCODE_TAB, K::Tab},
    {SDL_SCANCODE_RETURN, K::Return},           {SDL_SCANCODE_ESCAPE, K::Escape},
    {SDL_SCANCODE_SPACE, K::Space},             {SDL_SCANCODE_DELETE, K::Delete},
    {SDL_SCANCODE_INSERT, K::Insert},           {SDL_SCANCODE_HOME, K::Home},
    {SDL_SCANCODE_END, K::End},                 {SDL_SCANCODE_PAGEUP, K::PageUp},
    {SDL_SCANCODE_PAGEDOWN, K::PageDown},       {SDL_SCANCODE_UP, K::UpArrow},
    {SDL_SCANCODE_DOWN, K::DownArrow},          {SDL_SCANCODE_LEFT, K::LeftArrow},
    {SDL_SCANCODE_RIGHT, K::RightArrow},        {SDL_SCANCODE_KP_ENTER, K::KeypadEnter},
    {SDL_SCANCODE_KP_PLUS, K::KeypadPlus},      {SDL_SCANCODE_KP_MINUS, K::KeypadMinus},
    {SDL_SCANCODE_KP_MULTIPLY, K::KeypadMultiply}, {SDL_SCANCODE_KP_DIVIDE, K::KeypadDivide},
    {SDL_SCANCODE_KP_PERIOD, K::KeypadPeriod},  {SDL_SCANCODE_MINUS, K::Minus},
    {SDL_SCANCODE_EQUALS, K::Equals},           {SDL_SCANCODE_LEFTBRACKET, K::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, K::RightBracket}, {SDL_SCANCODE_SEMICOLON, K::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, K::Quote},        {SDL_SCANCODE_GRAVE, K::BackQuote},
    {SDL_SCANCODE_COMMA, K::Comma},             {SDL_SCANCODE_PERIOD, K::Period},
    {SDL_SCANCODE_SLASH, K::Slash},             {SDL_SCANCODE_BACKSLASH, K::Backslash},
    {SDL_SCANCODE_LSHIFT, K::LeftShift},        {SDL_SCANCODE_RSHIFT, K::RightShift},
    {SDL_SCANCODE_LCTRL, K::LeftControl},       {SDL_SCANCODE_RCTRL, K::RightControl},
    {SDL_SCANCODE_LALT, K::LeftAlt},            {SDL_SCANCODE_RALT, K::RightAlt},
    {SDL_SCANCODE_CAPSLOCK, K::CapsLock},
};

// Buttons without an entry here come back empty from Button, and the gamepad poll skips them.
// Supporting another one needs a row here and a GamepadButton value.
constexpr std::pair<SDL_GameControllerButton, GamepadButton> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, GamepadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DPadRight},
};

constexpr std::pair<SDL_GameControllerAxis, GamepadAxis> kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, GamepadAxis::LeftX},
    {SDL_CONTROLLER_AXIS_LEFTY, GamepadAxis::LeftY},
    {SDL_CONTROLLER_AXIS_RIGHTX, GamepadAxis::RightX},
    {SDL_CONTROLLER_AXIS_RIGHTY, GamepadAxis::RightY},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, GamepadAxis::LeftTrigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GamepadAxis::RightTrigger},
};

// Linear search that returns the first match, so a code listed twice would use its earlier row.
// The return type is taken from the table's second column, which lets one template serve keys,
// buttons and axes.
template <typename Table, typename From>
auto Lookup(const Table& table, From from) -> std::optional<decltype(table[0].second)> {
  for (const auto& [sdl, ours] : table)
    if (sdl == from) return ours;
  return std::nullopt;
}

// Relies on KeyCode numbering each run (letters, digits, F-keys, keypad digits) consecutively and
// in the same order as SDL. Reordering or inserting values inside such a run of the enum would
// silently shift keys.
KeyCode Offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

}  // namespace

std::optional<KeyCode> Key(SDL_Scancode s) {
  // For example SDL_SCANCODE_C is 2 past SDL_SCANCODE_A, so the result is K::A + 2.
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Offset(K::A, s - SDL_SCANCODE_A);
  // SDL runs 1..9 then 0, along the keyboard's top row.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return Offset(K::Alpha1, s - SDL_SCANCODE_1);
  // Zero needs its own case: it sits 9 past SDL_SCANCODE_1, so the offset used above would give
  // Alpha1 + 9 instead of Alpha0.
  if (s == SDL_SCANCODE_0) return K::Alpha0;
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return Offset(K::F1, s - SDL_SCANCODE_F1);
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return Offset(K::Keypad1, s - SDL_SCANCODE_KP_1);
  // The keypad has the same order, with 0 after 9.
  if (s == SDL_SCANCODE_KP_0) return K::Keypad0;
  return Lookup(kKeys, s);
}

// SDL numbers the middle button before the right one, while the engine puts right at 1 and middle
// at 2, so subtracting one would swap them.
std::optional<int> MouseButton(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return std::nullopt;
  }
}

std::optional<GamepadButton> Button(SDL_GameControllerButton b) { return Lookup(kButtons, b); }
std::optional<GamepadAxis> Axis(SDL_GameControllerAxis a) { return Lookup(kAxes, a); }

float AxisValue(GamepadAxis axis, int16_t raw) {
  // -32768 is one step further than 32767: clamp rather than read past -1.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  // Worked values: a raw 32767 on LeftY, the stick pulled fully down, becomes -1, and the same
  // reading on LeftX stays 1. A trigger keeps its sign but is cut at 0, so a negative reading
  // counts as not pressed.
  switch (axis) {
    case GamepadAxis::LeftY:
    case GamepadAxis::RightY: return -v;
    case GamepadAxis::LeftTrigger:
    case GamepadAxis::RightTrigger: return std::max(0.0f, v);
    default: return v;
  }
}

ScreenMapping ScreenMapping::For(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  ScreenMapping m;
  // A 1280x720 window with a 2560x1440 drawable gives 2 pixels per point on both axes;
  // ToScreen(100, 50) is then (200, 1440 - 100) = (200, 1340). A window side of zero or less falls
  // back to a scale of 1 to avoid dividing by zero.
  m.pixelsPerPoint = {windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f,
                      windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f};
  // Kept at 1 or more even when the drawable has no height.
  m.screenHeight = static_cast<float>(std::max(1, drawableHeight));
  return m;
}

}  // namespace Engine::SdlInputMaps
