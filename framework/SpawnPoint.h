#pragma once
// Spawn markers: a position and rotation a character or object takes. PlayerSpawnPoint is preferred
// for the player, EnemySpawnPoint marks enemy spawns (the elevator mode's TaskSpawnPoint derives too).
#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace Framework {

class SpawnPoint : public Engine::Component {
  ENGINE_TYPE(SpawnPoint)
 public:
  /// Authoring aid: casts a ray straight down (unlimited, default layers) and moves the point onto
  /// the hit. No game operation calls it.
  void StickToGround();

  /// Where a character placed at `position` stands: the hit point of a ray cast straight down from it
  /// (unlimited length, `layerMask`), or `position` itself when the ray hits nothing.
  static Engine::Vector3 DropToGround(const Engine::Vector3& position,
                                      int layerMask = Engine::Physics::DefaultRaycastLayers);
  /// The layers a spawned character is dropped onto: the default ones but the characters' own, so a
  /// character never lands on the head of one already standing on a reused point.
  static int SpawnDropLayers();
};

class PlayerSpawnPoint : public SpawnPoint {
  ENGINE_TYPE(PlayerSpawnPoint)
};

class EnemySpawnPoint : public SpawnPoint {
  ENGINE_TYPE(EnemySpawnPoint)
};

}  // namespace Framework
