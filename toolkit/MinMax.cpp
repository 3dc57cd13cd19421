#include "toolkit/MinMax.h"

#include <limits>

#include "engine/core/Random.h"

float FloatMinMax::GetRandom() const { return Engine::Random::Range(min, max); }

int32_t IntMinMax::GetRandom() const {
  if (max < min) return min;
  if (max < std::numeric_limits<int32_t>::max()) return Engine::Random::Range(min, max + 1);
  // max + 1 would overflow: draw from (min - 1, max] instead, or every 32-bit value at once.
  if (min == std::numeric_limits<int32_t>::min()) return static_cast<int32_t>(Engine::Random::NextUInt());
  return Engine::Random::Range(min - 1, max) + 1;
}
