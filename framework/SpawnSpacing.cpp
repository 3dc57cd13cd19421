#include "framework/SpawnSpacing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "character/LayerManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

namespace Framework {

namespace {

using Controller::Character::LayerManager;

struct Body {
  float radius, bottom, top;  // world radius; heights of the capsule's ends above its feet
};

Body BodyOf(const Engine::CapsuleCollider& capsule) {
  const Engine::Vector3 scale = glm::abs(capsule.transform()->lossyScale());
  const float radius = capsule.radius() * std::max(scale.x, scale.z);
  const float half = std::max(capsule.height() * scale.y * 0.5f, radius);
  const float centre = capsule.center().y * scale.y;
  return {radius, centre - half, centre + half};
}

}  // namespace

bool SpawnSpacing::Overlaps(const Engine::Vector3& ground, const Engine::CapsuleCollider& capsule) {
  const Body body = BodyOf(capsule);
  // Half the gap on this side: two capsules set apart keep kGap between them. The lower end is lifted
  // off the floor (a low step or the floor's own face is no obstacle).
  const float radius = body.radius + kGap * 0.5f;
  const Engine::Vector3 low = ground + Engine::Vec3::up * std::max(body.bottom + radius, radius + 0.1f);
  const Engine::Vector3 high = ground + Engine::Vec3::up * std::max(body.top - body.radius, low.y - ground.y);
  std::array<Engine::Collider*, 4> hits{};
  Engine::QueryIgnore ignore(capsule.attachedRigidbody());
  if (!capsule.attachedRigidbody()) ignore.Add(&capsule);
  return Engine::Physics::OverlapCapsule(low, high, radius, hits.data(), static_cast<int>(hits.size()),
                                         LayerManager::SolidObjectLayers(), Engine::QueryTriggerInteraction::Ignore,
                                         ignore) > 0;
}

Engine::Vector3 SpawnSpacing::FreeSpot(const Engine::Vector3& ground, float yawDegrees,
                                       const Engine::CapsuleCollider& capsule, bool& found) {
  found = true;
  // The characters placed before this one stand where their transforms say.
  Engine::Physics::SyncTransforms();
  if (!Overlaps(ground, capsule)) return ground;
  const Body body = BodyOf(capsule);
  const float spacing = 2 * body.radius + kGap;
  const int floorMask = LayerManager::SolidObjectLayers() & ~(1 << LayerManager::CharacterLayer);
  auto floorBelow = [&](const Engine::Vector3& at, Engine::RaycastHit& hit) {
    return Engine::Physics::Raycast(at + Engine::Vec3::up * kMaxStep, Engine::Vec3::down, hit, 2 * kMaxStep, floorMask,
                                    Engine::QueryTriggerInteraction::Ignore);
  };
  // A point over empty space keeps its height (the spawn drop found nothing): so do the spots around it.
  Engine::RaycastHit pointFloor;
  const bool pointOnFloor = floorBelow(ground, pointFloor);
  for (int ring = 1; ring <= kRings; ++ring) {
    const int directions = 6 * ring;  // spots about one spacing apart along the ring
    for (int i = 0; i < directions; ++i) {
      const float angle = glm::radians(yawDegrees) + 2 * Engine::Mathf::PI * static_cast<float>(i) / directions;
      const Engine::Vector3 around =
          ground + Engine::Vector3(std::sin(angle), 0, std::cos(angle)) * (spacing * static_cast<float>(ring));
      // In sight of the point (not through a wall into the next room), on a floor no higher or lower than
      // a step from the point's (never over a ledge or a hole).
      const Engine::Vector3 chest = Engine::Vec3::up * (body.top * 0.5f);
      if (Engine::Physics::Linecast(ground + chest, around + chest, floorMask, Engine::QueryTriggerInteraction::Ignore))
        continue;
      Engine::Vector3 spot = around;
      if (pointOnFloor) {
        Engine::RaycastHit floor;
        if (!floorBelow(around, floor)) continue;
        spot = floor.point;
      }
      if (!Overlaps(spot, capsule)) return spot;
    }
  }
  found = false;
  return ground;
}

}  // namespace Framework
