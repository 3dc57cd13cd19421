#include "framework/Coins.h"

#include "engine/settings/StoredSettings.h"
#include "framework/StoredKeys.h"

#include <cstdint>
#include <limits>

namespace Framework {

int Coins::Value() { return Engine::StoredSettings::GetInt(StoredKeys::Coins, StoredKeys::CoinsDefault); }

void Coins::SetValue(int value) {
  if (value < 0) value = Value();
  Engine::StoredSettings::SetInt(StoredKeys::Coins, value);
  OnValueChanged().Invoke(value);
}

int Coins::SaturatingSum(int balance, int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

void Coins::Add(int amount) { SetValue(SaturatingSum(Value(), amount)); }

Engine::Signal<int>& Coins::OnValueChanged() {
  // Built on first use, so subscribing works even during static initialisation.
  static Engine::Signal<int> signal;
  return signal;
}

}  // namespace Framework
