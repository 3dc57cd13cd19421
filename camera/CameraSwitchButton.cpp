#include "camera/CameraSwitchButton.h"

#include "camera/CameraController.h"
#include "camera/FirstPerson.h"
#include "character/PlayerInput.h"
#include "camera/Ragdoll.h"
#include "camera/ThirdPerson.h"
#include "engine/core/Delegate.h"
#include "engine/ui/Button.h"
#include "framework/GameComponents.h"

namespace Controller::Camera {

void CameraSwitchButton::Awake() {
  m_Button = GetComponent<Engine::Button>();
  if (Engine::Button* button = m_Button.Get()) button->onClick.Add(Engine::Delegate<void()>(this, &CameraSwitchButton::OnClick));
}

void CameraSwitchButton::OnDestroy() {
  if (Engine::Button* button = m_Button.Get())
    button->onClick.Remove(Engine::Delegate<void()>(this, &CameraSwitchButton::OnClick));
}

void CameraSwitchButton::Update() {
  // The keyboard's or pad's "SwitchCamera" button does what a tap on this button does.
  if (Controller::Character::PlayerInput::LocalButtonDown("SwitchCamera")) OnClick();
}

void CameraSwitchButton::OnClick() {
  Framework::GameComponents* components = Framework::GameComponents::Instance();
  CameraController* controller = components ? components->CameraController() : nullptr;
  if (!controller) return;
  Controller::Camera::ViewType* active = controller->ViewType();
  // Tested first because a ragdoll view is not a FirstPerson either: without this return, a press
  // during a fall would switch to first person.
  if (dynamic_cast<Ragdoll*>(active)) return;
  // A null active view also gives true, so with no view yet the press picks first person.
  const bool toFirstPerson = dynamic_cast<FirstPerson*>(active) == nullptr;
  if (toFirstPerson) controller->SetViewType<FirstPerson>();
  else controller->SetViewType<ThirdPerson>();
  CameraController::SetIsFirstPersonSaved(toFirstPerson);
}

}  // namespace Controller::Camera
