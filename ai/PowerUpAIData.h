#pragma once
// One row of a bot's power-up list: a power-up class (by its full name, set in the bot template) and
// its relative weight in the agent's random pick.
#include "character/PowerUp.h"
#include "toolkit/Probability.h"
#include "toolkit/TypeEnum.h"

namespace Framework::AI {

struct PowerUpAIData : public IWeightItem {
  TypeEnum<Framework::Powerups::PowerUp> m_PowerUp;
  float m_Weight = 1;

  const TypeEnum<Framework::Powerups::PowerUp>& PowerUp() const { return m_PowerUp; }
  float Weight() const override { return m_Weight; }
};

}  // namespace Framework::AI
