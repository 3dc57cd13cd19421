#pragma once
// The engine's one seeded random source. Game logic draws only from here, so a seed fixes a match.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace Engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  static uint32_t Seed() { return s_Seed; }
  /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Float in [min, max], both ends possible.
  static float Range(float min, float max);
  /// Float in [0, 1], both ends possible.
  static float value();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Vector2 insideUnitCircle();
  static uint32_t NextUInt();

 private:
  static inline std::mt19937 s_Engine{1};
  static inline uint32_t s_Seed = 1;
};

}  // namespace Engine
