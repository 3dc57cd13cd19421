#pragma once
// A bot's (or an enemy's) character. Agent is the bot driver on the same object (null on an enemy,
// whose driver is its NpcEnemyAgent).
#include "character/BaseCharacter.h"

namespace Controller::AI {
class NpcAgent;
}

namespace Controller::Character {

class NpcCharacter : public BaseCharacter {
  ENGINE_TYPE(NpcCharacter)
 public:
  Controller::AI::NpcAgent* Agent() const { return m_Agent; }

  void Awake() override;

 private:
  Controller::AI::NpcAgent* m_Agent = nullptr;
};

}  // namespace Controller::Character
