#include "engine/core/Random.h"

#include <algorithm>

namespace Engine {

void Random::InitState(uint32_t seed) {
  s_Seed = seed;
  s_Engine.seed(seed);
}

uint32_t Random::NextUInt() { return static_cast<uint32_t>(s_Engine()); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Width as unsigned 64-bit so extreme ranges do not overflow; rejection keeps it unbiased.
  uint64_t width = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % width);
  uint64_t r;
  do {
    r = NextUInt();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % width));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
  return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
  // Rounding of min + (max - min) * 1 can land an ulp past max: keep the result inside the ends.
  float v = min + (max - min) * value();
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (SqrMagnitude(v) <= 1.0f) return v;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 v = insideUnitSphere();
    float sq = SqrMagnitude(v);
    if (sq > 1e-6f) return v / std::sqrt(sq);
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

}  // namespace Engine
