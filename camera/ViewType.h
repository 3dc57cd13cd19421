#pragma once
// One way of placing the camera around the attached character (first person, third person, ragdoll).
// The camera controller holds one instance of each concrete view, authored by "$type" in its
// m_ViewTypes array, and keeps one of them active. A view accumulates yaw and pitch from the look
// input (Rotate) and works out the camera position (Move); it follows an anchor on the character and
// adds a crouch offset, tweened, while the character's HeightChange ability runs.
//
// Subscriptions: a view hears "OnCharacterSkinChanged" from attachment until it is deinitialised, and
// "OnCharacterAbilityActive" only while it is the active view.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine
namespace Controller::Character {
class Ability;
class AnimatorMonitor;
class CharacterLocomotion;
class CharacterSkin;
}  // namespace Controller::Character

namespace Controller::Camera {

class CameraController;

class ViewType : public Engine::Object {
  ENGINE_TYPE(ViewType)
 public:
  ~ViewType() override;

  // ---- Properties ----
  /// Accumulated yaw; grows without wrapping. [Units: degrees]
  float Yaw() const { return m_Yaw; }
  /// Current pitch, within [m_MinPitchLimit, m_MaxPitchLimit] after every Rotate. [Units: degrees]
  float Pitch() const { return m_Pitch; }
  /// Pitch when this view is the first one activated. [Units: degrees]
  float DefaultPitch() const { return m_DefaultPitch; }
  /// Current anchor offset in the character's visual space: m_AnchorOffset, tweened toward
  /// m_AnchorOffset + m_CrouchOffset while crouching. [Units: world units]
  const Engine::Vector3& AnchorOffset() const { return m_AnchorOffsetCurrent; }
  /// The point of the character this view follows (null before attachment or once it is gone).
  Engine::Transform* CharacterAnchor() const { return m_CharacterAnchor.Get(); }
  Controller::Character::CharacterLocomotion* CharacterLocomotion() const { return m_CharacterLocomotion.Get(); }
  /// Whether this view listens to the character's ability changes (it is the active view).
  bool IsActivated() const { return m_Activated; }

  // ---- Operations ----
  /// Stores the character, takes its anchor and listens to its skin changes (a previously attached
  /// character is let go first, so a view never hears two characters).
  virtual void AttachCharacter(Controller::Character::CharacterLocomotion* characterLocomotion);
  /// Stores the owner and resets the anchor offset to m_AnchorOffset.
  virtual void Initialize(CameraController* cameraController);
  /// Stops listening to the attached character's skin changes.
  virtual void Deinitialize();
  /// The activation step: takes over yaw and pitch, gives the camera this view's near clip plane and
  /// listens to the character's ability changes. [Units: degrees]
  virtual void Activate(float yaw, float pitch);
  /// The deactivation step: yaw and pitch back to 0, stops listening to ability changes.
  virtual void Deactivate();
  /// The camera's world position for this frame (after Rotate). The base view has none: the origin.
  virtual Engine::Vector3 Move();
  /// Adds the turn to yaw (unbounded) and pitch (clamped to the limits); returns the camera rotation
  /// with Euler angles (pitch, yaw, 0). [Units: degrees]
  virtual Engine::Quaternion Rotate(float deltaYaw, float deltaPitch, Engine::Vector2 lookDelta);
  /// The transform this view follows: the character's visual transform here.
  virtual Engine::Transform* GetCharacterAnchor();
  /// "OnCharacterSkinChanged" on the character: nothing here.
  virtual void OnCharacterSkinChanged(Controller::Character::CharacterSkin* characterSkin);
  /// "OnCharacterAbilityActive": a HeightChange (crouch) start or stop tweens AnchorOffset over 0.3 s.
  virtual void OnCharacterAbilityActive(Controller::Character::Ability* ability, bool active);

  /// The camera's position and forward direction (the controller's transform).
  Engine::Vector3 LookPosition() const;
  Engine::Vector3 LookDirection() const;
  /// The anchor's world position plus AnchorOffset turned from the visual transform into world space.
  Engine::Vector3 GetAnchorPosition() const;

  // ---- Set in the editor ----
  /// Near clip distance given to the camera when this view becomes active. [Limit: > 0] [Units: world units]
  float m_NearClipPlane = 0.1f;
  /// Standing anchor offset, in the character's visual space. [Units: world units]
  Engine::Vector3 m_AnchorOffset{0, 0, 0};
  /// Added to m_AnchorOffset while the character crouches. [Units: world units]
  Engine::Vector3 m_CrouchOffset{0, 0, 0};
  /// [Units: degrees]
  float m_DefaultPitch = 0;
  /// Pitch limits; positive pitch looks down. [Limit: min <= max] [Units: degrees]
  float m_MinPitchLimit = -72;
  float m_MaxPitchLimit = 72;
  /// Layers the camera collides with.
  int m_CollisionLayerMask = 1;
  /// Radius of the collision sphere cast. [Limit: > 0] [Units: world units]
  float m_CollisionRadius = 0.05f;

  /// Length of the crouch tween. [Units: seconds]
  static constexpr float kCrouchTweenDuration = 0.3f;

 protected:
  // Only the concrete views are made (a file naming the base type is refused).
  ViewType() = default;

  /// The character's visual transform (its root when no visual is set); null without a character.
  Engine::Transform* Visual() const;
  /// The character's root transform; null without a character.
  Engine::Transform* CharacterTransform() const;
  /// The character's scene object; null without a character.
  Engine::SceneObject* CharacterObject() const;
  /// The animator monitor on the character, when its animator is set and humanoid; else null.
  Controller::Character::AnimatorMonitor* HumanoidMonitor() const;

  CameraController* m_CameraController = nullptr;
  Engine::Ref<Controller::Character::CharacterLocomotion> m_CharacterLocomotion;
  Engine::Ref<Engine::Transform> m_CharacterAnchor;
  float m_Yaw = 0;
  float m_Pitch = 0;

 private:
  void UnsubscribeSkin();
  void UnsubscribeAbility();

  Engine::Vector3 m_AnchorOffsetCurrent{0, 0, 0};
  bool m_Activated = false;
  // The objects the two subscriptions were made on, so they are removed where they were made even
  // when another character has been attached since.
  Engine::Ref<Engine::SceneObject> m_SkinScope;
  Engine::Ref<Engine::SceneObject> m_AbilityScope;
  Engine::Tween m_CrouchTween;
};

}  // namespace Controller::Camera
