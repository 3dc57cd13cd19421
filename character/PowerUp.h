#pragma once
// A timed state a character owns (authored in FrameworkCharacter::m_PowerUps). The HUD's power-up
// button buys and starts one, a bot may start one; FrameworkCharacter runs it until its duration has
// passed or it is stopped. Concrete kinds derive from PowerUp and add their effect in OnPowerUpStart
// and OnPowerUpStop (each must call the base first).
//
// Besides the duration, a power-up carries what its HUD button shows: an icon (a resource path) and a
// price in coins. The button names the kind by its full class name ("Framework.Powerups.SpeedPowerUp",
// a TypeEnum<PowerUp>).
#include <string>

#include "engine/core/Object.h"

namespace Framework::Character {
class FrameworkCharacter;
}

namespace Framework::Powerups {

class PowerUp : public Engine::Object {
  ENGINE_TYPE(PowerUp)
 public:
  /// How many uses a character is thought to start with. Not read by the power-up logic.
  static constexpr int DefaultCount = 3;

  ~PowerUp() override = default;

  /// Game time of the last start; -1 after a stop. [Units: seconds]
  float StartTime() const { return m_StartTime; }
  void SetStartTime(float value) { m_StartTime = value; }
  bool IsActive() const { return m_IsActive; }
  void SetIsActive(bool value) { m_IsActive = value; }
  /// The owner, set by Initialize (null before, and once the owner is gone).
  Framework::Character::FrameworkCharacter* FrameworkCharacter() const { return m_FrameworkCharacter.Get(); }
  void SetFrameworkCharacter(Framework::Character::FrameworkCharacter* owner);
  /// Run time. [Units: seconds]
  int Duration() const { return m_Duration; }
  /// Icon shown on the HUD button (resource path, may be empty).
  const std::string& Icon() const { return m_Icon; }
  /// Coins the HUD button asks for one use.
  int Price() const { return m_Price; }

  /// Stores the owner.
  virtual void Initialize(Framework::Character::FrameworkCharacter* character);
  /// Whether the power-up may start now (the owner checks before starting it).
  virtual bool TryStart() { return true; }
  /// Stamps the start time with the game time and marks it active.
  virtual void OnPowerUpStart();
  /// Clears the start time to -1 and marks it inactive.
  virtual void OnPowerUpStop();

  // ---- Set in the editor ----
  /// [Units: seconds] [Limit: >= 0]
  int m_Duration = 5;
  std::string m_Icon;
  /// [Limit: >= 0]
  int m_Price = 100;

 protected:
  PowerUp() = default;

 private:
  float m_StartTime = 0;
  bool m_IsActive = false;
  Engine::Ref<Framework::Character::FrameworkCharacter> m_FrameworkCharacter;
};

/// The outcome of buying one use of a power-up.
enum class PowerUpPurchase {
  Started,         ///< started on its owner (and paid for unless free)
  NotEnoughCoins,  ///< the wallet holds less than the price: nothing happens (the HUD shakes the price)
  Unavailable,     ///< none, no owner, already running, or its start was refused: nothing is paid
};

/// What the HUD's power-up button does when pressed: unless `free`, a wallet below `price` refuses;
/// a power-up that is missing, unowned or running, or whose start is refused, costs nothing; otherwise
/// it starts on its owner (TryStartPowerUp) and, unless `free`, `price` coins leave the wallet.
PowerUpPurchase BuyPowerUp(PowerUp* powerUp, int price, bool free);

}  // namespace Framework::Powerups
