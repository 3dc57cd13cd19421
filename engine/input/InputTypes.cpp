/*
 * Builds name and value lists for keys, gamepad buttons and gamepad axes by walking each enum from
 * 0 up to its count, then moves the lists into the type registry.
 */
#include "engine/input/InputTypes.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/data/TypeRegistry.h"
#include "engine/input/KeyCode.h"

namespace Engine {

void RegisterInputTypes() {
  std::vector<std::pair<std::string, int>> keys, buttons, axes;
  // Counting up to the enum's Count keeps that end marker itself out of the registered names.
  for (int i = 0; i < kKeyCodeCount; ++i) keys.emplace_back(KeyCodeName(static_cast<KeyCode>(i)), i);
  for (int i = 0; i < kGamepadButtonCount; ++i)
    buttons.emplace_back(GamepadButtonName(static_cast<GamepadButton>(i)), i);
  for (int i = 0; i < kGamepadAxisCount; ++i) axes.emplace_back(GamepadAxisName(static_cast<GamepadAxis>(i)), i);
  TypeRegistry::RegisterEnum<KeyCode>(std::move(keys));
  TypeRegistry::RegisterEnum<GamepadButton>(std::move(buttons));
  TypeRegistry::RegisterEnum<GamepadAxis>(std::move(axes));
}

}  // namespace Engine
