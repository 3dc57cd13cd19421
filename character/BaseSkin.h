#pragma once
// The base of every skin: the visible body a character wears, a scene object of its own under the
// character's skin parent (CharacterSkin is the one the game uses).
#include "engine/core/Component.h"

namespace Controller::Character {

class BaseSkin : public Engine::Component {
  ENGINE_TYPE(BaseSkin)
};

}  // namespace Controller::Character
