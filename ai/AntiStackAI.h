#pragma once
// Stuck recovery. Any behaviour whose stuck check finds the bot has hardly moved hands over to this
// one: it walks where the mode's steering sends it and jumps now and then (as JumpAI), and ends as
// soon as the bot is m_OvercomeDistance from where the recovery began, however it got there (its
// own walk, a jump, a push), or at the agent's next random choice.
#include "ai/JumpAI.h"

namespace Framework::AI {

class AntiStackAI : public JumpAI {
  ENGINE_TYPE(AntiStackAI)
 public:
  const Engine::Vector3& StartPosition() const { return m_StartPosition; }

  /// As JumpAI, and the bot's position is where the recovery began.
  void OnStart() override;
  /// The jump-and-walk when the update gate allows; then, gate or not, a bot carried far enough from
  /// the start is free and the agent picks a random behaviour.
  void Update() override;

  // ---- Set in the editor ----
  /// Distance from the start at which the bot counts as free. [Units: m]
  float m_OvercomeDistance = 2;

 private:
  Engine::Vector3 m_StartPosition{0, 0, 0};
};

}  // namespace Framework::AI
