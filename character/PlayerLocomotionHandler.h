#pragma once
// The player's locomotion handler. Once per frame it reads the four axes ("Horizontal", "Vertical",
// "Mouse X", "Mouse Y") and the ability buttons from the PlayerInput on its object; every physics step
// it hands the latest frame's values to the motor (the movement type turns the stick and the look into
// a yaw change) and gathers the look movement for the camera, which takes it after all per-frame
// updates.
//
// Frames and physics steps do not line up: every frame after the first physics step starts its values
// from zero, so a frame without a physics step is lost to the motor, and several steps in one frame
// each apply that frame's values again.
#include "character/CharacterLocomotionHandler.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Framework {
class INetworkInputBridge;
}

namespace Controller::Character {

class PlayerInput;

class PlayerLocomotionHandler : public CharacterLocomotionHandler {
  ENGINE_TYPE(PlayerLocomotionHandler)
 public:
  PlayerInput* Input() const { return m_PlayerInput.Get(); }
  /// Look movement gathered by the physics steps since the camera last took it.
  Engine::Vector2 LookDelta() const { return m_LookDelta; }
  /// What the camera was handed after this frame's updates: (look x, -look y). [Units: as the axes]
  Engine::Vector2 CameraLook() const { return m_CameraLook; }

  /// For each ability in array order: an active one that its input stops is stopped, an inactive one
  /// that its input starts is started (both not forced). Nothing when either argument is null.
  void UpdateAbilityInput(CharacterAbilities* abilities, Framework::INetworkInputBridge* inputBridge);

  /// The base set-up, then the PlayerInput on the object.
  void Awake() override;
  /// Reset (after a physics step), ability buttons, then the axes.
  void Update() override;
  /// The frame's values to the motor, the look to the camera's share, then the base step.
  void FixedUpdate() override;
  /// The abilities' after-update pass, then the gathered look movement to the camera.
  void LateUpdate() override;

 private:
  Engine::Ref<PlayerInput> m_PlayerInput;
  bool m_ResetInput = false;
  // This frame's input (the base handler's Horizontal/Forward/Yaw/Pitch are what the motor gets).
  float m_Horizontal = 0;
  float m_Forward = 0;
  float m_Yaw = 0;
  float m_Pitch = 0;
  Engine::Vector2 m_LookDelta{0, 0};
  Engine::Vector2 m_CameraLook{0, 0};
};

}  // namespace Controller::Character
