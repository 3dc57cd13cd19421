#pragma once
// Stands still: the bot's navmesh agent is stopped while the behaviour runs.
#include "ai/BaseAI.h"

namespace Framework::AI {

class IdleAI : public BaseAI {
  ENGINE_TYPE(IdleAI)
 public:
  void OnStart() override;
  void OnStop() override;
};

}  // namespace Framework::AI
