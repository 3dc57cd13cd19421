#pragma once
// A gift of coins: collecting it adds its amount to the wallet.
#include "ui/GiftData.h"

namespace Framework::UI {

class CoinsGift : public GiftData {
  ENGINE_TYPE(CoinsGift)
 public:
  CoinsGift() = default;
  /// Collected, no longer ready, and the wallet grows by m_Amount.
  void Collect() override;

  int m_Amount = 10;
};

}  // namespace Framework::UI
