#pragma once
// The game-level companion on every character: its nickname, the skin choice at spawn, the power-ups,
// and the despawn when the match ends.
//
// Nickname: drawn from the nickname database by the device's language when the character is created
// (NicknameDatabase::GetRandomNickname); the player's character takes the menu's nickname field
// (FrameworkData::Nickname) with the device's language instead. Fixed for the character's life.
//
// Power-ups: m_PowerUps are the kinds this character owns (authored on the template), initialised
// with this owner at spawn. TryStartPowerUp runs one (a running one restarts: its start time is
// renewed) and publishes "OnPowerUpStartStop"(powerUp, true) on the character; TryStopPowerUp ends
// one early and publishes (powerUp, false). Every frame the ones whose duration has passed end
// quietly (no event: a HUD timer counts the duration it was given at the start).
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "character/PowerUp.h"
#include "engine/core/Component.h"
#include "framework/GameMatch.h"
#include "social/FakeNickname.h"

namespace Controller::Character {
class BaseCharacter;
}

namespace Framework::Character {

class FrameworkCharacter : public Engine::Component {
  ENGINE_TYPE(FrameworkCharacter)
 public:
  Controller::Character::BaseCharacter* BaseCharacter() const { return m_Character.Get(); }
  /// The nickname given on creation (plain text, with the language its chat phrases are drawn in).
  const ::Framework::FakeNickname& FakeNickname() const { return m_FakeNickname; }

  /// Puts on the spawn skin (the stored selection for the local player, a random catalogue skin for
  /// everyone else, through the skin handler) and initialises the power-ups (in array order).
  virtual void OnSpawned();
  /// Name of the skin put on at spawn ("" before, or when the character wears its template's body).
  const std::string& SkinName() const { return m_SkinName; }
  /// Despawns the character through its network identity.
  virtual void OnMatchEnded(Framework::GameMatch::GameMatchResult result);

  // ---- Power-ups ----
  /// The power-ups this character owns, in authored order.
  const std::vector<std::unique_ptr<Framework::Powerups::PowerUp>>& PowerUps() const { return m_PowerUps; }
  /// The running power-ups, in start order.
  const std::vector<Framework::Powerups::PowerUp*>& ActivePowerUps() const { return m_ActivePowerUps; }
  /// The first owned power-up of exactly this class, or null (callers check).
  Framework::Powerups::PowerUp* GetPowerUp(std::type_index type) const;
  /// The first owned power-up that is a T (or derived), or null.
  template <typename T> T* GetPowerUp() const {
    for (const auto& p : m_PowerUps)
      if (auto* t = dynamic_cast<T*>(p.get())) return t;
    return nullptr;
  }
  /// Starts (or restarts) `powerUp`: false for null or when its TryStart refuses.
  bool TryStartPowerUp(Framework::Powerups::PowerUp* powerUp);
  template <typename T> bool TryStartPowerUp() { return TryStartPowerUp(GetPowerUp<T>()); }
  /// Stops a running `powerUp`: false (and no event) for null or one that is not running.
  bool TryStopPowerUp(Framework::Powerups::PowerUp* powerUp);
  template <typename T> bool TryStopPowerUp() { return TryStopPowerUp(GetPowerUp<T>()); }
  /// Whether a running power-up is of exactly this class.
  bool IsPowerUpActive(std::type_index type) const;
  /// Whether a running power-up is a T (or derived).
  template <typename T> bool IsPowerUpActive() const {
    for (Framework::Powerups::PowerUp* p : m_ActivePowerUps)
      if (dynamic_cast<T*>(p)) return true;
    return false;
  }

  void Awake() override;
  void Start() override;
  /// The expiry pass over the running power-ups.
  void Update() override;
  void OnDestroy() override;

  // ---- Set in the editor ----
  std::vector<std::unique_ptr<Framework::Powerups::PowerUp>> m_PowerUps;

 private:
  Engine::Ref<Controller::Character::BaseCharacter> m_Character;
  void WearSpawnSkin();

  ::Framework::FakeNickname m_FakeNickname;
  std::string m_SkinName;
  // Entries point into m_PowerUps (or at power-ups the caller keeps alive).
  std::vector<Framework::Powerups::PowerUp*> m_ActivePowerUps;
};

}  // namespace Framework::Character
