/*
 * Collecting marks the gift first, then adds its amount to the coins.
 */
#include "ui/CoinsGift.h"

#include "framework/Coins.h"

namespace Framework::UI {

void CoinsGift::Collect() {
  SetCollected();
  Framework::Coins::SetValue(Framework::Coins::Value() + m_Amount);
}

}  // namespace Framework::UI
