#pragma once
// Base of everything a character does beyond plain walking (falling, jumping, crouching, sprinting,
// pushing, hanging, interacting, walking a navigation path). Abilities are plain objects held in the
// ordered m_Abilities array of the character's CharacterAbilities (authored on the template by
// "$type"); the array order is the priority order: lower index, higher priority. They start and stop
// through CharacterAbilities::TryStartAbility / TryStopAbility, which apply the priority, blocking and
// concurrency rules, and while active they may rewrite the motor's movement and rotation.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {
class Collider;
class SceneObject;
class Transform;
}  // namespace Engine
namespace Framework {
class INetworkInputBridge;
class INetworkPhysicsObject;
}  // namespace Framework

namespace Controller::Character {

class AnimatorMonitor;
class BaseCharacter;
class CharacterAbilities;
class CharacterLocomotion;

class Ability : public Engine::Object {
  ENGINE_TYPE(Ability)
 public:
  /// How an ability starts: only by explicit calls; tried every physics step while inactive; when one
  /// of m_InputNames is pressed this frame; while one of them is held.
  enum class AbilityStartType { Manual = 0, Automatic = 1, ButtonDown = 2, ButtonDownContinuous = 3 };
  /// How it stops: explicitly; tried every physics step while active; on press; on release.
  enum class AbilityStopType { Manual = 0, Automatic = 1, ButtonDown = 2, ButtonUp = 3 };

  // ---- Properties ----
  /// Position in the owner's array (lower = higher priority); -1 before Initialize.
  int Index() const { return m_Index; }
  bool IsActive() const { return m_IsActive; }
  AbilityStartType StartType() const { return m_StartType; }
  AbilityStopType StopType() const { return m_StopType; }
  int AbilityIndexParameter() const { return m_AbilityIndexParameter; }
  bool AllowPositionalInput() const { return GetAllowPositionalInput(); }
  bool AllowRotationalInput() const { return GetAllowRotationalInput(); }
  CharacterLocomotion* Locomotion() const { return m_CharacterLocomotion; }

  // ---- Overridable behaviour, base behaviour in the comments ----
  /// May an active ability be started again? [false]
  virtual bool CanReceiveMultipleStarts() const { return false; }
  /// Concurrent abilities run beside exclusive ones without displacing them. [false]
  virtual bool IsConcurrent() const { return false; }
  /// Stores the motor, the owner, the character's components and object, and the index.
  virtual void Initialize(CharacterLocomotion* locomotion, int index);
  /// [inactive: true; active: CanReceiveMultipleStarts]
  virtual bool CanStartAbility();
  /// [true]
  virtual bool CanStopAbility() { return true; }
  /// True when a name of m_InputNames is pressed (ButtonDown) or held (ButtonDownContinuous).
  virtual bool CanInputStartAbility(Framework::INetworkInputBridge* input);
  /// True when a name of m_InputNames is pressed (ButtonDown) or released (ButtonUp).
  virtual bool CanInputStopAbility(Framework::INetworkInputBridge* input);
  /// Told of every start and stop on the character while this ability is active. [nothing]
  virtual void OnAbilityActive(Ability* ability, bool isActive) {}
  /// Asked of each active ability when another starts; true refuses the start. [false]
  virtual bool ShouldBlockAbilityStart(Ability* startingAbility) { return false; }
  /// Asked of the starting ability for each active one; true stops that one (forced). [false]
  virtual bool ShouldStopActiveAbility(Ability* activeAbility) { return false; }
  /// While active, when the animator moves the character. [nothing]
  virtual void OnAnimatorMove() {}
  /// Every physics step while active / while inactive. [nothing]
  virtual void UpdateAbility() {}
  virtual void UpdateInactiveAbility() {}
  /// Inside the motor's position / rotation update while active. [nothing]
  virtual void UpdatePosition() {}
  virtual void UpdateRotation() {}
  /// After all per-frame updates while active. [nothing]
  virtual void LateUpdate() {}
  /// Every frame while active. [nothing]
  virtual void Update() {}
  virtual void OnAbilityStarted() {}
  virtual void OnAbilityStopped() {}
  /// Once, after every ability of the character is initialised. [nothing]
  virtual void Awake() {}
  /// Before the character's first frame. [nothing]
  virtual void Start() {}
  virtual void OnDestroy() {}
  /// Trigger enter/exit on the character's colliders, for every ability, active or not. [nothing]
  virtual void OnTriggerEnter(Engine::Collider* other) {}
  virtual void OnTriggerExit(Engine::Collider* other) {}
  virtual bool GetAllowPositionalInput() const { return m_AllowPositionalInput; }
  virtual bool GetAllowRotationalInput() const { return m_AllowRotationalInput; }

  // ---- Starting and stopping ----
  /// fromController: set active and call OnAbilityStarted directly (no arbitration, list, animator or
  /// event); otherwise the owner's TryStartAbility(this, false).
  bool StartAbility(bool fromController);
  bool StartAbility() { return StartAbility(false); }
  /// fromController: clear active and call OnAbilityStopped directly; otherwise TryStopAbility(this, force).
  bool StopAbility(bool fromController, bool force);
  bool StopAbility() { return StopAbility(false, false); }
  /// Writes the animator's "AbilityIntData" when there is an animator monitor.
  void SetAbilityIntDataParameter(int value);

  // ---- Set in the editor ----
  /// Written to the animator's "AbilityIndex" while this ability runs; -1 = none.
  int m_AbilityIndexParameter = -1;
  AbilityStartType m_StartType = AbilityStartType::Manual;
  AbilityStopType m_StopType = AbilityStopType::Manual;
  /// Input button names for the button start and stop types ("Jump", "Crouch", "Sprint", ...).
  std::vector<std::string> m_InputNames;
  /// While active, may the movement input move the character / the yaw input turn it.
  bool m_AllowPositionalInput = true;
  bool m_AllowRotationalInput = true;

 protected:
  // Set by Initialize; all live on the character's scene object, as long as the ability.
  Engine::Transform* m_Transform = nullptr;
  Engine::SceneObject* m_SceneObject = nullptr;
  CharacterLocomotion* m_CharacterLocomotion = nullptr;
  CharacterAbilities* m_CharacterAbilities = nullptr;
  BaseCharacter* m_Character = nullptr;
  Framework::INetworkPhysicsObject* m_NetworkPhysicsObject = nullptr;
  AnimatorMonitor* m_AnimatorMonitor = nullptr;

 private:
  friend class CharacterAbilities;
  int m_Index = -1;
  bool m_IsActive = false;
};

}  // namespace Controller::Character
