#pragma once
// The player's input source, on the player character's scene object: the locomotion handler reads the
// axes and the ability buttons through it, and the abilities test their buttons through it (as the
// network input bridge). The public questions forward to the Internal operations, which a derived
// source answers (TouchControlsInput is the one the game uses; the base reads Engine::Input).
//
// While the character is dead ("OnCharacterDeath" on its object) the component is disabled, until
// "OnCharacterRevive" enables it again. A disabled source answers every question with nothing held and
// every axis at 0: the handler keeps asking (it does not look at the enabled state), but a dead
// character takes no input.
#include <string>

#include "character/IPlayerInput.h"
#include "engine/core/Component.h"
#include "framework/INetworkInputBridge.h"

namespace Controller::Character {

class PlayerInput : public Engine::Component, public IPlayerInput, public Framework::INetworkInputBridge {
  ENGINE_TYPE(PlayerInput)
 public:
  Engine::Vector2 LookDelta() const override { return m_LookDelta; }
  float GetAxisRaw(const std::string& axis) override;
  bool GetButton(const std::string& buttonName) override;
  bool GetButtonDown(const std::string& buttonName) override;
  bool GetButtonUp(const std::string& buttonName) override;
  Engine::Vector2 ConsumeLookDelta() override;

  /// Subscribed to "OnCharacterDeath" on the own object: disables the component.
  virtual void OnDeath(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer);
  /// Subscribed to "OnCharacterRevive" on the own object: enables the component again.
  virtual void OnRevive();

  /// While a window that takes clicks is over the match (the finish window, the pause menu), the UI
  /// holds the player's input: every question is answered as for a dead character, so keys held behind
  /// the window neither walk nor turn the camera. Independent of the death rule.
  void SetBlockedByUi(bool blocked) { m_BlockedByUi = blocked; }
  bool blockedByUi() const { return m_BlockedByUi; }

  /// A press of a HUD key (the mini-game's, the view switch) as the local player's input answers it:
  /// nothing while a window holds the player's input or the player is down, so a key pressed behind the
  /// pause menu does nothing. With no local player (a HUD on its own) the device is asked directly.
  static bool LocalButtonDown(const std::string& buttonName);

  /// Subscribe / unsubscribe the death and revive handlers; overrides call these first.
  void Awake() override;
  void OnDestroy() override;

  /// Look movement no source adds to (it stays zero); returned by LookDelta.
  Engine::Vector2 m_LookDelta{0, 0};

 protected:
  PlayerInput() = default;

  // What the device says, without the dead-character rule. The base reads Engine::Input.
  virtual bool GetButtonInternal(const std::string& buttonName);
  virtual bool GetButtonDownInternal(const std::string& buttonName);
  virtual bool GetButtonUpInternal(const std::string& buttonName);
  virtual float GetAxisRawInternal(const std::string& axis);

 private:
  bool Answers() const { return enabled() && !m_BlockedByUi; }
  void HandleDeath(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer) {
    OnDeath(position, force, killer);
  }
  void HandleRevive() { OnRevive(); }

  bool m_BlockedByUi = false;
};

}  // namespace Controller::Character
