#include "character/NpcCharacter.h"

namespace Controller::Character {

void NpcCharacter::Awake() {
  BaseCharacter::Awake();
  // Agent (the bot driver) is looked up here once the bot behaviours land.
}

}  // namespace Controller::Character
