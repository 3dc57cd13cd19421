/*
 * Turns a collision into a penalty and a respawn: it finds the character behind the collider,
 * takes one hit point and moves a survivor to a random spawn point of the current map.
 */
#include "lift/RespawnCollider.h"

#include "character/BaseCharacter.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterMotorHooks.h"
#include "character/Health.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "framework/Map.h"
#include "framework/MapManager.h"
#include "framework/SpawnPoint.h"

namespace Framework::Lift {

using Controller::Character::BaseCharacter;

void RespawnCollider::OnCollisionEnter(const Engine::Collision& collision) {
  Engine::Transform* other = collision.transform();
  if (!other) return;
  // The search begins at the root, so contact by a child collider counts too; the BaseCharacter
  // has to sit on the root object.
  BaseCharacter* character = other->root()->gameObject()->GetComponent<BaseCharacter>();
  if (!character) return;
  Controller::Character::Health* health = character->GetComponent<Controller::Character::Health>();
  if (!health || !health->IsAlive()) return;

  health->Damage(1, transform()->position(), Engine::Vec3::zero, gameObject());
  // Read again because the hit may have killed; the dead are not moved.
  if (!health->IsAlive()) return;

  auto* mapManager = Framework::Maps::MapManager::Instance();
  Framework::Maps::Map* map = mapManager ? mapManager->CurrentMap() : nullptr;
  if (!map) return;
  std::vector<Framework::SpawnPoint*> points;
  for (const auto& ref : map->SpawnPoints())
    if (ref) points.push_back(ref.Get());
  // Without a usable point the survivor has lost its hit point but stays where it is.
  if (points.empty()) return;
  Engine::Transform* point =
      points[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(points.size())))]->transform();
  if (auto* motor = character->GetComponent<Controller::Character::CharacterLocomotion>())
    motor->Teleport(point->position());
  // Takes just the heading from the point, so a tilted point does not tip the character.
  Controller::Character::RotateMotor(character, Engine::EulerAngles(point->rotation()).y);
  character->transform()->SetPosition(point->position());
}

}  // namespace Framework::Lift
