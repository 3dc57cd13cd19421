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
  /// Raised after every write with the stored value.
  static Engine::Signal<int>& OnValueChanged();
};

}  // namespace Framework
