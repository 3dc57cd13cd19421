#include "character/PushCharacter.h"

#include <cmath>

#include "character/BaseCharacter.h"
#include "character/CapsuleColliderPositioner.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/MovementAbilities.h"
#include "character/PlayerCharacter.h"
#include "character/PushableCharacter.h"
#include "character/Ragdoll.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "framework/AudioClipSet.h"
#include "framework/AudioManager.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Scheduler.h"

namespace Controller::Character {

using Engine::Vector3;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

bool PushCharacter::CanStartAbility() {
  if (Engine::Time::time() < m_LastTimeUse + TransitionTime) return false;
  return DetectObjectBase::CanStartAbility();
}

bool PushCharacter::TryGetClosestEnemy(BaseCharacter*& character) {
  character = nullptr;
  if (!m_Transform) return false;
  const Vector3 origin = m_Transform->position();
  const int count = Engine::Physics::OverlapSphere(origin + m_CastOffset, m_CastDistance, m_CharacterHits, kMaxHits,
                                                   m_DetectLayers, Engine::QueryTriggerInteraction::Ignore);
  float closest = Engine::Mathf::Infinity;
  for (int i = 0; i < count; ++i) {
    Engine::Collider* hit = m_CharacterHits[i];
    if (!hit || !hit->gameObject()->GetComponent<CapsuleColliderPositioner>()) continue;
    auto* candidate = hit->gameObject()->GetComponent<BaseCharacter>();
    if (!candidate || !CanPushCharacter(candidate)) continue;
    const Vector3 offset = candidate->transform()->position() - origin;
    const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    if (distance < closest) {  // strictly closer: on a tie the first found stays
      closest = distance;
      character = candidate;
    }
  }
  return character != nullptr;
}

bool PushCharacter::CanPushCharacter(BaseCharacter* character) {
  if (!character) return false;
  if (!CanPushPlayer && dynamic_cast<PlayerCharacter*>(character)) return false;
  if (CharacterAbilities* abilities = character->CharacterAbilities()) {
    if (abilities->IsAbilityActive<Ragdoll>() || abilities->IsAbilityActive<PushableCharacter>()) return false;
  }
  if (character == m_Character) return false;
  return IsPositionInFront(character->transform()->position());
}

bool PushCharacter::IsPositionInFront(const Vector3& targetPosition) const {
  if (!m_CheckAngle) return true;
  if (!m_Transform) return false;
  Vector3 direction = targetPosition - m_Transform->position();
  direction.y = 0;
  const float length = glm::length(direction);
  if (length < 1e-6f) return false;
  return glm::dot(direction / length, m_Transform->forward()) > 0.5f;
}

void PushCharacter::Push(BaseCharacter* character) {
  CharacterAbilities* abilities = character ? character->CharacterAbilities() : nullptr;
  if (!abilities || !abilities->GetAbility<PushableCharacter>()) return;
  const Vector3 forward = m_Transform ? m_Transform->forward() : Engine::Vec3::forward;
  const Vector3 force = m_Force * 100.0f * (Engine::Vec3::up + forward);
  EventHandler::Execute<BaseCharacter*, Vector3>(character->gameObject(), CharacterEvents::OnCharacterPush, m_Character,
                                                 force);
  if (m_PushClipSet && !m_PushClipSet->Clips().empty())
    if (Framework::AudioManager* audio = Framework::AudioManager::Instance())
      audio->PlayAudioClipSet(m_AudioSource.Get(), m_PushClipSet.get());
}

bool PushCharacter::ShouldStopActiveAbility(Ability* activeAbility) {
  return dynamic_cast<Fall*>(activeAbility) || dynamic_cast<Jump*>(activeAbility);
}

bool PushCharacter::ShouldBlockAbilityStart(Ability* startingAbility) {
  return dynamic_cast<Fall*>(startingAbility) || dynamic_cast<HeightChange*>(startingAbility);
}

void PushCharacter::OnAbilityStarted() {
  if (m_SceneObject)
    EventHandler::Subscribe(m_SceneObject, Toolkit::Events::OnAnimatorPushStart, this, &PushCharacter::OnPushStart);
}

void PushCharacter::OnPushStart() {
  BaseCharacter* target = nullptr;
  if (TryGetClosestEnemy(target)) Push(target);
  if (!m_SceneObject) return;
  EventHandler::Subscribe(m_SceneObject, Toolkit::Events::OnAnimatorPushComplete, this, &PushCharacter::OnPushComplete);
  EventHandler::Unsubscribe(m_SceneObject, Toolkit::Events::OnAnimatorPushStart, this, &PushCharacter::OnPushStart);
}

void PushCharacter::OnPushComplete() {
  if (m_SceneObject)
    EventHandler::Unsubscribe(m_SceneObject, Toolkit::Events::OnAnimatorPushComplete, this, &PushCharacter::OnPushComplete);
  Toolkit::Scheduler::SkipFrame(this, [this] {
    if (IsActive()) StopAbility(false, false);
  });
}

void PushCharacter::OnAbilityStopped() {
  DetectObjectBase::OnAbilityStopped();
  m_LastTimeUse = Engine::Time::time();
  Unsubscribe();
}

void PushCharacter::OnDestroy() { Unsubscribe(); }

void PushCharacter::Unsubscribe() {
  if (!m_SceneObject) return;
  EventHandler::Unsubscribe(m_SceneObject, Toolkit::Events::OnAnimatorPushStart, this, &PushCharacter::OnPushStart);
  EventHandler::Unsubscribe(m_SceneObject, Toolkit::Events::OnAnimatorPushComplete, this, &PushCharacter::OnPushComplete);
}

}  // namespace Controller::Character
