#include "character/PlayerInput.h"

#include "character/PlayerCharacter.h"
#include "engine/input/Input.h"
#include "toolkit/EventHandler.h"

namespace Controller::Character {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

void PlayerInput::Awake() {
  // The private handlers forward to the virtual OnDeath and OnRevive, so an override is reached.
  // The subscriptions last until OnDestroy rather than until the component is disabled, since a
  // dead character's disabled source still has to hear the revive.
  EventHandler::Subscribe(gameObject(), CharacterEvents::OnCharacterDeath, this, &PlayerInput::HandleDeath);
  EventHandler::Subscribe(gameObject(), CharacterEvents::OnCharacterRevive, this, &PlayerInput::HandleRevive);
}

void PlayerInput::OnDestroy() {
  EventHandler::Unsubscribe(gameObject(), CharacterEvents::OnCharacterDeath, this, &PlayerInput::HandleDeath);
  EventHandler::Unsubscribe(gameObject(), CharacterEvents::OnCharacterRevive, this, &PlayerInput::HandleRevive);
}

float PlayerInput::GetAxisRaw(const std::string& axis) { return Answers() ? GetAxisRawInternal(axis) : 0.0f; }
bool PlayerInput::GetButton(const std::string& buttonName) { return Answers() && GetButtonInternal(buttonName); }
bool PlayerInput::GetButtonDown(const std::string& buttonName) { return Answers() && GetButtonDownInternal(buttonName); }
bool PlayerInput::GetButtonUp(const std::string& buttonName) { return Answers() && GetButtonUpInternal(buttonName); }

bool PlayerInput::LocalButtonDown(const std::string& buttonName) {
  PlayerCharacter* player = PlayerCharacter::Local();
  PlayerInput* input = player ? player->GetComponent<PlayerInput>() : nullptr;
  return input ? input->GetButtonDown(buttonName) : Engine::Input::GetButtonDown(buttonName);
}

// Hands the stored movement over once: a second call with nothing added in between returns zero.
Engine::Vector2 PlayerInput::ConsumeLookDelta() {
  const Engine::Vector2 delta = m_LookDelta;
  m_LookDelta = Engine::Vector2(0, 0);
  return delta;
}

void PlayerInput::OnDeath(Engine::Vector3, Engine::Vector3, Engine::SceneObject*) { SetEnabled(false); }
void PlayerInput::OnRevive() { SetEnabled(true); }

bool PlayerInput::GetButtonInternal(const std::string& buttonName) { return Engine::Input::GetButton(buttonName); }
bool PlayerInput::GetButtonDownInternal(const std::string& buttonName) { return Engine::Input::GetButtonDown(buttonName); }
bool PlayerInput::GetButtonUpInternal(const std::string& buttonName) { return Engine::Input::GetButtonUp(buttonName); }
float PlayerInput::GetAxisRawInternal(const std::string& axis) { return Engine::Input::GetAxisRaw(axis); }

}  // namespace Controller::Character
