#pragma once
// Runs after the nearest character of the match within m_MaxSearchRadius: the player, another bot or
// anyone else alive. With nobody near it gives up at once, and it gives up as soon as the followed
// character can no longer be followed (dead, gone); giving up hands the bot to a random behaviour.
#include "ai/BaseAI.h"

namespace Controller::Character {
class BaseCharacter;
}

namespace Framework::AI {

class FollowCharacterAI : public BaseAI {
  ENGINE_TYPE(FollowCharacterAI)
 public:
  /// How far the followed character moves before the path is asked for again. [Units: m]
  static constexpr float kRepathDistance = 0.5f;

  Controller::Character::BaseCharacter* FollowCharacter() const { return m_FollowCharacter.Get(); }

  /// The base start, then the nearest character that may be followed; none: a random behaviour.
  void OnStart() override;
  /// The stuck check, then after the followed character at a run (or give up).
  void UpdateAI() override;
  /// The base gate and a followed character.
  bool CanUpdateAI() const override;
  /// Where the bot runs to: the followed character's position.
  virtual Engine::Vector3 GetTargetPosition() const;
  /// Not the bot itself, and alive.
  virtual bool CanFollowCharacter(const Controller::Character::BaseCharacter* character) const;
  /// As CanFollowCharacter.
  virtual bool CanStartFollowCharacter(const Controller::Character::BaseCharacter* character) const;

  // ---- Set in the editor ----
  /// How far a character may be to be followed. [Units: m]
  float m_MaxSearchRadius = 10;

 protected:
  Engine::Ref<Controller::Character::BaseCharacter> m_FollowCharacter;

 private:
  bool m_HasRequest = false;
  bool m_GivingUp = false;
  Engine::Vector3 m_Requested{0, 0, 0};
};

}  // namespace Framework::AI
