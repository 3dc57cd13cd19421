#include "ai/FollowCharacterAI.h"

#include "ai/FrameworkNpcAgent.h"
#include "character/BaseCharacter.h"
#include "character/Health.h"
#include "character/MovementAbilities.h"
#include "character/NpcCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"

namespace Framework::AI {

using Controller::Character::BaseCharacter;

void FollowCharacterAI::OnStart() {
  BaseAI::OnStart();
  m_FollowCharacter = nullptr;
  m_HasRequest = false;
  auto* manager = Framework::FrameworkManager::Instance();
  const Framework::GameMatch* match = manager ? manager->CurrentMatch() : nullptr;
  if (match) {
    const Engine::Vector3 here = transform()->position();
    float nearest = m_MaxSearchRadius * m_MaxSearchRadius;
    for (const auto& ref : match->Characters()) {
      BaseCharacter* character = ref.Get();
      if (!character || !CanStartFollowCharacter(character)) continue;
      const float distance = Engine::SqrMagnitude(character->transform()->position() - here);
      // In match order; a later character replaces the kept one only when strictly nearer.
      if (distance > nearest || (m_FollowCharacter && distance == nearest)) continue;
      nearest = distance;
      m_FollowCharacter = character;
    }
  }
  // Nobody near: give up. A random choice that lands on this behaviour again starts it again inside
  // this start; that inner start stays put (gate shut, no target) rather than choosing again and
  // again, so a bot that lists only this behaviour cannot recurse without end.
  if (m_FollowCharacter || m_GivingUp) return;
  FrameworkNpcAgent* agent = Agent();
  if (!agent) return;
  m_GivingUp = true;
  agent->SetRandomType();
  m_GivingUp = false;
}

bool FollowCharacterAI::CanUpdateAI() const { return BaseAI::CanUpdateAI() && m_FollowCharacter; }

void FollowCharacterAI::UpdateAI() {
  BaseAI::UpdateAI();
  if (!IsRunning()) return;  // found stuck: the recovery behaviour runs now
  if (!CanFollowCharacter(m_FollowCharacter.Get())) {
    if (FrameworkNpcAgent* agent = Agent()) agent->SetRandomType();
    return;
  }
  // A path is asked for again only once the target has moved on (or the path is lost): re-planning
  // every frame keeps the path pending and the bot would hardly move.
  const Engine::Vector3 target = GetTargetPosition();
  const Engine::NavMeshAgent* navAgent = NavMeshAgent();
  const bool lost = !navAgent || (!navAgent->pathPending() && !navAgent->hasPath());
  if (!m_HasRequest || lost || Engine::SqrMagnitude(target - m_Requested) > kRepathDistance * kRepathDistance) {
    SetDestination(target);
    m_HasRequest = true;
    m_Requested = target;
  }
  if (Controller::Character::SpeedChange* speed = SpeedChange(); speed && !speed->IsActive()) speed->StartAbility();
}

Engine::Vector3 FollowCharacterAI::GetTargetPosition() const {
  const BaseCharacter* character = m_FollowCharacter.Get();
  return character ? character->transform()->position() : transform()->position();
}

bool FollowCharacterAI::CanFollowCharacter(const BaseCharacter* character) const {
  if (!character || character == Character()) return false;
  const Controller::Character::CharacterHealth* health = character->Health();
  return !health || health->IsAlive();
}

bool FollowCharacterAI::CanStartFollowCharacter(const BaseCharacter* character) const {
  return CanFollowCharacter(character);
}

}  // namespace Framework::AI
