#include "character/FrameworkCharacter.h"

#include "character/BaseCharacter.h"
#include "framework/INetworkCharacter.h"
#include "toolkit/EventHandler.h"

namespace Framework::Character {

using Toolkit::EventHandler;
using Toolkit::Events;

void FrameworkCharacter::Awake() {
  m_Character = GetComponent<Controller::Character::BaseCharacter>();
  // Placeholder: the nickname database (with the social layer) draws FakeNickname here; until then the
  // character has no nickname.
  EventHandler::Subscribe(Events::OnMatchEnded, this, &FrameworkCharacter::OnMatchEnded);
}

void FrameworkCharacter::OnDestroy() {
  EventHandler::Unsubscribe(Events::OnMatchEnded, this, &FrameworkCharacter::OnMatchEnded);
}

void FrameworkCharacter::Start() { OnSpawned(); }

void FrameworkCharacter::OnSpawned() {
  // Placeholder: the skin choice (the saved player skin for PlayerCharacter::Local, the skin manager's
  // choice for a bot, given to the skin handler) and Initialize on every power-up of m_PowerUps arrive
  // with the skin catalogue and the power-ups.
}

void FrameworkCharacter::OnMatchEnded(Framework::GameMatch::GameMatchResult) {
  Controller::Character::BaseCharacter* character = m_Character.Get();
  Framework::INetworkCharacter* identity =
      character ? character->NetworkCharacter() : GetComponent<Framework::INetworkCharacter>();
  if (identity) identity->Despawn();
}

}  // namespace Framework::Character
