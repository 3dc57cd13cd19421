#pragma once
// Flight from a hunting enemy: the bot runs for the elevator (enemies give up near it) and stays
// there until the agent's next random choice.
#include "ai/BaseAI.h"

namespace Framework::Lift {
class LiftObject;
}

namespace Framework::AI {

class RunAwayAI : public BaseAI {
  ENGINE_TYPE(RunAwayAI)
 public:
  Framework::Lift::LiftObject* LiftObject() const { return m_LiftObject.Get(); }

  void Initialize(FrameworkNpcAgent* agent, Framework::FrameworkMode* mode) override;
  void OnStart() override;
  void UpdateAI() override;

 private:
  Engine::Ref<Framework::Lift::LiftObject> m_LiftObject;
  bool m_Requested = false;  // the elevator has been asked for as the destination since the start
};

}  // namespace Framework::AI
