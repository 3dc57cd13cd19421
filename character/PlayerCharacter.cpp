#include "character/PlayerCharacter.h"

#include "framework/INetworkCharacter.h"
#include "toolkit/EventHandler.h"

namespace Controller::Character {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

void PlayerCharacter::Initialize(int actorId) {
  BaseCharacter::Initialize(actorId);
  if (Framework::INetworkCharacter* identity = NetworkCharacter(); identity && identity->IsOwner()) s_Local = this;
}

void PlayerCharacter::SetupCamera() {
  // Attaching the motor to GameComponents' camera controller with the saved perspective is the
  // camera's part; until the controller exists there is nothing to attach.
}

void PlayerCharacter::OnNetworkCharacterSpawned() {
  Framework::INetworkCharacter* identity = NetworkCharacter();
  if (!identity || !identity->IsOwner()) return;
  SetupCamera();
  EventHandler::Execute<BaseCharacter*>(CharacterEvents::OnLocalCharacterSpawned, this);
}

void PlayerCharacter::OnNetworkCharacterWillDespawn() {
  // Detaching the camera controller (attach nothing) arrives with the camera, like SetupCamera.
}

}  // namespace Controller::Character
