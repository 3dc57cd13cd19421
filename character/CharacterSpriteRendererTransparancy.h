#pragma once
// Carried by some character template objects so that they load; it has no fields and does nothing.
#include "engine/core/Component.h"

namespace Controller::Character {

class CharacterSpriteRendererTransparancy : public Engine::Component {
  ENGINE_TYPE(CharacterSpriteRendererTransparancy)
};

}  // namespace Controller::Character
