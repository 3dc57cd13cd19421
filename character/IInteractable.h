#pragma once
// Something a character can use by standing at it: in this game a machine to repair. The interact
// ability finds it on the object whose trigger volume the character enters, asks CanInteract, and
// starts and stops the work through Interact and StopInteract.
namespace Engine {
class SceneObject;
}
namespace Controller::Character {
class BaseCharacter;
}

namespace Framework::Character::Abilities {

class IInteractable {
 public:
  virtual ~IInteractable() = default;
  /// The interactable's own scene object (the one the interact ability detects).
  virtual Engine::SceneObject* SceneObject() const = 0;
  /// `character` starts using it.
  virtual void Interact(Controller::Character::BaseCharacter* character) = 0;
  /// Whether `character` may start using it now.
  virtual bool CanInteract(Controller::Character::BaseCharacter* character) const = 0;
  /// The use ends (the character left, or the work is over).
  virtual void StopInteract() = 0;
};

}  // namespace Framework::Character::Abilities
