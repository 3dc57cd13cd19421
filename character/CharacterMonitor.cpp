/*
 * Ties a monitor to the local player through a global event, subscribed in Awake and released in
 * OnDestroy.
 */
#include "character/CharacterMonitor.h"

#include "character/BaseCharacter.h"
#include "toolkit/EventHandler.h"

namespace Controller::Character {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

void CharacterMonitor::Awake() {
  EventHandler::Subscribe(CharacterEvents::OnLocalCharacterSpawned, this, &CharacterMonitor::HandleLocalCharacterSpawned);
}

void CharacterMonitor::OnDestroy() {
  // Names the same event, object and method as Awake, so the two calls must change together.
  EventHandler::Unsubscribe(CharacterEvents::OnLocalCharacterSpawned, this,
                            &CharacterMonitor::HandleLocalCharacterSpawned);
}

void CharacterMonitor::OnAttachCharacter(BaseCharacter* character) { m_Character = character; }

}  // namespace Controller::Character
