#pragma once
// Walks where the mode's steering sends it (as DefaultAI) and now and then crouches or stands up
// again. The gaps between toggles grow during one run: each is the last one times a fresh draw of
// m_Frequency. Stopping the behaviour always ends the crouch.
#include "ai/DefaultAI.h"
#include "toolkit/MinMax.h"

namespace Controller::Character {
class HeightChange;
}

namespace Framework::AI {

class CrouchAI : public DefaultAI {
  ENGINE_TYPE(CrouchAI)
 public:
  /// When the next toggle is due. [Units: s of game time]
  float NextUseTime() const { return m_LastTimeUse + m_Delay; }

  void Initialize(FrameworkNpcAgent* agent, Framework::FrameworkMode* mode) override;
  void OnStart() override;
  void OnStop() override;
  /// The walk, then the toggle when due; a refused toggle is tried again next frame.
  void UpdateAI() override;

  // ---- Set in the editor ----
  /// The first gap, and the factor each later gap is multiplied by. [Units: s / factor]
  FloatMinMax m_Frequency{1, 2};

 protected:
  Controller::Character::HeightChange* m_CrouchAbility = nullptr;  // an ability of the bot's set
  float m_LastTimeUse = 0;
  float m_Delay = 0;
};

}  // namespace Framework::AI
