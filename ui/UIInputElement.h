#pragma once
// An on-screen control bound to the local player: it only remembers the attached character, for the
// control's own components to read.
#include "character/CharacterMonitor.h"

namespace Framework::UI {

class UIInputElement : public Controller::Character::CharacterMonitor {
  ENGINE_TYPE(UIInputElement)
};

}  // namespace Framework::UI
