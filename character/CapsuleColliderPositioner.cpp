/*
 * Listens for height changes on the character's scene object and applies them to the capsule on
 * its own object. Awake finds both and subscribes; m_Scope keeps the object subscribed on, so
 * OnDestroy unsubscribes from the same one.
 */
#include "character/CapsuleColliderPositioner.h"

#include "character/BaseCharacter.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "toolkit/EventHandler.h"

namespace Controller::Character {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

void CapsuleColliderPositioner::Awake() {
  m_CapsuleCollider = GetComponent<Engine::CapsuleCollider>();
  m_Character = GetComponentInParent<BaseCharacter>();
  if (!m_CapsuleCollider) Engine::Log::Error("CapsuleColliderPositioner on '{}': no CapsuleCollider on the object", name());
  if (!m_Character) {
    Engine::Log::Error("CapsuleColliderPositioner on '{}': no character on the object or its parents", name());
    return;
  }
  m_Scope = m_Character->gameObject();
  EventHandler::Subscribe(m_Scope.Get(), CharacterEvents::OnHeightChangeAdjustHeight, this,
                          &CapsuleColliderPositioner::AdjustCapsuleColliderHeight);
}

void CapsuleColliderPositioner::OnDestroy() {
  // Null when Awake found no character, in which case there is no subscription to remove.
  if (Engine::SceneObject* scope = m_Scope.Get())
    EventHandler::Unsubscribe(scope, CharacterEvents::OnHeightChangeAdjustHeight, this,
                              &CapsuleColliderPositioner::AdjustCapsuleColliderHeight);
}

void CapsuleColliderPositioner::AdjustCapsuleColliderHeight(float amount) {
  Engine::CapsuleCollider* capsule = m_CapsuleCollider.Get();
  if (!capsule) return;
  Engine::Vector3 center = capsule->center();
  // An axis outside 0 to 2 falls back to 1. Centre 1, height 2 and amount -0.5 give centre 0.75
  // and height 1.5, so the lower end stays at 0: 1 - 1 before, 0.75 - 0.75 after.
  center[capsule->direction() >= 0 && capsule->direction() <= 2 ? capsule->direction() : 1] += amount * 0.5f;
  capsule->SetCenter(center);
  capsule->SetHeight(capsule->height() + amount);
}

}  // namespace Controller::Character
