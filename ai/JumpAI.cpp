#include "ai/JumpAI.h"

#include "character/CharacterAbilities.h"
#include "character/MovementAbilities.h"
#include "framework/NetworkManager.h"

namespace Framework::AI {

using Controller::Character::CharacterAbilities;
using Controller::Character::Jump;

namespace {
float Now() { return Framework::NetworkManager::GetTime(); }
}  // namespace

void JumpAI::Initialize(FrameworkNpcAgent* agent, Framework::FrameworkMode* mode) {
  DefaultAI::Initialize(agent, mode);
  const CharacterAbilities* abilities = GetComponent<CharacterAbilities>();
  m_JumpAbility = abilities ? abilities->GetAbility<Jump>() : nullptr;
}

void JumpAI::OnStart() {
  DefaultAI::OnStart();
  m_LastTimeUse = Now();
  m_Delay = m_Frequency.GetRandom();
}

void JumpAI::UpdateAI() {
  DefaultAI::UpdateAI();
  // The walk may have handed over (the machine reached, the bot stuck): no jump for another behaviour.
  if (!IsRunning() || !m_JumpAbility) return;
  const float now = Now();
  if (!(now > m_LastTimeUse + m_Delay)) return;
  CharacterAbilities* abilities = GetComponent<CharacterAbilities>();
  if (!abilities || !abilities->TryStartAbility(m_JumpAbility, false)) return;
  m_LastTimeUse = now;
  m_Delay *= m_Frequency.GetRandom();
}

}  // namespace Framework::AI
