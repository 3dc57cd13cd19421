#include "character/PushableCharacter.h"

#include <cmath>

#include "character/BaseCharacter.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterLocomotionHandler.h"
#include "character/Health.h"
#include "character/MovementAbilities.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Scheduler.h"

namespace Controller::Character {

using Engine::HumanBodyBones;
using Engine::Quaternion;
using Engine::Vector3;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

namespace {
constexpr float kGroundRay = 0.75f;     // how near the spine must be to the ground to get up [m]
constexpr float kBlendSeconds = 0.3f;   // from the lying pose into the get-up clip
constexpr float kOnBackCosine = 0.866f; // the hips' forward within 30° of straight up
}  // namespace

void PushableCharacter::Awake() {
  m_WaitRevive = false;
  if (m_SceneObject)
    EventHandler::Subscribe(m_SceneObject, CharacterEvents::OnCharacterPush, this, &PushableCharacter::OnCharacterPush);
}

void PushableCharacter::OnDestroy() {
  if (m_ScheduledEnd && Toolkit::Scheduler::IsPending(m_ScheduledEnd)) Toolkit::Scheduler::Cancel(m_ScheduledEnd);
  m_ScheduledEnd = nullptr;
  if (!m_SceneObject) return;
  EventHandler::Unsubscribe(m_SceneObject, CharacterEvents::OnCharacterPush, this, &PushableCharacter::OnCharacterPush);
  EventHandler::Unsubscribe(m_SceneObject, Toolkit::AnimatorEvents::OnCharacterAnimatorPushRevealComplete, this,
                            &PushableCharacter::OnRevealComplete);
  EventHandler::Unsubscribe(m_SceneObject, CharacterEvents::OnCharacterDeath, this,
                            &PushableCharacter::OnDeathWhileGettingUp);
}

void PushableCharacter::SetPushFrom(BaseCharacter* character) { m_PushFrom = character; }

Ragdoll* PushableCharacter::GetRagdoll() const {
  return m_CharacterAbilities ? m_CharacterAbilities->GetAbility<Ragdoll>() : nullptr;
}

Engine::Transform* PushableCharacter::Bone(int humanBone) const {
  Ragdoll* ragdoll = GetRagdoll();
  Engine::Animator* animator = ragdoll ? ragdoll->Animator() : nullptr;
  if (!animator && m_SceneObject) animator = m_SceneObject->GetComponent<Engine::Animator>();
  return animator ? animator->GetBoneTransform(static_cast<HumanBodyBones>(humanBone)) : nullptr;
}

bool PushableCharacter::IsAlive() const {
  const Health* health = m_SceneObject ? m_SceneObject->GetComponent<Health>() : nullptr;
  return !health || health->IsAlive();
}

void PushableCharacter::OnCharacterPush(BaseCharacter* from, Vector3 force) {
  m_PushFrom = from;
  m_Force = force;
  Push();
}

void PushableCharacter::Push() {
  Ragdoll* ragdoll = GetRagdoll();
  if (!ragdoll || ragdoll->IsActive()) return;
  ragdoll->SetParameters(m_Force, m_Transform ? m_Transform->position() : Vector3(0));
  if (m_CharacterAbilities) m_CharacterAbilities->TryStartAbility(ragdoll, false);
  if (Engine::SceneObject* hidden = m_HideWhenPushed.Get()) hidden->SetActive(false);
  if (m_SceneObject) EventHandler::Execute(m_SceneObject, Toolkit::Events::OnCharacterStartStopPushed, true);
  ReviveWithDelay(m_RagdollStopDelay);
}

void PushableCharacter::ReviveWithDelay(float delay) {
  if (m_ScheduledEnd && Toolkit::Scheduler::IsPending(m_ScheduledEnd)) return;
  m_ScheduledEnd = Toolkit::Scheduler::Schedule(delay, this, [this] {
    m_ScheduledEnd = nullptr;
    if (IsAlive()) m_WaitRevive = true;
  });
}

bool PushableCharacter::IsSkinGrounded() const {
  Engine::Transform* spine = Bone(static_cast<int>(HumanBodyBones::Spine));
  if (!spine) return false;
  Engine::RaycastHit hit;
  return Engine::Physics::Raycast(spine->position(), Engine::Vec3::down, hit, kGroundRay, m_GroundMask,
                                  Engine::QueryTriggerInteraction::Ignore);
}

bool PushableCharacter::CanBePushed() const {
  const Ragdoll* ragdoll = GetRagdoll();
  return !(ragdoll && ragdoll->IsActive()) && !IsActive();
}

bool PushableCharacter::CanStartAbility() {
  if (IsActive() || !m_WaitRevive || !IsAlive()) return false;
  return IsSkinGrounded();
}

bool PushableCharacter::ShouldBlockAbilityStart(Ability* startingAbility) {
  return dynamic_cast<HeightChange*>(startingAbility) != nullptr;
}

void PushableCharacter::OnAbilityStarted() {
  m_WaitRevive = false;
  Revive();
  SetAbilityIntData();
  if (!m_SceneObject) return;
  EventHandler::Subscribe(m_SceneObject, Toolkit::AnimatorEvents::OnCharacterAnimatorPushRevealComplete, this,
                          &PushableCharacter::OnRevealComplete);
  EventHandler::Subscribe(m_SceneObject, CharacterEvents::OnCharacterDeath, this,
                          &PushableCharacter::OnDeathWhileGettingUp);
}

void PushableCharacter::Revive() {
  Ragdoll* ragdoll = GetRagdoll();
  // The getting up displaced the ragdoll already when it started; called on its own it stops it here.
  if (ragdoll && ragdoll->IsActive() && m_CharacterAbilities) m_CharacterAbilities->TryStopAbility(ragdoll, false);
  m_BlendFrom = ragdoll ? ragdoll->LyingPose() : std::vector<Ragdoll::Bone>{};
  m_BlendTime = 0;

  // Where and how the body lies, from the pose it lay in.
  Engine::Transform* hipsBone = Bone(static_cast<int>(HumanBodyBones::Hips));
  Engine::Transform* spineBone = Bone(static_cast<int>(HumanBodyBones::Spine));
  Engine::Transform* headBone = Bone(static_cast<int>(HumanBodyBones::Head));
  auto lying = [this](Engine::Transform* bone, Vector3& position, Quaternion& rotation) {
    for (const Ragdoll::Bone& b : m_BlendFrom)
      if (bone && b.transform.Get() == bone) {
        position = b.position;
        rotation = b.rotation;
        return true;
      }
    if (!bone) return false;
    position = bone->position();
    rotation = bone->rotation();
    return true;
  };
  Vector3 hips(0), spine(0), head(0);
  Quaternion hipsRotation(1, 0, 0, 0), unused(1, 0, 0, 0);
  const bool haveHips = lying(hipsBone, hips, hipsRotation);
  const bool haveSpine = lying(spineBone, spine, unused);
  const bool haveHead = lying(headBone, head, unused);
  m_LiesOnBack = haveHips && glm::dot(hipsRotation * Engine::Vec3::forward, Engine::Vec3::up) > kOnBackCosine;

  if (haveSpine && m_CharacterLocomotion) {
    m_CharacterLocomotion->Teleport(spine);
    if (m_Transform) m_Transform->SetPosition(spine);
  }
  // Face along the body: the get-up clips start lying face down with the head ahead, or on the back
  // with the head behind, so the clip begins where the body is.
  if (haveHips && haveHead) {
    Vector3 along = head - hips;
    along.y = 0;
    if (glm::length(along) > 1e-3f) {
      if (m_LiesOnBack) along = -along;
      const float yaw = std::atan2(along.x, along.z) * Engine::Mathf::Rad2Deg;
      if (CharacterLocomotionHandler* handler = m_Character ? m_Character->CharacterLocomotionHandler() : nullptr)
        handler->Rotate(yaw);
      else if (m_CharacterLocomotion)
        m_CharacterLocomotion->Rotate(yaw);
    }
  }
  if (Engine::Transform* skin = ragdoll ? ragdoll->SkinTransform() : nullptr) {
    skin->SetLocalPosition(Vector3(0));
    skin->SetLocalRotation(Quaternion(1, 0, 0, 0));
  }
  if (Engine::SceneObject* hidden = m_HideWhenPushed.Get()) hidden->SetActive(true);
}

void PushableCharacter::SetAbilityIntData() {
  bool onBack = m_LiesOnBack;
  if (m_BlendFrom.empty())
    if (Engine::Transform* hips = Bone(static_cast<int>(HumanBodyBones::Hips)))
      onBack = glm::dot(hips->rotation() * Engine::Vec3::forward, Engine::Vec3::up) > kOnBackCosine;
  SetAbilityIntDataParameter(onBack ? 2 : 1);
}

void PushableCharacter::LateUpdate() {
  if (m_BlendFrom.empty()) return;
  m_BlendTime += Engine::Time::deltaTime();
  const float t = Engine::Mathf::Clamp01(m_BlendTime / kBlendSeconds);
  const float w = t * t * (3 - 2 * t);
  // The pose the clip gives now, read before anything is changed; then each bone, parents first, is
  // turned to the blend in world space. The hips carry the position too. An animator that did not write
  // the bones this frame (culled, or off) leaves the blend of the frame before in them: the rest pose
  // is the target then.
  Ragdoll* ragdoll = GetRagdoll();
  Engine::Animator* animator = ragdoll ? ragdoll->Animator() : nullptr;
  if (ragdoll && (!animator || !animator->isActiveAndEnabled() || animator->isCulled())) ragdoll->RestorePose();
  std::vector<Quaternion> targets;
  targets.reserve(m_BlendFrom.size());
  for (const Ragdoll::Bone& b : m_BlendFrom) targets.push_back(b.transform ? b.transform->rotation() : Quaternion(1, 0, 0, 0));
  Engine::Transform* hips = Bone(static_cast<int>(HumanBodyBones::Hips));
  const Vector3 hipsTarget = hips ? hips->position() : Vector3(0);
  for (size_t i = 0; i < m_BlendFrom.size(); ++i) {
    Engine::Transform* bone = m_BlendFrom[i].transform.Get();
    if (!bone) continue;
    if (bone == hips) bone->SetPosition(glm::mix(m_BlendFrom[i].position, hipsTarget, w));
    bone->SetRotation(glm::slerp(m_BlendFrom[i].rotation, targets[i], w));
  }
  if (t >= 1) m_BlendFrom.clear();
}

void PushableCharacter::OnRevealComplete() {
  Toolkit::Scheduler::SkipFrame(this, [this] {
    if (IsActive()) StopAbility(false, false);
  });
}

void PushableCharacter::OnDeathWhileGettingUp(Vector3, Vector3, Engine::SceneObject*) {
  if (IsActive()) StopAbility(false, true);
  Ragdoll* ragdoll = GetRagdoll();
  if (ragdoll && !ragdoll->IsActive() && m_CharacterAbilities) m_CharacterAbilities->TryStartAbility(ragdoll, false);
}

void PushableCharacter::OnAbilityStopped() {
  m_WaitRevive = false;
  m_BlendFrom.clear();
  if (!m_SceneObject) return;
  EventHandler::Execute(m_SceneObject, Toolkit::Events::OnCharacterStartStopPushed, false);
  EventHandler::Unsubscribe(m_SceneObject, Toolkit::AnimatorEvents::OnCharacterAnimatorPushRevealComplete, this,
                            &PushableCharacter::OnRevealComplete);
  EventHandler::Unsubscribe(m_SceneObject, CharacterEvents::OnCharacterDeath, this,
                            &PushableCharacter::OnDeathWhileGettingUp);
}

}  // namespace Controller::Character
