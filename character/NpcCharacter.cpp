#include "character/NpcCharacter.h"

#include "ai/NpcAgent.h"

namespace Controller::Character {

void NpcCharacter::Awake() {
  BaseCharacter::Awake();
  m_Agent = GetComponent<Controller::AI::NpcAgent>();
}

}  // namespace Controller::Character
