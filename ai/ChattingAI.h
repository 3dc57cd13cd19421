#pragma once
// Stands as if typing, and posts one chat message in the bot's name when it stops. The fake chat's
// typing loop starts it on a random bot; the message goes out at the bot's next behaviour change
// (normally its next random choice), so the bot seems to type for whatever is left of that timer.
#include "ai/IdleAI.h"

namespace Framework::Character {
class FrameworkCharacter;
}

namespace Framework::AI {

class ChattingAI : public IdleAI {
  ENGINE_TYPE(ChattingAI)
 public:
  /// The base initialization and the bot's FrameworkCharacter (the message's sender).
  void Initialize(FrameworkNpcAgent* agent, Framework::FrameworkMode* mode) override;
  /// The bot may walk again, and its message goes to the game's fake chat (none registered: nothing).
  void OnStop() override;

 private:
  Engine::Ref<Framework::Character::FrameworkCharacter> m_FrameworkCharacter;
};

}  // namespace Framework::AI
