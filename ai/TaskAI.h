#pragma once
// Work at a machine: the bot stands at its agent's CurrentTask and fills its progress at
// m_ProgressSpeed per second, plays a simulated mini-game every MiniGameFrequency draw, and moves on
// to another machine (and a random behaviour) once the machine is complete.
#include "ai/IdleAI.h"

namespace Framework::AI {

class LiftNpcAgent;

class TaskAI : public IdleAI {
  ENGINE_TYPE(TaskAI)
 public:
  float NextMiniGameTime() const { return m_NextTimeMiniGame; }

  void Initialize(FrameworkNpcAgent* agent, Framework::FrameworkMode* mode) override;
  void OnStart() override;
  void OnStop() override;
  void UpdateAI() override;

  // ---- Set in the editor ----
  /// Machine progress per second of work. [Units: 1/s]
  float m_ProgressSpeed = 0.05f;

 private:
  Engine::Ref<LiftNpcAgent> m_LiftAgent;
  float m_NextTimeMiniGame = 0;
};

}  // namespace Framework::AI
