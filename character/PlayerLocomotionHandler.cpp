/*
 * Carries the player's input from frames to physics steps and on to the camera. Update stores the
 * stick and look values, FixedUpdate passes them on for the motor and adds the look to a running
 * sum, and LateUpdate hands that sum to the camera and clears it. The reset flag, raised by a
 * physics step, makes the next Update drop look values already used.
 */
#include "character/PlayerLocomotionHandler.h"

#include "camera/CameraController.h"
#include "character/BaseCharacter.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/MovementType.h"
#include "character/PlayerInput.h"
#include "engine/core/Log.h"
#include "framework/GameComponents.h"

namespace Controller::Character {

namespace {
const std::string kHorizontal = "Horizontal";
const std::string kVertical = "Vertical";
const std::string kMouseX = "Mouse X";
const std::string kMouseY = "Mouse Y";
}  // namespace

void PlayerLocomotionHandler::Awake() {
  CharacterLocomotionHandler::Awake();
  m_Character = GetComponent<BaseCharacter>();
  m_PlayerInput = GetComponent<PlayerInput>();
  if (!m_PlayerInput) Engine::Log::Error("PlayerLocomotionHandler on '{}': no PlayerInput on the object", name());
}

void PlayerLocomotionHandler::UpdateAbilityInput(CharacterAbilities* abilities, Framework::INetworkInputBridge* inputBridge) {
  if (!abilities || !inputBridge) return;
  // By index: a start or stop may not change the array, but a handler must not hold iterators into it
  // across calls that reach other components.
  const auto& list = abilities->Abilities();
  for (size_t i = 0; i < list.size(); ++i) {
    Ability* ability = list[i].get();
    if (!ability) continue;
    // One branch per ability, so an ability stopped here is not started again in the same pass;
    // abilities later in the array already see the changed state.
    if (ability->IsActive()) {
      if (ability->CanInputStopAbility(inputBridge)) abilities->TryStopAbility(ability, false);
    } else if (ability->CanInputStartAbility(inputBridge)) {
      abilities->TryStartAbility(ability, false);
    }
  }
}

void PlayerLocomotionHandler::Update() {
  if (m_ResetInput) {
    SetInput(0, 0);
    m_Yaw = 0;
    m_Pitch = 0;
  }
  PlayerInput* input = m_PlayerInput.Get();
  UpdateAbilityInput(m_CharacterAbilities, input);
  if (!input) return;
  m_Horizontal = input->GetAxisRaw(kHorizontal);
  m_Forward = input->GetAxisRaw(kVertical);
  // The look adds up while the stick is overwritten: frames before the first physics step keep
  // their mouse movement, and later ones start from the zero set above.
  m_Yaw += input->GetAxisRaw(kMouseX);
  m_Pitch += input->GetAxisRaw(kMouseY);
}

void PlayerLocomotionHandler::FixedUpdate() {
  SetInput(m_Horizontal, m_Forward);
  float yawChange = 0;
  if (m_CharacterLocomotion)
    if (MovementTypes::MovementType* type = m_CharacterLocomotion->MovementType())
      yawChange = type->GetYawRotation(m_Horizontal, m_Forward, m_Yaw, m_Pitch);
  SetYaw(Yaw() + yawChange);
  SetPitch(Pitch() + m_Pitch);
  // Each step adds the frame's look again: a yaw of 2 with two steps before LateUpdate gives the
  // camera 4, matching the look input applied in those steps.
  m_LookDelta += Engine::Vector2(m_Yaw, m_Pitch);
  CharacterLocomotionHandler::FixedUpdate();
  m_ResetInput = true;
}

void PlayerLocomotionHandler::LateUpdate() {
  CharacterLocomotionHandler::LateUpdate();
  // The camera following this character takes the frame's look as (x, -y) with no extra look delta.
  m_CameraLook = Engine::Vector2(m_LookDelta.x, -m_LookDelta.y);
  // Cleared even when the camera follows another motor, so old movement does not jump the view
  // once it follows this one.
  m_LookDelta = Engine::Vector2(0, 0);
  Framework::GameComponents* components = Framework::GameComponents::Instance();
  Controller::Camera::CameraController* camera = components ? components->CameraController() : nullptr;
  if (camera && m_CharacterLocomotion && camera->CharacterLocomotion() == m_CharacterLocomotion)
    camera->Move(m_CameraLook.x, m_CameraLook.y, Engine::Vector2(0, 0));
}

}  // namespace Controller::Character
