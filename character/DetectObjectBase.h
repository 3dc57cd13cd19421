#pragma once
// An ability that needs a target object found around the character: by entering its trigger volume,
// by a ray ahead of the character, or by the subclass's own means. Push and interact build on it.
#include "character/Ability.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace Controller::Character {

class DetectObjectBase : public Ability {
  ENGINE_TYPE(DetectObjectBase)
 public:
  /// Flags: how the object is found.
  enum ObjectDetectionMode : int { None = 0, Custom = 1, Trigger = 2, Raycast = 4 };

  /// Trigger mode: an object is detected. Raycast mode: a ray from m_CastOffset along the character's
  /// forward finds a valid object (or one is still detected). Neither: true. Never while active and
  /// not re-startable.
  bool CanStartAbility() override;
  void OnTriggerEnter(Engine::Collider* other) override;
  void OnTriggerExit(Engine::Collider* other) override;
  /// Clears the detection.
  void OnAbilityStopped() override;

  /// Stores the object as detected.
  virtual void OnTriggerDetected(Engine::SceneObject* object);
  /// [nothing]
  virtual void OnTriggerUndetected(Engine::SceneObject* object) {}
  /// The object exists and is active in the hierarchy.
  virtual bool ValidateObject(Engine::SceneObject* object);

  Engine::SceneObject* DetectedObject() const { return m_DetectedObject.Get(); }

  // ---- Set in the editor ----
  int m_DetectionMode = Trigger;
  /// All layers but 1, 2 and 5.
  int m_DetectLayers = -39;
  /// Ray length in Raycast mode. [Units: world units]
  float m_CastDistance = 1;
  /// Ray origin in the character's local space.
  Engine::Vector3 m_CastOffset{0, 0, -0.4f};

 protected:
  Engine::Ref<Engine::SceneObject> m_DetectedObject;
  Engine::RaycastHit m_RaycastResult;
};

}  // namespace Controller::Character
