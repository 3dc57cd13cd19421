/*
 * Ties the locally owned character to the camera and to the static local reference. Initialize and
 * the spawn and despawn callbacks ask the network identity for ownership, so a character owned
 * elsewhere leaves both alone there. Spawning attaches the camera and then announces the
 * character; despawning detaches the camera.
 */
#include "character/PlayerCharacter.h"

#include "camera/CameraController.h"
#include "camera/FirstPerson.h"
#include "camera/ThirdPerson.h"
#include "character/CharacterLocomotion.h"
#include "framework/GameComponents.h"
#include "framework/INetworkCharacter.h"
#include "toolkit/EventHandler.h"

namespace Controller::Character {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

void PlayerCharacter::Initialize(int actorId) {
  BaseCharacter::Initialize(actorId);
  // Ownership is asked after the base set-up; without an identity, or with one owned elsewhere,
  // the earlier reference stays.
  if (Framework::INetworkCharacter* identity = NetworkCharacter(); identity && identity->IsOwner()) s_Local = this;
}

void PlayerCharacter::SetupCamera() {
  Framework::GameComponents* components = Framework::GameComponents::Instance();
  Controller::Camera::CameraController* camera = components ? components->CameraController() : nullptr;
  if (!camera) return;  // no camera authored in the start scene (tests, tools)
  // The motor as the character found it on creation, or on the object while that lookup is not in.
  Character::CharacterLocomotion* motor = CharacterLocomotion();
  camera->AttachCharacter(motor ? motor : GetComponent<Character::CharacterLocomotion>());
  if (Controller::Camera::CameraController::IsFirstPersonSaved()) camera->SetViewType<Controller::Camera::FirstPerson>();
  else camera->SetViewType<Controller::Camera::ThirdPerson>();
}

void PlayerCharacter::OnNetworkCharacterSpawned() {
  Framework::INetworkCharacter* identity = NetworkCharacter();
  if (!identity || !identity->IsOwner()) return;
  SetupCamera();
  // Raised after SetupCamera, so listeners find the view already chosen when a camera exists.
  EventHandler::Execute<BaseCharacter*>(CharacterEvents::OnLocalCharacterSpawned, this);
}

void PlayerCharacter::OnNetworkCharacterWillDespawn() {
  Framework::INetworkCharacter* identity = NetworkCharacter();
  // Without this test, another player's character leaving would take the camera off the local one.
  if (!identity || !identity->IsOwner()) return;
  Framework::GameComponents* components = Framework::GameComponents::Instance();
  if (Controller::Camera::CameraController* camera = components ? components->CameraController() : nullptr)
    camera->AttachCharacter(nullptr);
}

}  // namespace Controller::Character
