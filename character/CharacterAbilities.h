#pragma once
// A character's ability set: the ordered m_Abilities array (priority order, authored on the template)
// and the list of active ones in start order. TryStartAbility / TryStopAbility arbitrate:
//  - an active ability may block a start (ShouldBlockAbilityStart);
//  - between two exclusive (non-concurrent) abilities the lower index wins: a newcomer fails against a
//    running higher-priority one and displaces (force-stops) equal- or lower-priority ones;
//  - concurrent abilities never displace nor get displaced by that rule;
//  - the newcomer may stop active ones it names (ShouldStopActiveAbility);
// and drive the animator's "AbilityIndex" / "AbilityIntData" through the AnimatorMonitor. Every
// successful start and stop publishes "OnCharacterAbilityActive" (Ability*, bool) on the character.
#include <memory>
#include <typeindex>
#include <vector>

#include "character/Ability.h"
#include "engine/core/Component.h"

namespace Controller::Character {

class AnimatorMonitor;
class CharacterLocomotion;

class CharacterAbilities : public Engine::Component {
  ENGINE_TYPE(CharacterAbilities)
 public:
  CharacterAbilities();
  ~CharacterAbilities() override;

  /// Active abilities in start order.
  const std::vector<Ability*>& ActiveAbilities() const { return m_ActiveAbilities; }
  /// Every ability in priority order (entries may be null where the template had null).
  const std::vector<std::unique_ptr<Ability>>& Abilities() const { return m_Abilities; }

  bool TryStartAbility(Ability* ability, bool force = false);
  bool TryStopAbility(Ability* ability, bool force = false);

  /// The first ability whose concrete type is `type`, or null.
  Ability* GetAbility(std::type_index type) const;
  /// The first ability that is a T (subclasses included), or null.
  template <typename T> T* GetAbility() const {
    for (const auto& ability : m_Abilities)
      if (T* t = dynamic_cast<T*>(ability.get())) return t;
    return nullptr;
  }
  template <typename T> bool TryGetAbility(T*& ability) const { return (ability = GetAbility<T>()) != nullptr; }
  template <typename T> bool IsAbilityActive() const {
    T* ability = GetAbility<T>();
    return ability && ability->IsActive();
  }
  template <typename T> bool TryStartAbility(bool force = false) { return TryStartAbility(GetAbility<T>(), force); }
  template <typename T> bool TryStopAbility() { return TryStopAbility(GetAbility<T>(), false); }

  /// The animator's "AbilityIntData" (0 without an animator).
  int GetAbilityIntData() const;

  /// Subscribed to "OnCharacterAbilityActive": tells every active ability, in list order.
  void OnAbilityActive(Ability* ability, bool active);
  /// Every physics step, before the motor runs: automatic stops and starts, then each ability's
  /// active or inactive update, in array order.
  void UpdateAbilities();
  /// After all per-frame updates: the active abilities' LateUpdate.
  void LateUpdateAbilities();
  /// Inside the motor's position / rotation update: the active abilities', in list order.
  void UpdatePosition();
  void UpdateRotation();
  /// The animator moved the character (relayed by the motor): the active abilities' animator-move hook.
  void AnimatorMove();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(Engine::Collider* other) override;
  void OnTriggerExit(Engine::Collider* other) override;

  /// Set in the editor: the abilities in priority order.
  std::vector<std::unique_ptr<Ability>> m_Abilities;

 private:
  template <typename F> void ForEachActive(F&& f);

  std::vector<Ability*> m_ActiveAbilities;
  AnimatorMonitor* m_AnimatorMonitor = nullptr;
  CharacterLocomotion* m_CharacterLocomotion = nullptr;
};

}  // namespace Controller::Character
