#pragma once
// Random ranges set in data files: FloatMinMax and IntMinMax, both ends included.
// In JSON: {"min": 2, "max": 4}.
#include <cstdint>

namespace Toolkit {
void RegisterTypes();
}

template <typename T>
class MinMax {
 public:
  MinMax() = default;
  MinMax(T minValue, T maxValue) : min(minValue), max(maxValue) {}
  virtual ~MinMax() = default;

  T Min() const { return min; }
  T Max() const { return max; }
  /// A uniform random value with Min <= x <= Max, from the engine's random source.
  virtual T GetRandom() const = 0;

 protected:
  T min{};
  T max{};

  friend void Toolkit::RegisterTypes();
};

class FloatMinMax final : public MinMax<float> {
 public:
  using MinMax::MinMax;
  /// min + (max - min) * u with u in [0, 1]: both ends possible; a reversed range is walked backwards.
  float GetRandom() const override;
};

class IntMinMax final : public MinMax<int32_t> {
 public:
  using MinMax::MinMax;
  /// Uniform over min..max inclusive, for the whole 32-bit range too; a reversed range returns min.
  int32_t GetRandom() const override;
};
