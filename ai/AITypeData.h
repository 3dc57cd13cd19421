#pragma once
// One row of a bot's behaviour list: a behaviour component on the same bot and its relative weight
// in the agent's random choice. `name` is a label for whoever edits the template; nothing reads it.
#include <string>

#include "engine/core/Object.h"
#include "toolkit/Probability.h"

namespace Framework::AI {

class BaseAI;

struct AITypeData : public IWeightItem {
  std::string name;
  Engine::Ref<BaseAI> m_AI;
  float m_Weight = 1;

  BaseAI* AI() const { return m_AI.Get(); }
  float Weight() const override { return m_Weight; }
};

}  // namespace Framework::AI
