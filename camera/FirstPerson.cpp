#include "camera/FirstPerson.h"

#include "camera/CameraController.h"
#include "character/AnimatorMonitor.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace Controller::Camera {

void FirstPerson::Initialize(CameraController* cameraController) {
  ViewType::Initialize(cameraController);
  if (Engine::Camera* camera = cameraController ? cameraController->FirstPersonCamera() : nullptr) {
    m_InitialCameraLocalPosition = camera->transform()->localPosition();
    m_InitialCameraLocalRotation = camera->transform()->localRotation();
  }
}

void FirstPerson::AttachCharacter(Controller::Character::CharacterLocomotion* characterLocomotion) {
  ViewType::AttachCharacter(characterLocomotion);
  // Recorded only on skin changes, the head point stayed at the feet until the first one, and a
  // character that keeps its spawn look never has one.
  RecordAnchorPosition();
}

void FirstPerson::RecordAnchorPosition() {
  if (Engine::Transform* anchor = m_CharacterAnchor.Get())
    if (Engine::Transform* root = CharacterTransform()) m_OriginalAnchorPosition = root->InverseTransformPoint(anchor->position());
}

void FirstPerson::Activate(float yaw, float pitch) {
  ViewType::Activate(yaw, pitch);
  ParentFirstPersonCamera();
}

Engine::Transform* FirstPerson::GetCharacterAnchor() {
  if (Controller::Character::AnimatorMonitor* monitor = HumanoidMonitor())
    if (Engine::Transform* head = monitor->Animator()->GetBoneTransform(Engine::HumanBodyBones::Head)) return head;
  return Visual();
}

void FirstPerson::OnCharacterSkinChanged(Controller::Character::CharacterSkin*) {
  // The visual transform stands in for a missing head, so while a character is attached the anchor is
  // never null (the skin's own transform is not needed as a further fallback).
  m_CharacterAnchor = GetCharacterAnchor();
  RecordAnchorPosition();
  ParentFirstPersonCamera();
}

void FirstPerson::ParentFirstPersonCamera() {
  Engine::Camera* camera = m_CameraController ? m_CameraController->FirstPersonCamera() : nullptr;
  if (!camera) return;
  Controller::Character::AnimatorMonitor* monitor = HumanoidMonitor();
  if (!monitor) return;
  Engine::Transform* bone = monitor->Animator()->GetBoneTransform(m_FirstPersonCameraBoneParent);
  if (!bone) return;  // a humanoid avatar whose rig lacks that (optional) bone: the camera stays where it is
  Engine::Transform* cameraTransform = camera->transform();
  cameraTransform->SetParent(bone, false);
  cameraTransform->SetLocalPosition(m_InitialCameraLocalPosition);
  cameraTransform->SetLocalRotation(m_InitialCameraLocalRotation);
}

Engine::Vector3 FirstPerson::Move() {
  Engine::Transform* visual = Visual();
  if (!visual || !m_CameraController) return GetAnchorPosition();
  const Engine::Transform* cameraTransform = m_CameraController->transform();
  const Engine::Vector3 eye = visual->TransformPoint(m_OriginalAnchorPosition + AnchorOffset());
  // Looking level or up keeps the camera at the eye; looking down eases it toward the look-down offset.
  const float t = m_MaxPitchLimit != 0 ? Engine::Mathf::Clamp01(m_Pitch / m_MaxPitchLimit) : 0.0f;
  const float s = t * t * (3 - 2 * t);
  const Engine::Vector3 target = eye + cameraTransform->TransformDirection(m_LookDownOffset * s);
  // The wall check runs from the bare head, and far enough that the near clip plane stays out too.
  const Engine::Vector3 origin = visual->TransformPoint(m_OriginalAnchorPosition);
  const float distance = Engine::Magnitude(target - origin);
  const Engine::Vector3 direction = distance > 0.00001f ? (target - origin) / distance : Engine::Vec3::zero;
  const Engine::Camera* camera = m_CameraController->Camera();
  const float nearClip = camera ? camera->nearClipPlane() : m_NearClipPlane;
  Engine::RaycastHit hit;
  if (!Engine::Physics::SphereCast(origin, m_CollisionRadius, direction, hit, distance + nearClip, m_CollisionLayerMask,
                                   Engine::QueryTriggerInteraction::Ignore))
    return target;
  return target - direction * (distance + nearClip - hit.distance);
}

}  // namespace Controller::Camera
