#pragma once
// Starts a player character without the match machinery (a test scene with a character in it): before
// its first frame it initialises the PlayerCharacter on its own object with actor id 0 and asks for 60
// frames per second.
#include "engine/core/Component.h"

namespace Controller::Character {

class DebugControllerStart : public Engine::Component {
  ENGINE_TYPE(DebugControllerStart)
 public:
  static constexpr int kTargetFrameRate = 60;

  void Start() override;
};

}  // namespace Controller::Character
