#pragma once
// The type under which a bot character (NpcCharacter) finds its driver on its scene object. The bot
// behaviours' agent derives from it; enemies have their own driver (NpcEnemyAgent).
#include "engine/core/Component.h"

namespace Controller::AI {

class NpcAgent : public Engine::Component {
  ENGINE_TYPE(NpcAgent)
};

}  // namespace Controller::AI
