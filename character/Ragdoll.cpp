#include "character/Ragdoll.h"

#include <algorithm>

#include "camera/CameraController.h"
#include "camera/FirstPerson.h"
#include "camera/Ragdoll.h"
#include "camera/ThirdPerson.h"
#include "character/AnimatorMonitor.h"
#include "character/CharacterSkin.h"
#include "character/CharacterSkinHandler.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/RagdollBuilder.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/GameComponents.h"
#include "framework/INetworkCharacter.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Scheduler.h"

namespace Controller::Character {

using Engine::Vector3;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

void Ragdoll::Awake() {
  m_Rigidbodies.clear();
  m_Colliders.clear();
  m_MainRigidobdy = m_SceneObject ? m_SceneObject->GetComponent<Engine::Rigidbody>() : nullptr;
  if (!m_SceneObject) return;
  EventHandler::Subscribe(m_SceneObject, CharacterEvents::OnCharacterSkinChanged, this, &Ragdoll::OnSkinChanged);
  EventHandler::Subscribe(m_SceneObject, CharacterEvents::OnCharacterDeath, this, &Ragdoll::OnDeath);
  EventHandler::Subscribe(m_SceneObject, CharacterEvents::OnCharacterRevive, this, &Ragdoll::OnRevive);
}

void Ragdoll::Start() { CollectBones(); }

void Ragdoll::OnDestroy() {
  if (m_SwitchEvent && Toolkit::Scheduler::IsPending(m_SwitchEvent)) Toolkit::Scheduler::Cancel(m_SwitchEvent);
  m_SwitchEvent = nullptr;
  // A skin lying in the world when its character goes (a dead character despawned at the end of the
  // match) goes with it.
  if (Engine::Transform* skin = m_Skin.Get(); skin && m_Transform && !skin->IsChildOf(m_Transform))
    Engine::Destroy(skin->gameObject());
  if (!m_SceneObject) return;
  EventHandler::Unsubscribe(m_SceneObject, CharacterEvents::OnCharacterSkinChanged, this, &Ragdoll::OnSkinChanged);
  EventHandler::Unsubscribe(m_SceneObject, CharacterEvents::OnCharacterDeath, this, &Ragdoll::OnDeath);
  EventHandler::Unsubscribe(m_SceneObject, CharacterEvents::OnCharacterRevive, this, &Ragdoll::OnRevive);
}

Engine::Animator* Ragdoll::Animator() const {
  Engine::Animator* animator = m_AnimatorMonitor ? m_AnimatorMonitor->Animator() : nullptr;
  if (!animator && m_SceneObject) animator = m_SceneObject->GetComponent<Engine::Animator>();
  return animator;
}

Engine::Transform* Ragdoll::SkinTransform() const {
  if (Engine::Transform* skin = m_Skin.Get()) return skin;
  // The skin worn through the skin handler (under its skin parent, not a child of the root).
  if (auto* handler = m_SceneObject ? m_SceneObject->GetComponent<CharacterSkinHandler>() : nullptr)
    if (CharacterSkin* worn = handler->CurrentSkin()) return worn->transform();
  Engine::Animator* animator = Animator();
  Engine::Transform* hips = animator ? animator->GetBoneTransform(Engine::HumanBodyBones::Hips) : nullptr;
  if (!hips || !m_Transform) return nullptr;
  // The skin is the child of the character root the rig hangs under.
  Engine::Transform* skin = hips;
  while (skin->parent() && skin->parent() != m_Transform) skin = skin->parent();
  return skin->parent() == m_Transform ? skin : nullptr;
}

void Ragdoll::CollectBones() {
  m_Rigidbodies.clear();
  m_Colliders.clear();
  m_Bones.clear();
  m_Skin = nullptr;
  Engine::Transform* skin = SkinTransform();
  Engine::Animator* animator = Animator();
  if (!skin || !animator) return;  // no rig: nothing can fall
  m_Skin = skin;
  m_SkinParent = skin->parent();
  m_SkinRestPosition = skin->localPosition();
  m_SkinRestRotation = skin->localRotation();
  bool authored = false;
  for (Engine::Rigidbody* body : skin->gameObject()->GetComponentsInChildren<Engine::Rigidbody>(true))
    authored |= body != nullptr;
  if (!authored) RagdollBuilder::Build(animator, m_SceneObject->layer());
  for (Engine::Rigidbody* body : skin->gameObject()->GetComponentsInChildren<Engine::Rigidbody>(true))
    m_Rigidbodies.emplace_back(body);
  for (Engine::Collider* collider : skin->gameObject()->GetComponentsInChildren<Engine::Collider>(true))
    m_Colliders.emplace_back(collider);
  m_TotalMass = 0;
  for (const auto& body : m_Rigidbodies) m_TotalMass += body->mass();
  // The humanoid bones in their rest pose, parents first (the bone enum's order): getting up puts
  // them back, so a rig the animator does not pose (a culled one) stands again too.
  for (int i = 0; i < Engine::kHumanBoneCount; ++i) {
    Engine::Transform* bone = animator->GetBoneTransform(static_cast<Engine::HumanBodyBones>(i));
    if (!bone) continue;
    m_Bones.push_back({bone, bone->localPosition(), bone->localRotation(), bone->position(), bone->rotation()});
  }
  EnableRagdoll(false, Vector3(0), Vector3(0));
}

void Ragdoll::OnSkinChanged(CharacterSkin*) {
  if (IsActive()) StopAbility(false, true);
  CollectBones();
}

void Ragdoll::OnDeath(Vector3, Vector3 force, Engine::SceneObject*) {
  if (!m_StartOnDeath || IsActive()) return;
  m_Force = force * m_DeathForceMultiplier;
  if (m_CharacterAbilities) m_CharacterAbilities->TryStartAbility(this, false);
}

void Ragdoll::OnRevive() {
  if (IsActive() && m_CharacterAbilities) m_CharacterAbilities->TryStopAbility(this, false);
}

void Ragdoll::SetParameters(const Vector3& force, const Vector3& position) {
  m_Force = force;
  m_Position = position;
}

void Ragdoll::SetGravityActive(bool active) {
  for (const auto& body : m_Rigidbodies)
    if (Engine::Rigidbody* b = body.Get()) b->SetUseGravity(active);
}

void Ragdoll::SetCamera(bool ragdollView) {
  if (!m_SetCameraType) return;
  Framework::INetworkCharacter* identity = m_SceneObject ? m_SceneObject->GetComponent<Framework::INetworkCharacter>() : nullptr;
  if (identity && !identity->IsOwner()) return;
  Framework::GameComponents* components = Framework::GameComponents::Instance();
  Controller::Camera::CameraController* camera = components ? components->CameraController() : nullptr;
  if (!camera) return;
  if (ragdollView) camera->SetViewType<Controller::Camera::Ragdoll>();
  else if (Controller::Camera::CameraController::IsFirstPersonSaved()) camera->SetViewType<Controller::Camera::FirstPerson>();
  else camera->SetViewType<Controller::Camera::ThirdPerson>();
}

void Ragdoll::OnAbilityStarted() {
  SetCamera(true);
  if (Engine::Transform* skin = m_Skin.Get()) {
    m_SkinParent = skin->parent();
    skin->SetParent(nullptr, true);  // the body lies in the world; the character root stays
  }
  if (m_SwitchEvent && Toolkit::Scheduler::IsPending(m_SwitchEvent)) Toolkit::Scheduler::Cancel(m_SwitchEvent);
  m_SwitchEvent = Toolkit::Scheduler::Schedule(m_StartDelay, this, &Ragdoll::SwitchOn);
}

void Ragdoll::SwitchOn() {
  m_SwitchEvent = nullptr;
  if (IsActive()) EnableRagdoll(true, m_Force, m_Position);
}

void Ragdoll::OnAbilityStopped() {
  if (m_SwitchEvent && Toolkit::Scheduler::IsPending(m_SwitchEvent)) Toolkit::Scheduler::Cancel(m_SwitchEvent);
  m_SwitchEvent = nullptr;
  SetCamera(false);
  // Where it lay, for getting up from there.
  m_LyingPose.clear();
  for (const Bone& bone : m_Bones)
    if (Engine::Transform* t = bone.transform.Get()) m_LyingPose.push_back({bone.transform, {}, {}, t->position(), t->rotation()});
  EnableRagdoll(false, Vector3(0), Vector3(0));
  if (Engine::Transform* skin = m_Skin.Get()) {
    // Back under the root at rest (where it hung before it fell), whoever stops the ragdoll.
    Engine::Transform* parent = m_SkinParent.Get() ? m_SkinParent.Get() : m_Transform;
    skin->SetParent(parent, false);
    skin->SetLocalPosition(m_SkinRestPosition);
    skin->SetLocalRotation(m_SkinRestRotation);
  }
  RestorePose();
}

void Ragdoll::RestorePose() {
  for (const Bone& bone : m_Bones)
    if (Engine::Transform* t = bone.transform.Get()) {
      t->SetLocalPosition(bone.restPosition);
      t->SetLocalRotation(bone.restRotation);
    }
}

void Ragdoll::UpdatePosition() {
  if (m_CharacterLocomotion) m_CharacterLocomotion->SetMovementDirection(Vector3(0));
}

void Ragdoll::EnableRagdoll(bool enable, const Vector3& force, const Vector3& position) {
  if (m_AnimatorMonitor) m_AnimatorMonitor->EnableOrDisable(!enable);
  else if (Engine::Animator* animator = Animator()) animator->SetEnabled(!enable);
  if (enable && m_CharacterLocomotion) m_CharacterLocomotion->ResetRotationPosition();
  const bool push = enable && force != Vector3(0);
  for (const auto& ref : m_Rigidbodies) {
    Engine::Rigidbody* body = ref.Get();
    if (!body) continue;
    body->SetIsKinematic(!enable);
    body->SetUseGravity(enable);
    if (!enable) continue;
    body->SetVelocity(Vector3(0));
    body->SetAngularVelocity(Vector3(0));
    // The push moves the whole body: each bone takes its share by mass, at the point of the hit, so the
    // ragdoll gets the momentum of the push and the turn of where it was struck.
    if (push) body->AddForceAtPosition(force * (m_TotalMass > 0 ? body->mass() / m_TotalMass : 1.0f), position);
  }
  for (const auto& ref : m_Colliders)
    if (Engine::Collider* collider = ref.Get()) collider->SetEnabled(enable);
  if (m_CharacterLocomotion) {
    for (Engine::Collider* collider : m_CharacterLocomotion->Colliders()) {
      if (!Engine::Exists(collider) || collider->isTrigger()) continue;
      const bool ragdollPart = std::any_of(m_Colliders.begin(), m_Colliders.end(),
                                           [collider](const auto& ref) { return ref.Get() == collider; });
      if (!ragdollPart) collider->SetEnabled(!enable);
    }
  }
  if (enable)
    if (Engine::Rigidbody* main = m_MainRigidobdy.Get()) main->SetIsKinematic(true);
}

}  // namespace Controller::Character
