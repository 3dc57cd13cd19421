#pragma once
// Pushing another character over. The ability plays the push clip; at its moment of contact
// ("OnAnimatorPushStart") the closest pushable character in front, within m_CastDistance of the
// pusher (plus m_CastOffset), gets "OnCharacterPush" with m_Force x 100 x (up + the pusher's forward),
// and the push sound plays; at "OnAnimatorPushComplete" the ability stops, and it cannot start again
// for TransitionTime. One push per activation. The search sphere is the detection's m_CastDistance
// (radius) and m_CastOffset (a world-space offset from the pusher's position).
#include <memory>

#include "character/DetectObjectBase.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class AudioSource;
class Collider;
}  // namespace Engine
namespace Framework {
class AudioClipSet;
}

namespace Controller::Character {

class BaseCharacter;

class PushCharacter : public DetectObjectBase {
  ENGINE_TYPE(PushCharacter)
 public:
  /// Cool-down after a push ends. [Units: seconds]
  static constexpr float TransitionTime = 0.26f;
  /// Colliders examined per push.
  static constexpr int kMaxHits = 5;

  /// May this pusher push the player's character.
  bool CanPushPlayer = true;

  /// The closest character that may be pushed (smallest horizontal distance; the first found on a
  /// tie) among the first kMaxHits colliders in the search sphere.
  bool TryGetClosestEnemy(BaseCharacter*& character);
  bool CanPush(BaseCharacter*& character) { return TryGetClosestEnemy(character); }
  /// Not the player when CanPushPlayer is off, not one already down or getting up, not the pusher,
  /// and in front of it.
  bool CanPushCharacter(BaseCharacter* character);
  /// Within 60° of the pusher's forward (always, without m_CheckAngle).
  bool IsPositionInFront(const Engine::Vector3& targetPosition) const;
  /// Sends "OnCharacterPush" to a pushable character and plays the push sound.
  void Push(BaseCharacter* character);

  /// Not within TransitionTime of the last push's end; otherwise the detection rule.
  bool CanStartAbility() override;
  /// A push ends a fall or a jump.
  bool ShouldStopActiveAbility(Ability* activeAbility) override;
  /// No falling or crouching while pushing.
  bool ShouldBlockAbilityStart(Ability* startingAbility) override;
  void OnAbilityStarted() override;
  void OnAbilityStopped() override;
  void OnDestroy() override;

  /// When the last push ended. [Units: seconds of game time]
  float LastTimeUse() const { return m_LastTimeUse; }

  // ---- Set in the editor ----
  bool m_CheckAngle = true;
  float m_Force = 40;
  Engine::Ref<Engine::AudioSource> m_AudioSource;
  std::shared_ptr<Framework::AudioClipSet> m_PushClipSet;

 private:
  void OnPushStart();
  void OnPushComplete();
  void Unsubscribe();

  Engine::Collider* m_CharacterHits[kMaxHits] = {};
  float m_LastTimeUse = 0;
};

}  // namespace Controller::Character
