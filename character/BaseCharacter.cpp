#include "character/BaseCharacter.h"

#include "character/AnimatorMonitor.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterLocomotionHandler.h"
#include "character/CharacterSkinHandler.h"
#include "character/Health.h"
#include "character/LayerManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "framework/INetworkCharacter.h"
#include "toolkit/EventHandler.h"

namespace Controller::Character {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

void BaseCharacter::Awake() {
  m_CharacterLocomotion = GetComponent<Character::CharacterLocomotion>();
  m_CharacterLocomotionHandler = GetComponent<Character::CharacterLocomotionHandler>();
  m_SkinHandler = GetComponent<CharacterSkinHandler>();
  m_NetworkCharacter = GetComponent<Framework::INetworkCharacter>();
  m_NetworkCharacterOwner = dynamic_cast<Engine::Component*>(m_NetworkCharacter);
  m_Health = GetComponent<CharacterHealth>();
  m_AnimatorMonitor = GetComponent<Character::AnimatorMonitor>();
  m_CharacterAbilities = GetComponent<Character::CharacterAbilities>();

  if (Framework::INetworkCharacter* identity = NetworkCharacter()) {
    identity->OnSpawned().Add(Engine::Delegate<void()>(this, &BaseCharacter::HandleSpawned));
    identity->OnWillDespawn().Add(Engine::Delegate<void()>(this, &BaseCharacter::HandleWillDespawn));
    identity->OnDespawned().Add(Engine::Delegate<void()>(this, &BaseCharacter::HandleDespawned));
  }
  EventHandler::Subscribe(gameObject(), CharacterEvents::OnCharacterDeath, this, &BaseCharacter::HandleDeath);
  if (CharacterHealth* health = m_Health.Get())
    health->OnReviveEvent.Add(Engine::Delegate<void()>(this, &BaseCharacter::HandleRevive));
}

void BaseCharacter::OnDestroy() {
  if (Framework::INetworkCharacter* identity = NetworkCharacter()) {
    identity->OnSpawned().Remove(Engine::Delegate<void()>(this, &BaseCharacter::HandleSpawned));
    identity->OnWillDespawn().Remove(Engine::Delegate<void()>(this, &BaseCharacter::HandleWillDespawn));
    identity->OnDespawned().Remove(Engine::Delegate<void()>(this, &BaseCharacter::HandleDespawned));
  }
  EventHandler::Unsubscribe(gameObject(), CharacterEvents::OnCharacterDeath, this, &BaseCharacter::HandleDeath);
  if (CharacterHealth* health = m_Health.Get())
    health->OnReviveEvent.Remove(Engine::Delegate<void()>(this, &BaseCharacter::HandleRevive));
}

void BaseCharacter::Initialize(int actorId) {
  m_ActorId = actorId;
  m_IsInitialized = true;
  if (Framework::INetworkCharacter* identity = NetworkCharacter()) identity->Initialize();
  else Engine::Log::Error("Character '{}' has no network identity (NetworkCharacter); it never spawns", name());
}

void BaseCharacter::OnRevive() {
  // The body comes back where the spine lies (a ragdoll lies away from the character's root), on the
  // ground below it: a standing spine is a metre up, and the body would drop from there. Re-centring
  // the skin under the root comes with the skin handler.
  Engine::Animator* animator = m_AnimatorMonitor ? m_AnimatorMonitor->Animator() : nullptr;
  Engine::Transform* spine = animator ? animator->GetBoneTransform(Engine::HumanBodyBones::Spine) : nullptr;
  if (spine && m_CharacterLocomotion) {
    Engine::Vector3 position = spine->position();
    Engine::RaycastHit hit;
    Engine::QueryIgnore ignore(m_CharacterLocomotion->Rigidbody());
    if (Engine::Physics::Raycast(position, Engine::Vec3::down, hit, kReviveGroundSearch, LayerManager::SolidObjectLayers(),
                                 Engine::QueryTriggerInteraction::Ignore, ignore))
      position = hit.point;
    m_CharacterLocomotion->Teleport(position);
    transform()->SetPosition(position);
  }
  EventHandler::Execute(gameObject(), CharacterEvents::OnCharacterRevive);
}

}  // namespace Controller::Character
