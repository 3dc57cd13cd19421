#include "ai/ChattingAI.h"

#include "ai/IFakeChat.h"
#include "character/FrameworkCharacter.h"

namespace Framework::AI {

void ChattingAI::Initialize(FrameworkNpcAgent* agent, Framework::FrameworkMode* mode) {
  IdleAI::Initialize(agent, mode);
  m_FrameworkCharacter = GetComponent<Framework::Character::FrameworkCharacter>();
}

void ChattingAI::OnStop() {
  IdleAI::OnStop();
  if (IFakeChat* chat = IFakeChat::Current())
    if (Framework::Character::FrameworkCharacter* character = m_FrameworkCharacter.Get()) chat->SendMessageFrom(character);
}

}  // namespace Framework::AI
