/*
 * Resolves a collider to the one object that carries its Health, clearing the output first so a
 * failed search leaves null.
 */
#include "character/ColliderExtensions.h"

#include "character/Health.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Toolkit {

bool ColliderExtensions::TryGetColliderHealth(const Engine::Collider* collider, Controller::Character::Health*& health) {
  health = nullptr;
  if (!Engine::Exists(collider)) return false;
  // A rigid body settles the search: if its object has no Health, neither the root nor the
  // collider's own object is tried.
  if (Engine::Rigidbody* body = collider->attachedRigidbody()) {
    health = body->GetComponent<Controller::Character::Health>();
  } else {
    health = collider->transform()->root()->GetComponent<Controller::Character::Health>();
    if (!health) health = collider->GetComponent<Controller::Character::Health>();
  }
  return health != nullptr;
}

}  // namespace Toolkit
