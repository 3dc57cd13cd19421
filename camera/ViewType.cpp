/*
 * Holds what the concrete views share: the attached character, the yaw and pitch, the anchor
 * offset and the event subscriptions. Initialize supplies the controller and AttachCharacter the
 * character; Activate then starts the ability events that drive the crouch tween. For each
 * placement Rotate updates the angles first, and a view's Move builds on GetAnchorPosition or
 * AnchorOffset, both of which read the tweened offset. Each subscription remembers the object it
 * was made on, and that record is what the unsubscribe helpers work from.
 */
#include "camera/ViewType.h"

#include "camera/CameraController.h"
#include "character/Ability.h"
#include "character/AnimatorMonitor.h"
#include "character/CharacterLocomotion.h"
#include "character/MovementAbilities.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "toolkit/EventHandler.h"

namespace Controller::Camera {

using Controller::Character::Ability;
using Controller::Character::CharacterSkin;
using Toolkit::CharacterEvents;
using Toolkit::EventHandler;

// The tween's callbacks capture this view, so it must not outlive the view and write into freed
// memory.
ViewType::~ViewType() { m_CrouchTween.Kill(); }

// ---- Character ----

Engine::Transform* ViewType::CharacterTransform() const {
  Controller::Character::CharacterLocomotion* character = m_CharacterLocomotion.Get();
  return character ? character->transform() : nullptr;
}

Engine::SceneObject* ViewType::CharacterObject() const {
  Controller::Character::CharacterLocomotion* character = m_CharacterLocomotion.Get();
  return character ? character->gameObject() : nullptr;
}

Engine::Transform* ViewType::Visual() const {
  Controller::Character::CharacterLocomotion* character = m_CharacterLocomotion.Get();
  if (!character) return nullptr;
  // A template without a visual root is followed at its own root, so a view never has a null anchor.
  if (Engine::Transform* visual = character->Visual()) return visual;
  return character->transform();
}

Controller::Character::AnimatorMonitor* ViewType::HumanoidMonitor() const {
  Controller::Character::CharacterLocomotion* character = m_CharacterLocomotion.Get();
  if (!character) return nullptr;
  auto* monitor = character->GetComponent<Controller::Character::AnimatorMonitor>();
  // A non-null result promises a humanoid animator, which is why callers use monitor->Animator()
  // unchecked. The bone they ask for can still be null.
  if (!monitor || !monitor->Animator() || !monitor->Animator()->isHuman()) return nullptr;
  return monitor;
}

void ViewType::AttachCharacter(Controller::Character::CharacterLocomotion* characterLocomotion) {
  UnsubscribeSkin();
  m_CharacterLocomotion = characterLocomotion;
  // The character has to be stored first, because the virtual GetCharacterAnchor reads it. With a
  // null character the anchor becomes null and no subscription is made.
  m_CharacterAnchor = GetCharacterAnchor();
  if (Engine::SceneObject* object = CharacterObject()) {
    EventHandler::Subscribe(object, CharacterEvents::OnCharacterSkinChanged, this, &ViewType::OnCharacterSkinChanged);
    m_SkinScope = object;
  }
  // The active view keeps hearing crouches, now from the new character.
  if (m_Activated) {
    // An inactive view skips this block; its ability subscription waits for Activate.
    UnsubscribeAbility();
    if (Engine::SceneObject* object = CharacterObject()) {
      EventHandler::Subscribe(object, CharacterEvents::OnCharacterAbilityActive, this,
                              &ViewType::OnCharacterAbilityActive);
      m_AbilityScope = object;
    }
  }
}

void ViewType::Initialize(CameraController* cameraController) {
  m_CameraController = cameraController;
  m_AnchorOffsetCurrent = m_AnchorOffset;
}

void ViewType::Deinitialize() {
  UnsubscribeSkin();
  UnsubscribeAbility();
  m_CrouchTween.Kill();
}

void ViewType::UnsubscribeSkin() {
  if (Engine::SceneObject* object = m_SkinScope.Get())
    EventHandler::Unsubscribe(object, CharacterEvents::OnCharacterSkinChanged, this, &ViewType::OnCharacterSkinChanged);
  // Clearing the scope makes a second call do nothing, so Deinitialize may follow an earlier
  // unsubscribe.
  m_SkinScope.Reset();
}

void ViewType::UnsubscribeAbility() {
  if (Engine::SceneObject* object = m_AbilityScope.Get())
    EventHandler::Unsubscribe(object, CharacterEvents::OnCharacterAbilityActive, this,
                              &ViewType::OnCharacterAbilityActive);
  m_AbilityScope.Reset();
}

// ---- Activation ----

void ViewType::Activate(float yaw, float pitch) {
  m_Yaw = yaw;
  // Stored without clamping: a pitch of 80 taken over from another view stays 80 until the next
  // Rotate brings it within this view's limits.
  m_Pitch = pitch;
  if (m_CameraController)
    if (Engine::Camera* camera = m_CameraController->Camera()) camera->SetNearClipPlane(m_NearClipPlane);
  UnsubscribeAbility();  // never twice
  m_Activated = true;
  if (Engine::SceneObject* object = CharacterObject()) {
    EventHandler::Subscribe(object, CharacterEvents::OnCharacterAbilityActive, this,
                            &ViewType::OnCharacterAbilityActive);
    m_AbilityScope = object;
  }
}

void ViewType::Deactivate() {
  m_Yaw = 0;
  m_Pitch = 0;
  m_Activated = false;
  UnsubscribeAbility();
}

// ---- Placing ----

Engine::Vector3 ViewType::Move() { return Engine::Vec3::zero; }

Engine::Quaternion ViewType::Rotate(float deltaYaw, float deltaPitch, Engine::Vector2 lookDelta) {
  m_Yaw = m_Yaw + deltaYaw + lookDelta.x;
  // The excess is dropped, not stored. With the default limit of 72, a pitch of 70 turned by 5
  // becomes 72, and turning back by 5 gives 67 at once.
  m_Pitch = Engine::Mathf::Clamp(m_Pitch + deltaPitch + lookDelta.y, m_MinPitchLimit, m_MaxPitchLimit);
  return Engine::Euler(m_Pitch, m_Yaw, 0);
}

Engine::Transform* ViewType::GetCharacterAnchor() { return Visual(); }

void ViewType::OnCharacterSkinChanged(CharacterSkin*) {}

void ViewType::OnCharacterAbilityActive(Ability* ability, bool active) {
  // Classes derived from HeightChange pass too; other abilities and null leave the offset alone.
  if (!dynamic_cast<Controller::Character::HeightChange*>(ability)) return;
  // A crouch released halfway turns back from where the offset is; the running tween stops first so
  // the two never fight over the value.
  m_CrouchTween.Kill();
  // Both targets are absolute, so repeated starts don't add up. With m_AnchorOffset y 0.2 and
  // m_CrouchOffset y -0.5, crouching heads for -0.3 and standing up for 0.2.
  const Engine::Vector3 target = active ? m_AnchorOffset + m_CrouchOffset : m_AnchorOffset;
  m_CrouchTween = Engine::Tween::To([this] { return m_AnchorOffsetCurrent; },
                                    [this](Engine::Vector3 value) { m_AnchorOffsetCurrent = value; }, target,
                                    kCrouchTweenDuration)
                      .SetTarget(static_cast<const Engine::Object*>(this));
}

Engine::Vector3 ViewType::LookPosition() const {
  return m_CameraController ? m_CameraController->transform()->position() : Engine::Vec3::zero;
}

Engine::Vector3 ViewType::LookDirection() const {
  return m_CameraController ? m_CameraController->transform()->forward() : Engine::Vec3::forward;
}

// If the anchor is gone, the visual transform's position takes its place; with neither, the result
// is the bare offset from the world origin. The offset follows the visual transform's axes, not
// the anchor bone's, so an animated head that tilts doesn't swing it around.
Engine::Vector3 ViewType::GetAnchorPosition() const {
  Engine::Transform* anchor = m_CharacterAnchor.Get();
  Engine::Transform* visual = Visual();
  Engine::Vector3 position = anchor ? anchor->position() : (visual ? visual->position() : Engine::Vec3::zero);
  if (visual) position += visual->TransformDirection(m_AnchorOffsetCurrent);
  else position += m_AnchorOffsetCurrent;
  return position;
}

}  // namespace Controller::Camera
