/*
 * Passes each button or axis query by name, unchanged, to Engine::Input and keeps no state of its
 * own, so a name must be one the engine's input knows.
 */
#include "character/TouchControlsInput.h"

#include "engine/input/Input.h"

namespace Controller::Character {

bool TouchControlsInput::GetButtonInternal(const std::string& buttonName) { return Engine::Input::GetButton(buttonName); }
bool TouchControlsInput::GetButtonDownInternal(const std::string& buttonName) {
  return Engine::Input::GetButtonDown(buttonName);
}
bool TouchControlsInput::GetButtonUpInternal(const std::string& buttonName) { return Engine::Input::GetButtonUp(buttonName); }
float TouchControlsInput::GetAxisRawInternal(const std::string& axis) { return Engine::Input::GetAxisRaw(axis); }

}  // namespace Controller::Character
