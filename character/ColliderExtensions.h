#pragma once
// Finds the Health a collider belongs to. Kept with the characters (the toolkit knows nothing of Health).
namespace Engine {
class Collider;
}
namespace Controller::Character {
class Health;
}

namespace Toolkit {

class ColliderExtensions {
 public:
  ColliderExtensions() = delete;
  /// On the collider's rigid body's object when it has one; else on the root of its hierarchy, then on
  /// its own object. True with the component when found, else false with null.
  static bool TryGetColliderHealth(const Engine::Collider* collider, Controller::Character::Health*& health);
};

}  // namespace Toolkit
