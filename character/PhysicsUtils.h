#pragma once
// Physics constants the character probes share.
namespace Controller::Character {

class PhysicsUtils {
 public:
  PhysicsUtils() = delete;
  /// Extra reach of the ground probe below the capsule. [Units: world units]
  static constexpr float SkinWidth = 0.08f;
};

}  // namespace Controller::Character
