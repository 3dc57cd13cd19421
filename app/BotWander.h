#pragma once
// For headless balance and speed runs (--bots-wander): a bot that walks its navmesh movement to one
// random reachable place after another, until the bots have behaviours of their own.
#include "engine/core/Component.h"

namespace Controller::Character {
class NavMeshAgentMovement;
}

namespace Lift {

class BotWander : public Engine::Component {
  ENGINE_TYPE(BotWander)
 public:
  /// How far from the bot a new place is drawn, and how often a place that is not reached is given up.
  static constexpr float kRange = 12.0f, kGiveUpTime = 15.0f;

  void Start() override;
  void Update() override;

 private:
  void PickPlace();

  Controller::Character::NavMeshAgentMovement* m_Movement = nullptr;
  float m_PickedAt = -1000;
};

}  // namespace Lift
