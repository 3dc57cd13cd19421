/*
 * Keeps no copy of the balance: reads and writes go straight to the stored settings, and the
 * signal follows each write.
 */
#include "framework/Coins.h"

#include "engine/settings/StoredSettings.h"
#include "framework/StoredKeys.h"

namespace Framework {

int Coins::Value() { return Engine::StoredSettings::GetInt(StoredKeys::Coins, StoredKeys::CoinsDefault); }

void Coins::SetValue(int value) {
  if (value < 0) value = Value();
  Engine::StoredSettings::SetInt(StoredKeys::Coins, value);
  OnValueChanged().Invoke(value);
}

Engine::Signal<int>& Coins::OnValueChanged() {
  // Built on first use, so subscribing works even during static initialisation.
  static Engine::Signal<int> signal;
  return signal;
}

}  // namespace Framework
