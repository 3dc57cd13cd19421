#pragma once
// Weighted random choice over lists of items, drawing from the engine's random source.
// Items are IWeightItem / IProbabilityItem values, or pointers (raw or smart) to them.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Random.h"

/// An item chosen with probability Weight / (sum of the list's weights). [Limit: >= 0]
class IWeightItem {
 public:
  virtual ~IWeightItem() = default;
  virtual float Weight() const = 0;
};

/// An item chosen with probability Probability; a list's probabilities are expected to add up to 1.
class IProbabilityItem {
 public:
  virtual ~IProbabilityItem() = default;
  virtual float Probability() const = 0;
};

class Probability {
 public:
  Probability() = delete;

  /// Each item with probability weight / sum: per item in order, a draw in [0, remaining total] below
  /// its weight picks it, else its weight leaves the total. If none is picked (a draw hit the remaining
  /// total exactly, or every weight is 0) a uniformly random item is returned. Empty list: T{}.
  /// A null item counts as weight 0.
  template <typename T>
  static T GetWeighted(const std::vector<T>& list) {
    if (list.empty()) return T{};
    float total = 0;
    for (const T& item : list) total += WeightOf(item);
    for (const T& item : list) {
      const float weight = WeightOf(item);
      const float r = Engine::Random::Range(0.0f, total);
      if (r < weight) return item;
      total -= weight;
    }
    return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
  }

  /// A draw r in [0, 1]; walking the list, each item's probability is taken from r and the item that
  /// brings r to 0 or below is returned. A draw of exactly 0 returns the first item; a draw beyond the
  /// sum (probabilities adding up to less than 1) returns the last. Empty list: T{}.
  template <typename T>
  static T Get(const std::vector<T>& list) {
    if (list.empty()) return T{};
    float r = Engine::Random::value();
    for (const T& item : list) {
      r -= ProbabilityOf(item);
      if (r <= 0) return item;
    }
    return list.back();
  }

 private:
  template <typename T>
  static const auto* Deref(const T& item) {
    if constexpr (std::is_pointer_v<T>) return item;
    else if constexpr (requires { item.get(); }) return item.get();
    else return &item;
  }
  template <typename T>
  static float WeightOf(const T& item) {
    const auto* p = Deref(item);
    return p ? static_cast<const IWeightItem*>(p)->Weight() : 0.0f;
  }
  template <typename T>
  static float ProbabilityOf(const T& item) {
    const auto* p = Deref(item);
    return p ? static_cast<const IProbabilityItem*>(p)->Probability() : 0.0f;
  }
};
