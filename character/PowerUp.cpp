/*
 * Keeps a power-up's owner, start time and active flag, and sells one use of it; derived kinds add
 * the effect.
 */
#include "character/PowerUp.h"

#include "character/FrameworkCharacter.h"
#include "engine/core/Time.h"
#include "framework/Coins.h"

namespace Framework::Powerups {

void PowerUp::SetFrameworkCharacter(Framework::Character::FrameworkCharacter* owner) { m_FrameworkCharacter = owner; }

void PowerUp::Initialize(Framework::Character::FrameworkCharacter* character) { SetFrameworkCharacter(character); }

void PowerUp::OnPowerUpStart() {
  m_StartTime = Engine::Time::time();
  m_IsActive = true;
}

void PowerUp::OnPowerUpStop() {
  m_StartTime = -1;
  m_IsActive = false;
}

PowerUpPurchase BuyPowerUp(PowerUp* powerUp, int price, bool free) {
  if (!free && Framework::Coins::Value() < price) return PowerUpPurchase::NotEnoughCoins;
  Framework::Character::FrameworkCharacter* owner = powerUp ? powerUp->FrameworkCharacter() : nullptr;
  if (!owner || powerUp->IsActive() || !owner->TryStartPowerUp(powerUp)) return PowerUpPurchase::Unavailable;
  // Paid only after the owner accepted the start, so a refusal costs nothing. A wallet of exactly
  // the price passes the test above: 100 coins at price 100 leave 0.
  if (!free) Framework::Coins::SetValue(Framework::Coins::Value() - price);
  return PowerUpPurchase::Started;
}

}  // namespace Framework::Powerups
