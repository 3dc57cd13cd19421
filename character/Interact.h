#pragma once
// The ability to use an interactable (a machine) by standing in its trigger volume. Detection: the
// object the character's collider enters must carry an IInteractable that accepts this character.
// "OnCharacterCanInteract"(bool) on the character tells the HUD whether the interact button shows:
// true when one is found or when a use ends with the object still usable, false when it is lost or a
// use starts. With m_InteractOnTrigger the use starts on detection and ends when the character leaves.
#include "character/DetectObjectBase.h"
#include "engine/core/Object.h"

namespace Engine {
class Component;
}

namespace Framework::Character::Abilities {

class IInteractable;

class Interact : public Controller::Character::DetectObjectBase {
  ENGINE_TYPE(Interact)
 public:
  /// The detection rule, and the remembered interactable still accepts this character (a machine
  /// finished by someone else meanwhile is not started on).
  bool CanStartAbility() override;
  /// The base rule, and the object carries an IInteractable whose CanInteract(this character) is true;
  /// that interactable is remembered.
  bool ValidateObject(Engine::SceneObject* object) override;
  /// Detected: "OnCharacterCanInteract"(true); with m_InteractOnTrigger the use starts.
  void OnTriggerDetected(Engine::SceneObject* object) override;
  /// Lost: "OnCharacterCanInteract"(false); with m_InteractOnTrigger the use ends.
  void OnTriggerUndetected(Engine::SceneObject* object) override;
  /// Starts the use of the remembered interactable; "OnCharacterCanInteract"(false).
  void OnAbilityStarted() override;
  /// Clears the detection; if the object can still be used, detects it again and publishes true.
  void OnAbilityStopped() override;

  /// The remembered interactable (null when none, or once its object is gone).
  IInteractable* Interactable() const;

  // ---- Set in the editor ----
  /// Start using an interactable as soon as it is detected (and stop when it is left).
  bool m_InteractOnTrigger = false;

 private:
  void Publish(bool canInteract) const;

  IInteractable* m_Interactable = nullptr;
  Engine::Ref<Engine::Object> m_InteractableOwner;  // the interactable as an engine object: null once gone
  bool m_Leaving = false;  // the stop comes from leaving the volume: nothing to detect again
};

}  // namespace Framework::Character::Abilities
