#include "character/LocalLookSource.h"

#include "character/CharacterSkin.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/INetworkCharacter.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"

namespace Controller::Character {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

void LocalLookSource::Awake() {
  m_NetworkCharacter = GetComponent<Framework::INetworkCharacter>();
  m_NetworkCharacterOwner = dynamic_cast<Engine::Component*>(m_NetworkCharacter);
  if (m_NetworkCharacter) m_NetworkCharacter->OnSpawned().Add(Engine::Delegate<void()>(this, &LocalLookSource::OnSpawned));
  EventHandler::Subscribe(gameObject(), CharacterEvents::OnCharacterSkinChanged, this,
                          &LocalLookSource::OnCharacterSkinChanged);
}

void LocalLookSource::OnDestroy() {
  if (m_NetworkCharacter && m_NetworkCharacterOwner)
    m_NetworkCharacter->OnSpawned().Remove(Engine::Delegate<void()>(this, &LocalLookSource::OnSpawned));
  EventHandler::Unsubscribe(gameObject(), CharacterEvents::OnCharacterSkinChanged, this,
                            &LocalLookSource::OnCharacterSkinChanged);
}

void LocalLookSource::OnSpawned() {
  if (m_NetworkCharacter && m_NetworkCharacterOwner && m_NetworkCharacter->IsOwner()) Engine::Destroy(this);
}

void LocalLookSource::OnCharacterSkinChanged(CharacterSkin* skin) {
  if (m_LookTransform) return;
  Engine::Transform* head = nullptr;
  if (skin) {
    // The skin's own animator has gone to the character by now (or stayed as the character's).
    Engine::Animator* animator = GetComponent<Engine::Animator>();
    if (!animator || !animator->isHuman()) animator = skin->GetComponent<Engine::Animator>();
    if (animator && animator->isHuman()) head = animator->GetBoneTransform(Engine::HumanBodyBones::Head);
  }
  m_LookTransform = head ? head : transform();
}

Engine::Vector3 LocalLookSource::GetLookPosition() const {
  const Engine::Transform* t = m_LookTransform ? m_LookTransform.Get() : transform();
  return t->position();
}

Engine::Vector3 LocalLookSource::GetLookDirection() const {
  const Engine::Transform* t = m_LookTransform ? m_LookTransform.Get() : transform();
  return t->forward();
}

}  // namespace Controller::Character
