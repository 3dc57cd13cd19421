#include "ai/CrouchAI.h"

#include "ai/FrameworkDefaultAIWrapper.h"
#include "character/CharacterAbilities.h"
#include "character/MovementAbilities.h"
#include "framework/NetworkManager.h"

namespace Framework::AI {

using Controller::Character::CharacterAbilities;
using Controller::Character::HeightChange;

namespace {
float Now() { return Framework::NetworkManager::GetTime(); }
}  // namespace

void CrouchAI::Initialize(FrameworkNpcAgent* agent, Framework::FrameworkMode* mode) {
  DefaultAI::Initialize(agent, mode);
  const CharacterAbilities* abilities = GetComponent<CharacterAbilities>();
  m_CrouchAbility = abilities ? abilities->GetAbility<HeightChange>() : nullptr;
}

void CrouchAI::OnStart() {
  DefaultAI::OnStart();
  m_LastTimeUse = Now();
  m_Delay = m_Frequency.GetRandom();
}

void CrouchAI::OnStop() {
  DefaultAI::OnStop();
  // The bot never keeps crouching once the behaviour ends, whatever else runs.
  if (m_CrouchAbility && m_CrouchAbility->IsActive())
    if (CharacterAbilities* abilities = GetComponent<CharacterAbilities>()) abilities->TryStopAbility(m_CrouchAbility, true);
}

void CrouchAI::UpdateAI() {
  DefaultAI::UpdateAI();
  // The walk may have handed over (the machine reached, the bot stuck): the crouch is no longer ours.
  if (!IsRunning() || !m_CrouchAbility) return;
  const float now = Now();
  if (!(now > m_LastTimeUse + m_Delay)) return;
  CharacterAbilities* abilities = GetComponent<CharacterAbilities>();
  if (!abilities) return;
  const bool toggled = m_CrouchAbility->IsActive() ? abilities->TryStopAbility(m_CrouchAbility, false)
                                                   : abilities->TryStartAbility(m_CrouchAbility, false);
  if (!toggled) return;
  m_LastTimeUse = now;
  m_Delay *= m_Frequency.GetRandom();
}

}  // namespace Framework::AI
