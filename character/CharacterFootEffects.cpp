#include "character/CharacterFootEffects.h"

#include "character/Ability.h"
#include "character/BaseCharacter.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterSkin.h"
#include "character/Health.h"
#include "character/MovementAbilities.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/AudioClipSet.h"
#include "framework/AudioManager.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"

namespace Controller::Character {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

namespace {
// Every bone from the hips down to the feet: what a foot's height in the character's space depends on.
const std::vector<Engine::HumanBodyBones> kLegChain = {
    Engine::HumanBodyBones::Hips,         Engine::HumanBodyBones::LeftUpperLeg,  Engine::HumanBodyBones::LeftLowerLeg,
    Engine::HumanBodyBones::LeftFoot,     Engine::HumanBodyBones::RightUpperLeg, Engine::HumanBodyBones::RightLowerLeg,
    Engine::HumanBodyBones::RightFoot};
}  // namespace

void CharacterFootEffects::Awake() {
  m_CharacterLocomotion = GetComponent<CharacterLocomotion>();
  m_CharacterAbilities = GetComponent<CharacterAbilities>();
  m_Character = GetComponent<BaseCharacter>();
  EventHandler::Subscribe(gameObject(), CharacterEvents::OnCharacterSkinChanged, this,
                          &CharacterFootEffects::OnCharacterSkinChanged);
  EventHandler::Subscribe(gameObject(), CharacterEvents::OnCharacterAbilityActive, this,
                          &CharacterFootEffects::OnCharacterAbilityActive);
}

void CharacterFootEffects::OnDestroy() {
  EventHandler::Unsubscribe(gameObject(), CharacterEvents::OnCharacterSkinChanged, this,
                            &CharacterFootEffects::OnCharacterSkinChanged);
  EventHandler::Unsubscribe(gameObject(), CharacterEvents::OnCharacterAbilityActive, this,
                            &CharacterFootEffects::OnCharacterAbilityActive);
}

float CharacterFootEffects::LocalHeight(const Engine::Transform* foot) const {
  return transform()->InverseTransformPoint(foot->position()).y;
}

void CharacterFootEffects::OnCharacterSkinChanged(CharacterSkin*) {
  m_Feet.assign(2, Foot{});
  Engine::Animator* animator = GetComponentInChildren<Engine::Animator>();
  if (animator && animator->isHuman()) {
    m_Feet[0].transform = animator->GetBoneTransform(Engine::HumanBodyBones::LeftFoot);
    m_Feet[1].transform = animator->GetBoneTransform(Engine::HumanBodyBones::RightFoot);
  }
  if (!m_Feet[0].transform || !m_Feet[1].transform) {
    m_Feet.clear();
    SetEnabled(false);
    return;
  }
  animator->SetBonesPosedWhileCulled(m_PoseFeetWhileUnseen ? kLegChain : std::vector<Engine::HumanBodyBones>{});
  m_VerticalOffset.resize(2);
  m_LastVerticalOffset.resize(2);
  m_UpCount.resize(2);
  m_DownCount.resize(2);
  for (size_t i = 0; i < 2; ++i) {
    const float height = LocalHeight(m_Feet[i].transform.Get());
    m_VerticalOffset[i] = height;
    m_LastVerticalOffset[i] = height;
    m_UpCount[i] = 0;
  }
  SetEnabled(true);
}

void CharacterFootEffects::FixedUpdate() {
  CharacterLocomotion* motor = m_CharacterLocomotion.Get();
  if (!motor || !motor->IsGrounded() || m_Feet.empty()) return;
  const Engine::Vector2 input = motor->InputVector();
  if (input.x * input.x + input.y * input.y < 0.001f) return;
  BaseCharacter* character = m_Character.Get();
  const Health* health = character ? character->Health() : GetComponent<Health>();
  if (health && health->CurrentHealth() < 1) return;
  for (size_t i = 0; i < m_Feet.size(); ++i) {
    Engine::Transform* foot = m_Feet[i].transform.Get();
    if (!foot) continue;  // the skin went without a skin change (the next one finds new feet)
    const float height = LocalHeight(foot);
    if (height < m_LastVerticalOffset[i]) {
      if (m_DownCount[i] > m_MoveDirectionFrameCount && !(m_LastFootDown == foot)) {
        FootStep(m_StepClipSet.get());
        m_LastFootDown = foot;
        for (size_t j = 0; j < m_UpCount.size() && j < m_DownCount.size(); ++j) m_DownCount[j] = 0;
      } else {
        ++m_DownCount[i];
      }
    }
    m_LastVerticalOffset[i] = height;
  }
}

float CharacterFootEffects::SpreadDistance() const {
  float distance = m_WalkSpreadDistance;
  if (const CharacterAbilities* abilities = m_CharacterAbilities.Get()) {
    if (abilities->IsAbilityActive<Sprint>()) distance = m_RunSpreadDistance;
    if (abilities->IsAbilityActive<HeightChange>()) distance = m_CrouchSpreadDistance;
  }
  return distance;
}

void CharacterFootEffects::FootStep(const Framework::AudioClipSet* clipSet) {
  Engine::AudioSource* source = m_AudioSource.Get();
  if (!source || !clipSet) return;
  source->m_MaxDistance = SpreadDistance();
  if (Framework::AudioManager* audio = Framework::AudioManager::Instance()) audio->PlayAudioClipSet(source, clipSet);
}

void CharacterFootEffects::OnCharacterLand() { FootStep(m_LandClipSet.get()); }

void CharacterFootEffects::OnCharacterAbilityActive(Ability* ability, bool active) {
  if (!active && dynamic_cast<Fall*>(ability)) FootStep(m_LandClipSet.get());
}

}  // namespace Controller::Character
