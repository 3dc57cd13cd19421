#pragma once
// Key codes, mouse buttons and gamepad controls, with the names the binding files use ("LeftShift").
#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

// X-macro so the enum and its names cannot drift apart.
#define ENGINE_KEY_CODES(ENTRY)                                                                         \
  ENTRY(None) ENTRY(Backspace) ENTRY(Tab) ENTRY(Return) ENTRY(Escape) ENTRY(Space) ENTRY(Delete)        \
  ENTRY(Insert) ENTRY(Home) ENTRY(End) ENTRY(PageUp) ENTRY(PageDown) ENTRY(UpArrow) ENTRY(DownArrow)    \
  ENTRY(LeftArrow) ENTRY(RightArrow) ENTRY(Alpha0) ENTRY(Alpha1) ENTRY(Alpha2) ENTRY(Alpha3)            \
  ENTRY(Alpha4) ENTRY(Alpha5) ENTRY(Alpha6) ENTRY(Alpha7) ENTRY(Alpha8) ENTRY(Alpha9) ENTRY(A) ENTRY(B) \
  ENTRY(C) ENTRY(D) ENTRY(E) ENTRY(F) ENTRY(G) ENTRY(H) ENTRY(I) ENTRY(J) ENTRY(K) ENTRY(L) ENTRY(M)    \
  ENTRY(N) ENTRY(O) ENTRY(P) ENTRY(Q) ENTRY(R) ENTRY(S) ENTRY(T) ENTRY(U) ENTRY(V) ENTRY(W) ENTRY(X)    \
  ENTRY(Y) ENTRY(Z) ENTRY(F1) ENTRY(F2) ENTRY(F3) ENTRY(F4) ENTRY(F5) ENTRY(F6) ENTRY(F7) ENTRY(F8)     \
  ENTRY(F9) ENTRY(F10) ENTRY(F11) ENTRY(F12) ENTRY(Keypad0) ENTRY(Keypad1) ENTRY(Keypad2)               \
  ENTRY(Keypad3) ENTRY(Keypad4) ENTRY(Keypad5) ENTRY(Keypad6) ENTRY(Keypad7) ENTRY(Keypad8)             \
  ENTRY(Keypad9) ENTRY(KeypadEnter) ENTRY(KeypadPlus) ENTRY(KeypadMinus) ENTRY(KeypadMultiply)          \
  ENTRY(KeypadDivide) ENTRY(KeypadPeriod) ENTRY(Minus) ENTRY(Equals) ENTRY(LeftBracket)                 \
  ENTRY(RightBracket) ENTRY(Semicolon) ENTRY(Quote) ENTRY(BackQuote) ENTRY(Comma) ENTRY(Period)         \
  ENTRY(Slash) ENTRY(Backslash) ENTRY(LeftShift) ENTRY(RightShift) ENTRY(LeftControl)                   \
  ENTRY(RightControl) ENTRY(LeftAlt) ENTRY(RightAlt) ENTRY(CapsLock) ENTRY(Mouse0) ENTRY(Mouse1)        \
  ENTRY(Mouse2) ENTRY(Mouse3) ENTRY(Mouse4)

enum class KeyCode : uint16_t {
#define ENGINE_KEY_ENUM(name) name,
  ENGINE_KEY_CODES(ENGINE_KEY_ENUM)
#undef ENGINE_KEY_ENUM
      Count
};
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

/// Mouse buttons are numbered: 0 left, 1 right, 2 middle, 3 and 4 the side buttons. KeyCode::Mouse0..4
/// read the same buttons.
inline constexpr int kMouseButtonCount = 5;

/// Controller buttons in the usual layout (A bottom face button).
enum class GamepadButton : uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight, Count
};
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

/// Controller axes. Sticks read -1..1 with right and up positive; triggers 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

/// Mouse motion an axis can follow. Deltas are in pixels per frame, right and up positive.
enum class MouseAxis : uint8_t { None, X, Y, ScrollWheel };

const char* KeyCodeName(KeyCode key);
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
const char* GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
const char* GamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::optional<MouseAxis> MouseAxisFromName(std::string_view name);

}  // namespace Engine
