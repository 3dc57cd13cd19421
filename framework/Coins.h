#pragma once
// The coin wallet: one stored integer ("Coins", default 2500) and a change notification.
#include "engine/core/Delegate.h"

namespace Framework {

class Coins {
 public:
  Coins() = delete;

  /// The balance.
  static int Value();
  /// Stores `value` and raises OnValueChanged with it; a negative value leaves the balance unchanged
  /// (the current balance is stored and reported instead).
  static void SetValue(int value);
  /// Adds `amount` to the balance (a reward, a gift): a full wallet stays at the largest balance
  /// instead of wrapping round to a negative one.
  static void Add(int amount);
  /// `balance + amount`, held to the range of the balance.
  static int SaturatingSum(int balance, int amount);
  /// Raised after every write with the stored value.
  static Engine::Signal<int>& OnValueChanged();
};

}  // namespace Framework
