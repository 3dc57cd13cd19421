/*
 * Lets a character use an interactable it stands at. ValidateObject picks and remembers the
 * interactable, the trigger callbacks announce it and may start or end the use, and the ability
 * callbacks run the use and offer the object again afterwards. CanInteract is asked at validation,
 * at the start and after the stop, because its answer can change in between.
 */
#include "character/Interact.h"

#include "character/BaseCharacter.h"
#include "character/IInteractable.h"
#include "engine/core/SceneObject.h"
#include "toolkit/EventHandler.h"

namespace Framework::Character::Abilities {

using Toolkit::EventHandler;
using Toolkit::Events;

IInteractable* Interact::Interactable() const { return m_InteractableOwner ? m_Interactable : nullptr; }

void Interact::Publish(bool canInteract) const {
  if (m_SceneObject) EventHandler::Execute<bool>(m_SceneObject, Events::OnCharacterCanInteract, canInteract);
}

bool Interact::CanStartAbility() {
  if (!DetectObjectBase::CanStartAbility()) return false;
  IInteractable* interactable = Interactable();
  return interactable && interactable->CanInteract(m_Character);
}

bool Interact::ValidateObject(Engine::SceneObject* object) {
  if (!DetectObjectBase::ValidateObject(object)) return false;
  IInteractable* interactable = object->GetComponent<IInteractable>();
  if (!interactable || !interactable->CanInteract(m_Character)) return false;
  m_Interactable = interactable;
  // An interactable that is not an engine object leaves this reference null, and Interactable then
  // reports none.
  m_InteractableOwner = dynamic_cast<Engine::Object*>(interactable);
  return true;
}

void Interact::OnTriggerDetected(Engine::SceneObject* object) {
  DetectObjectBase::OnTriggerDetected(object);
  Publish(true);
  if (m_InteractOnTrigger) StartAbility();
}

void Interact::OnTriggerUndetected(Engine::SceneObject* object) {
  DetectObjectBase::OnTriggerUndetected(object);
  Publish(false);
  IInteractable* interactable = Interactable();
  if (!m_InteractOnTrigger || !interactable) return;
  // The use ends because the character walked off: the machine stops the ability, and the object must
  // not be offered again from out here.
  m_Leaving = true;
  interactable->StopInteract();
  m_Leaving = false;
}

void Interact::OnAbilityStarted() {
  DetectObjectBase::OnAbilityStarted();
  if (IInteractable* interactable = Interactable()) interactable->Interact(m_Character);
  Publish(false);
}

void Interact::OnAbilityStopped() {
  DetectObjectBase::OnAbilityStopped();
  IInteractable* interactable = Interactable();
  if (m_Leaving || !interactable || !interactable->CanInteract(m_Character)) return;
  // The base call has just cleared the detection, so it is put back here directly. Going through
  // OnTriggerDetected instead would, with m_InteractOnTrigger set, start the use again at once.
  m_DetectedObject = interactable->SceneObject();
  Publish(true);
}

}  // namespace Framework::Character::Abilities
