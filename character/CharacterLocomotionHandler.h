#pragma once
// Feeds the motor on the same object: every physics step it hands the motor its Horizontal, Forward
// and Yaw (Move), lets the abilities start, stop and update, and runs the motor's step. The base
// handler is what bots use (their navigation ability writes the motor's input); the player's
// handler derives from it and fills the values from the input devices.
//
//   handler->SetInput(horizontal, forward);   // the stick, -1..1 each (x sideways, y forward)
//   handler->SetYaw(handler->Yaw() + turn);    // the requested heading in degrees
#include "engine/core/Component.h"

namespace Controller::Character {

class BaseCharacter;
class CharacterAbilities;
class CharacterLocomotion;

class CharacterLocomotionHandler : public Engine::Component {
  ENGINE_TYPE(CharacterLocomotionHandler)
 public:
  /// Requested heading. [Units: degrees]
  virtual float Yaw() const { return m_Yaw; }
  /// Accumulated vertical look (camera pitch). [Units: degrees]
  virtual float Pitch() const { return m_Pitch; }
  /// Sideways input. [Limit: -1..1]
  virtual float Horizontal() const { return m_Horizontal; }
  /// Forward input. [Limit: -1..1]
  virtual float Forward() const { return m_Forward; }
  void SetYaw(float yaw) { m_Yaw = yaw; }
  void SetPitch(float pitch) { m_Pitch = pitch; }
  void SetHorizontal(float value) { m_Horizontal = value; }
  void SetForward(float value) { m_Forward = value; }
  void SetInput(float horizontal, float forward) {
    m_Horizontal = horizontal;
    m_Forward = forward;
  }

  /// Sets the handler's Yaw and turns the motor there at once.
  void Rotate(float yaw);

  CharacterLocomotion* Locomotion() const { return m_CharacterLocomotion; }
  CharacterAbilities* Abilities() const { return m_CharacterAbilities; }

  void Awake() override;
  /// Takes the body's heading as the starting Yaw.
  void Start() override;
  /// Move, the ability update, the motor's step.
  void FixedUpdate() override;
  /// The abilities' after-update pass.
  void LateUpdate() override;

 protected:
  float m_Yaw = 0, m_Pitch = 0, m_Horizontal = 0, m_Forward = 0;
  CharacterLocomotion* m_CharacterLocomotion = nullptr;
  CharacterAbilities* m_CharacterAbilities = nullptr;
  /// Not assigned here; the player's handler sets it.
  BaseCharacter* m_Character = nullptr;
};

}  // namespace Controller::Character
