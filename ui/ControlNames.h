#pragma once
// How the game names its controls on screen: keys as a player reads them ("Left Shift", "Up", "1",
// "Esc"), gamepad buttons by their usual labels ("A", "LB", "Start"), and the keys or buttons of a named
// binding ("Space", "C / Left Ctrl") from the bindings in force now.
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/UserBindings.h"

namespace Framework::UI::ControlNames {

std::string Key(Engine::KeyCode key);
std::string Pad(Engine::GamepadButton button);
/// The keys of a slot ("Jump", "Vertical+") joined by " / ", mouse buttons of a button binding after
/// them; "-" when nothing is bound.
std::string KeysOf(const Engine::UserBindings::KeySlot& slot);
/// The gamepad buttons of a button binding joined by " / " (empty when it has none).
std::string PadOf(std::string_view button);

}  // namespace Framework::UI::ControlNames
