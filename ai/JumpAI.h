#pragma once
// Walks where the mode's steering sends it (as DefaultAI) and jumps now and then. The gaps between
// jumps grow during one run: each is the last one times a fresh draw of m_Frequency. A jump the
// ability system refuses (in the air, say) is tried again next frame.
#include "ai/DefaultAI.h"
#include "toolkit/MinMax.h"

namespace Controller::Character {
class Jump;
}

namespace Framework::AI {

class JumpAI : public DefaultAI {
  ENGINE_TYPE(JumpAI)
 public:
  /// When the next jump is due. [Units: s of game time]
  float NextUseTime() const { return m_LastTimeUse + m_Delay; }
  /// The current gap between jumps. [Units: s]
  float Delay() const { return m_Delay; }

  void Initialize(FrameworkNpcAgent* agent, Framework::FrameworkMode* mode) override;
  void OnStart() override;
  /// The walk, then the jump when due.
  void UpdateAI() override;

  // ---- Set in the editor ----
  /// The first gap, and the factor each later gap is multiplied by. [Units: s / factor]
  FloatMinMax m_Frequency{1, 2};

 protected:
  Controller::Character::Jump* m_JumpAbility = nullptr;  // an ability of the bot's set
  float m_LastTimeUse = 0;
  float m_Delay = 0;
};

}  // namespace Framework::AI
