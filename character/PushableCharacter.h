#pragma once
// Being knocked over and getting up. "OnCharacterPush" (from a pusher, an enemy's hit or an elevator
// hazard) starts the character's Ragdoll with the push's force; after m_RagdollStopDelay the character
// may get up, and this ability, started automatically once the fallen body's spine is near the ground,
// is the getting up: it stops the ragdoll, stands the character where the body lay, plays the get-up
// clip of the side it lies on (blending from the lying pose) and ends with the clip's
// "OnCharacterAnimatorPushRevealComplete". Put it before Ragdoll in the ability array so its start
// displaces the running ragdoll.
#include <vector>

#include "character/Ability.h"
#include "character/Ragdoll.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "toolkit/ScheduledEvent.h"

namespace Controller::Character {

class BaseCharacter;

class PushableCharacter : public Ability {
  ENGINE_TYPE(PushableCharacter)
 public:
  /// Who pushed last.
  BaseCharacter* PushFrom() const { return m_PushFrom.Get(); }
  void SetPushFrom(BaseCharacter* character);
  /// The force of the last push.
  const Engine::Vector3& Force() const { return m_Force; }
  /// The knock-down wait is over and the character may get up.
  bool WaitRevive() const { return m_WaitRevive; }

  /// Handler of "OnCharacterPush" on the own object: stores who and how hard, then Push().
  void OnCharacterPush(BaseCharacter* from, Engine::Vector3 force);
  /// Knocks the character down: starts the Ragdoll with the stored force at the character's position
  /// (nothing without one or while it runs), hides m_HideWhenPushed, publishes
  /// "OnCharacterStartStopPushed" (true) and schedules the end of the wait.
  void Push();
  /// Once `delay` seconds are over (and the character lives), getting up is allowed. Nothing while an
  /// end is already scheduled. [Units: seconds]
  void ReviveWithDelay(float delay);
  /// Stands the character where the body lies: the root to the spine, facing along the body, the skin
  /// back under it at rest, the ragdoll stopped, m_HideWhenPushed shown again.
  void Revive();
  /// A ray from the spine bone straight down over 0.75 meets m_GroundMask.
  bool IsSkinGrounded() const;
  /// Neither the ragdoll nor the getting up runs.
  bool CanBePushed() const;
  /// "AbilityIntData" 2 when the body lies on its back (the hips' forward more than 30° up), else 1.
  void SetAbilityIntData();

  /// Not running, the wait over, alive, and the spine near the ground.
  bool CanStartAbility() override;
  /// No crouching while getting up.
  bool ShouldBlockAbilityStart(Ability* startingAbility) override;
  void OnAbilityStarted() override;
  void OnAbilityStopped() override;
  /// Blends the bones from where the body lay into the get-up clip.
  void LateUpdate() override;
  void Awake() override;
  void OnDestroy() override;

  // ---- Set in the editor ----
  /// Time on the ground before getting up is allowed. [Units: seconds]
  float m_RagdollStopDelay = 1.25f;
  /// Deactivated while knocked down (a held item); optional.
  Engine::Ref<Engine::SceneObject> m_HideWhenPushed;
  /// What counts as ground under the fallen body.
  int m_GroundMask = 1;

 private:
  Ragdoll* GetRagdoll() const;
  Engine::Transform* Bone(int humanBone) const;
  void OnRevealComplete();
  void OnDeathWhileGettingUp(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer);
  bool IsAlive() const;

  Engine::Ref<BaseCharacter> m_PushFrom;
  Toolkit::ScheduledEventPtr m_ScheduledEnd;
  Engine::Vector3 m_Force{0, 0, 0};
  bool m_WaitRevive = false;
  // Getting up blends from the lying pose for kBlendTime.
  std::vector<Ragdoll::Bone> m_BlendFrom;
  float m_BlendTime = 0;
  bool m_LiesOnBack = false;
};

}  // namespace Controller::Character
