/*
 * Lets an ability start only when a suitable object is detected, by trigger events or by a ray
 * cast on demand. Both ways pass ValidateObject and share m_DetectedObject, which CanStartAbility
 * reads and OnAbilityStopped clears.
 */
#include "character/DetectObjectBase.h"

#include "character/CharacterLocomotion.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace Controller::Character {

bool DetectObjectBase::CanStartAbility() {
  if (IsActive() && !CanReceiveMultipleStarts()) return false;
  // Nothing is searched for here; the trigger callbacks have already stored or cleared the object.
  if (m_DetectionMode & Trigger) return static_cast<bool>(m_DetectedObject);
  if (m_DetectionMode & Raycast) {
    if (!m_Transform) return static_cast<bool>(m_DetectedObject);
    const Engine::Vector3 origin = m_Transform->TransformPoint(m_CastOffset);
    Engine::QueryIgnore ignore;
    // Keeps the ray from hitting the character's own body.
    if (m_CharacterLocomotion) ignore.SetRigidbody(m_CharacterLocomotion->Rigidbody());
    m_RaycastResult = {};
    if (Engine::Physics::Raycast(origin, m_Transform->forward(), m_RaycastResult, m_CastDistance, m_DetectLayers,
                                 Engine::QueryTriggerInteraction::Ignore, ignore)) {
      Engine::SceneObject* object = m_RaycastResult.collider ? m_RaycastResult.collider->gameObject() : nullptr;
      if (ValidateObject(object)) {
        m_DetectedObject = object;
        return true;
      }
    }
    return static_cast<bool>(m_DetectedObject);
  }
  // With neither mode set, detection places no condition on the start.
  return true;
}

void DetectObjectBase::OnTriggerEnter(Engine::Collider* other) {
  if (IsActive() || m_DetectionMode != Trigger || !other) return;
  Engine::SceneObject* object = other->gameObject();
  // The layer number becomes a bit: layer 3 gives 1 << 3 = 8, so a mask of 8 or 9 accepts it and 1
  // does not.
  if (!(m_DetectLayers & (1 << object->layer())) || !ValidateObject(object)) return;
  m_DetectedObject = object;
  OnTriggerDetected(object);
}

void DetectObjectBase::OnTriggerExit(Engine::Collider* other) {
  if (!m_DetectedObject || m_DetectionMode != Trigger || !other) return;
  Engine::SceneObject* object = other->gameObject();
  if (object != m_DetectedObject.Get()) return;
  // Called before the reset, so an override can still read m_DetectedObject.
  OnTriggerUndetected(object);
  m_DetectedObject.Reset();
}

void DetectObjectBase::OnAbilityStopped() { m_DetectedObject.Reset(); }

void DetectObjectBase::OnTriggerDetected(Engine::SceneObject* object) { m_DetectedObject = object; }

bool DetectObjectBase::ValidateObject(Engine::SceneObject* object) {
  return Engine::Exists(object) && object->activeInHierarchy();
}

}  // namespace Controller::Character
