/*
 * Turns key, gamepad and mouse axis values into names and back. The key and gamepad tables are
 * indexed by the enum's value, so their order must follow the enum's; the reverse lookup scans the
 * same tables and matches case exactly. A name that is not found gives nullopt.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace Engine {
namespace {

constexpr const char* kKeyNames[] = {
#define ENGINE_KEY_NAME(name) #name,
    ENGINE_KEY_CODES(ENGINE_KEY_NAME)
#undef ENGINE_KEY_NAME
};
static_assert(std::size(kKeyNames) == kKeyCodeCount);

// Written by hand in the order of GamepadButton. The assert below compares lengths only, so two
// swapped entries would still build but rename both buttons.
constexpr const char* kButtonNames[] = {"A",         "B",          "X",         "Y",           "Back",
                                        "Guide",     "Start",      "LeftStick", "RightStick",  "LeftShoulder",
                                        "RightShoulder", "DPadUp", "DPadDown",  "DPadLeft",    "DPadRight"};
static_assert(std::size(kButtonNames) == kGamepadButtonCount);

constexpr const char* kAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
static_assert(std::size(kAxisNames) == kGamepadAxisCount);

// The index found becomes the enum value, so E must count up from 0 without gaps: "LeftY" is at
// index 1, which is GamepadAxis::LeftY.
template <typename E, size_t N>
std::optional<E> Find(const char* const (&names)[N], std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

const char* KeyCodeName(KeyCode key) {
  auto i = static_cast<size_t>(key);
  // Count or anything above it reads as "None", the same name as value 0.
  return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}
std::optional<KeyCode> KeyCodeFromName(std::string_view name) { return Find<KeyCode>(kKeyNames, name); }

const char* GamepadButtonName(GamepadButton b) {
  auto i = static_cast<size_t>(b);
  return i < std::size(kButtonNames) ? kButtonNames[i] : "";
}
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  return Find<GamepadButton>(kButtonNames, name);
}

const char* GamepadAxisName(GamepadAxis a) {
  auto i = static_cast<size_t>(a);
  return i < std::size(kAxisNames) ? kAxisNames[i] : "";
}
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) { return Find<GamepadAxis>(kAxisNames, name); }

std::optional<MouseAxis> MouseAxisFromName(std::string_view name) {
  if (name == "X") return MouseAxis::X;
  if (name == "Y") return MouseAxis::Y;
  if (name == "ScrollWheel") return MouseAxis::ScrollWheel;
  // "None" is a valid answer here, distinct from the nullopt of an unknown name.
  if (name == "None") return MouseAxis::None;
  return std::nullopt;
}

}  // namespace Engine
