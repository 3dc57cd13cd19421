#pragma once
// First person: the camera sits at the character's head (the anchor point recorded in the character's
// space when the character is attached and when its skin changes, plus the anchor offset), moves by m_LookDownOffset as the player looks
// down, and is kept out of walls by a sphere cast from the bare head. The optional first-person camera
// (drawing the overlay layer) rides on a humanoid bone while this view is active.
#include "camera/ViewType.h"
#include "engine/animation/HumanBodyBones.h"

namespace Controller::Camera {

class FirstPerson : public ViewType {
  ENGINE_TYPE(FirstPerson)
 public:
  /// The base step, then records the first-person camera's local pose (when there is one).
  void Initialize(CameraController* cameraController) override;
  /// The base step, then records the head point of the character's current look, so the eye sits at
  /// the head from the first frame (not only after a skin change).
  void AttachCharacter(Controller::Character::CharacterLocomotion* characterLocomotion) override;
  /// The base step, then the first-person camera goes onto its bone.
  void Activate(float yaw, float pitch) override;
  /// Eye point, look-down offset and the wall check (see the class comment).
  Engine::Vector3 Move() override;
  /// The humanoid head bone; the visual transform when the character has no humanoid animator.
  Engine::Transform* GetCharacterAnchor() override;
  /// Takes the new anchor, records its point in the character's space, re-parents the first-person camera.
  void OnCharacterSkinChanged(Controller::Character::CharacterSkin* characterSkin) override;

  /// The head point in the character's space, from the attachment or the last skin change. [Units: world units]
  const Engine::Vector3& OriginalAnchorPosition() const { return m_OriginalAnchorPosition; }

  // ---- Set in the editor ----
  /// Camera-space offset reached when looking fully down (pitch at m_MaxPitchLimit). [Units: world units]
  Engine::Vector3 m_LookDownOffset{0, 0, 0};
  /// The bone the first-person camera rides on.
  Engine::HumanBodyBones m_FirstPersonCameraBoneParent = Engine::HumanBodyBones::Head;

 private:
  /// Parents the first-person camera to m_FirstPersonCameraBoneParent at its recorded local pose, when
  /// the controller has one and the character's animator is humanoid.
  void ParentFirstPersonCamera();
  /// m_OriginalAnchorPosition = the anchor's position in the character's space.
  void RecordAnchorPosition();

  Engine::Vector3 m_OriginalAnchorPosition{0, 0, 0};
  Engine::Vector3 m_InitialCameraLocalPosition{0, 0, 0};
  Engine::Quaternion m_InitialCameraLocalRotation{1, 0, 0, 0};
};

}  // namespace Controller::Camera
