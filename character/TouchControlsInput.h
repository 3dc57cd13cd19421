#pragma once
// The player input the game uses. The on-screen controls (virtual joystick, look pad, ability buttons)
// are an input source of the engine like the keyboard, mouse, gamepad and the autopilot's script: they
// feed the same named axes and buttons, so this source answers from Engine::Input by name and a player
// may mix touch, keys and pad freely.
#include "character/PlayerInput.h"

namespace Controller::Character {

class TouchControlsInput : public PlayerInput {
  ENGINE_TYPE(TouchControlsInput)
 protected:
  bool GetButtonInternal(const std::string& buttonName) override;
  bool GetButtonDownInternal(const std::string& buttonName) override;
  bool GetButtonUpInternal(const std::string& buttonName) override;
  float GetAxisRawInternal(const std::string& axis) override;
};

}  // namespace Controller::Character
