#pragma once
// Sets apart characters that share a spawn point. When bots outnumber the map's points the spawn
// routine reuses points; a character whose capsule would overlap another one (or a wall) there is moved
// to the nearest free spot on rings around the point, on the same floor, in a fixed order of
// directions starting from the point's heading (no random draw, so a seed still fixes the match).
// A point over empty space keeps its height, and so do the spots around it.
#include "engine/core/Math.h"

namespace Engine {
class CapsuleCollider;
}

namespace Framework {

class SpawnSpacing {
 public:
  SpawnSpacing() = delete;

  /// Clearance kept between two capsules set apart. [Units: world units]
  static constexpr float kGap = 0.1f;
  /// Rings tried around the point before giving up.
  static constexpr int kRings = 4;
  /// Highest step between the point's floor and a spot's floor. [Units: world units]
  static constexpr float kMaxStep = 0.5f;

  /// Where the character whose body is `capsule` stands when placed on the floor point `ground` of a
  /// spawn point turned by `yawDegrees`: `ground` itself when the capsule is free there, else the first
  /// free spot on the rings. Sets `found` false (and returns `ground`) when no spot is free.
  static Engine::Vector3 FreeSpot(const Engine::Vector3& ground, float yawDegrees, const Engine::CapsuleCollider& capsule,
                                  bool& found);

  /// Whether the capsule, standing on `ground`, overlaps a solid collider other than its own body's.
  static bool Overlaps(const Engine::Vector3& ground, const Engine::CapsuleCollider& capsule);
};

}  // namespace Framework
