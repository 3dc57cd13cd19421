#include "character/CharacterAbilities.h"

#include <algorithm>
#include <array>

#include "character/AnimatorMonitor.h"
#include "character/CharacterLocomotion.h"
#include "engine/core/Log.h"
#include "toolkit/EventHandler.h"

namespace Controller::Character {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

CharacterAbilities::CharacterAbilities() = default;
CharacterAbilities::~CharacterAbilities() = default;

// Runs f on the abilities active when the walk began, in start order, skipping any that stopped on
// the way (an ability may stop itself or others from its hook). The snapshot lives on the stack.
template <typename F>
void CharacterAbilities::ForEachActive(F&& f) {
  constexpr size_t kStack = 16;
  // The count is fixed here, so an ability started by a hook during the walk waits for the next
  // pass. Walking the member list itself would break, since starts and stops add and erase
  // entries.
  const size_t count = m_ActiveAbilities.size();
  if (count == 0) return;
  std::array<Ability*, kStack> local;
  std::vector<Ability*> heap;
  Ability** snapshot = local.data();
  // Up to 16 active abilities need no allocation; from 17 on the list is copied to the heap.
  if (count > kStack) {
    heap = m_ActiveAbilities;
    snapshot = heap.data();
  } else {
    std::copy(m_ActiveAbilities.begin(), m_ActiveAbilities.end(), local.begin());
  }
  for (size_t i = 0; i < count; ++i)
    if (snapshot[i]->IsActive()) f(snapshot[i]);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------

void CharacterAbilities::Awake() {
  m_CharacterLocomotion = GetComponent<CharacterLocomotion>();
  if (!m_CharacterLocomotion)
    Engine::Log::Error("CharacterAbilities on '{}': no CharacterLocomotion on the object; abilities have no motor", name());
  m_AnimatorMonitor = m_CharacterLocomotion ? m_CharacterLocomotion->GetComponent<AnimatorMonitor>() : nullptr;
  // The index is the slot number, so an empty slot leaves a gap but does not shift the priorities
  // after it. All abilities are initialised before the first Awake below, so an ability's Awake
  // can use another one's references.
  for (size_t i = 0; i < m_Abilities.size(); ++i)
    if (Ability* ability = m_Abilities[i].get()) ability->Initialize(m_CharacterLocomotion, static_cast<int>(i));
  for (const auto& ability : m_Abilities)
    if (ability) ability->Awake();
  EventHandler::Subscribe(gameObject(), CharacterEvents::OnCharacterAbilityActive, this,
                          &CharacterAbilities::OnAbilityActive);
}

void CharacterAbilities::Start() {
  for (const auto& ability : m_Abilities)
    if (ability) ability->Start();
}

void CharacterAbilities::Update() {
  ForEachActive([](Ability* ability) { ability->Update(); });
}

void CharacterAbilities::OnDestroy() {
  // The abilities go first, while the subscription still stands, so a stop made from an OnDestroy
  // hook still reaches the other active abilities.
  for (const auto& ability : m_Abilities)
    if (ability) ability->OnDestroy();
  EventHandler::Unsubscribe(gameObject(), CharacterEvents::OnCharacterAbilityActive, this,
                            &CharacterAbilities::OnAbilityActive);
}

void CharacterAbilities::OnTriggerEnter(Engine::Collider* other) {
  for (const auto& ability : m_Abilities)
    if (ability) ability->OnTriggerEnter(other);
}

void CharacterAbilities::OnTriggerExit(Engine::Collider* other) {
  for (const auto& ability : m_Abilities)
    if (ability) ability->OnTriggerExit(other);
}

// ---------------------------------------------------------------------------------------------
// Arbitration
// ---------------------------------------------------------------------------------------------

bool CharacterAbilities::TryStartAbility(Ability* ability, bool force) {
  if (!ability) return false;
  // Force skips only this question; blocking and priority below still apply to a forced start.
  if (!force && !ability->CanStartAbility()) return false;

  // Walk from the last started to the first. Stopping one removes it from the list; the ones after it
  // have been visited already, so the walk goes on below it.
  for (int i = static_cast<int>(m_ActiveAbilities.size()) - 1; i >= 0; --i) {
    // With three active, stopping the one at 2 may leave a single entry. Position 1 is then
    // skipped and the walk resumes at 0.
    if (i >= static_cast<int>(m_ActiveAbilities.size())) continue;  // a stop's hook stopped others too
    Ability* active = m_ActiveAbilities[static_cast<size_t>(i)];
    if (active->ShouldBlockAbilityStart(ability)) return false;
    // Priority matters only between two exclusive abilities. With index 2 running, a start of
    // index 5 is refused; with 5 running, a start of 2 stops it. An exclusive ability that is
    // restarted meets itself here with an equal index, so it is stopped before it starts again.
    if (!ability->IsConcurrent() && !active->IsConcurrent()) {
      if (active->Index() < ability->Index()) return false;  // a higher-priority exclusive ability runs
      TryStopAbility(active, true);
    }
  }
  // A separate walk, reached only when no active ability has refused the start. It can also stop
  // concurrent abilities, which the priority rule leaves alone.
  for (int i = static_cast<int>(m_ActiveAbilities.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(m_ActiveAbilities.size())) continue;
    Ability* active = m_ActiveAbilities[static_cast<size_t>(i)];
    if (ability->ShouldStopActiveAbility(active)) TryStopAbility(active, true);
  }

  // Written after the stops above, because each stop of an ability with an index parameter resets
  // the animator's index to -1.
  if (ability->m_AbilityIndexParameter != -1 && m_AnimatorMonitor)
    m_AnimatorMonitor->SetAbilityIndexParameter(ability->m_AbilityIndexParameter);
  // A concurrent ability that accepts multiple starts may still be listed; a second entry would
  // make each pass call it twice.
  if (std::find(m_ActiveAbilities.begin(), m_ActiveAbilities.end(), ability) == m_ActiveAbilities.end())
    m_ActiveAbilities.push_back(ability);
  // Flag and list are set before the hook and the event, so the ability counts as active in both
  // and is told of its own start unless its hook stops it.
  ability->m_IsActive = true;
  ability->OnAbilityStarted();
  EventHandler::Execute<Ability*, bool>(gameObject(), CharacterEvents::OnCharacterAbilityActive, ability, true);
  return true;
}

bool CharacterAbilities::TryStopAbility(Ability* ability, bool force) {
  if (!ability || !ability->IsActive()) return false;
  if (!force && !ability->CanStopAbility()) return false;

  const bool hasIndexParameter = ability->m_AbilityIndexParameter != -1;
  if (hasIndexParameter && m_AnimatorMonitor) {
    // Besides clearing the state, this makes the stored index differ from the one restored below.
    // If the remaining ability also uses 5, its 5 would otherwise be dropped as a repeat and the
    // trigger would not be set.
    m_AnimatorMonitor->SetAbilityIndexParameter(-1);
    m_AnimatorMonitor->SetAbilityIntDataParameter(-1);
  }
  // Cleared before the hook, so a stop of the same ability from inside OnAbilityStopped returns
  // false at the first check instead of recursing.
  ability->m_IsActive = false;
  ability->OnAbilityStopped();
  // Removed before the event, so the ability is not told of its own stop.
  std::erase(m_ActiveAbilities, ability);
  EventHandler::Execute<Ability*, bool>(gameObject(), CharacterEvents::OnCharacterAbilityActive, ability, false);

  // The writes follow start order and the last one stands: with 3 and then 5 still active, the
  // animator ends at 5.
  if (hasIndexParameter && m_AnimatorMonitor) {
    // The last active ability with an index parameter sets the animator back to its state.
    for (Ability* active : m_ActiveAbilities)
      if (active->m_AbilityIndexParameter != -1) m_AnimatorMonitor->SetAbilityIndexParameter(active->m_AbilityIndexParameter);
  }
  return true;
}

Ability* CharacterAbilities::GetAbility(std::type_index type) const {
  for (const auto& ability : m_Abilities) {
    if (!ability) continue;
    const Ability& held = *ability;
    if (std::type_index(typeid(held)) == type) return ability.get();
  }
  return nullptr;
}

int CharacterAbilities::GetAbilityIntData() const {
  return m_AnimatorMonitor ? m_AnimatorMonitor->GetAbilityIntDataParameter() : 0;
}

// ---------------------------------------------------------------------------------------------
// Passes
// ---------------------------------------------------------------------------------------------

void CharacterAbilities::OnAbilityActive(Ability* ability, bool active) {
  ForEachActive([&](Ability* listener) { listener->OnAbilityActive(ability, active); });
}

void CharacterAbilities::UpdateAbilities() {
  for (size_t i = 0; i < m_Abilities.size(); ++i) {
    Ability* ability = m_Abilities[i].get();
    if (!ability) continue;
    if (ability->IsActive()) {
      // Not forced, so CanStopAbility decides. With Automatic for both start and stop, and nothing
      // refusing, an ability starts in one step and stops in the next; the else keeps it from
      // restarting in the step that stopped it.
      if (ability->StopType() == Ability::AbilityStopType::Automatic) TryStopAbility(ability, false);
    } else if (ability->StartType() == Ability::AbilityStartType::Automatic) {
      TryStartAbility(ability, false);
    }
    // The flag is read again because the lines above may have changed it: an ability started in
    // this step gets UpdateAbility at once, and one just stopped gets UpdateInactiveAbility.
    if (ability->IsActive()) ability->UpdateAbility();
    else ability->UpdateInactiveAbility();
  }
}

void CharacterAbilities::LateUpdateAbilities() {
  ForEachActive([](Ability* ability) { ability->LateUpdate(); });
}

void CharacterAbilities::UpdatePosition() {
  ForEachActive([](Ability* ability) { ability->UpdatePosition(); });
}

void CharacterAbilities::UpdateRotation() {
  ForEachActive([](Ability* ability) { ability->UpdateRotation(); });
}

void CharacterAbilities::AnimatorMove() {
  ForEachActive([](Ability* ability) { ability->OnAnimatorMove(); });
}

}  // namespace Controller::Character
