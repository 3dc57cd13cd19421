#pragma once
// In-place shuffle drawing from the engine's random source.
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

class CollectionUtils {
 public:
  CollectionUtils() = delete;

  /// For i from 0 to length - 2, swaps element i with a uniformly chosen j, i <= j < length.
  template <typename T>
  static void Shuffle(std::span<T> array) {
    const int length = static_cast<int>(array.size());
    for (int i = 0; i < length - 1; ++i) {
      const int j = Engine::Random::Range(i, length);
      using std::swap;
      swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
    }
  }
  template <typename T>
  static void Shuffle(std::vector<T>& array) {
    Shuffle(std::span<T>(array));
  }
};
