#include "ui/CoinsGift.h"

#include "framework/Coins.h"

namespace Framework::UI {

void CoinsGift::Collect() {
  SetCollected();
  Framework::Coins::Add(m_Amount);
}

}  // namespace Framework::UI
