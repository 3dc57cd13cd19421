#pragma once
// The character falls as a physics ragdoll: the animator stops, the skin leaves the character root
// (it lies in world space while the root stays where it stood), and every bone body of the skin turns
// dynamic, collides with the level and takes the push that knocked the character over. Started by
// PushableCharacter when the character is pushed and by the character's death; stopped by getting up
// (PushableCharacter) and by a revive. The bones follow their bodies through the physics world's
// write-back, in headless runs too: only the drawing is skipped there.
//
// The bodies come from the skin: every rigid body and collider under it. A rig without any gets the
// standard humanoid set from RagdollBuilder when the character is created.
#include <vector>

#include "character/Ability.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "toolkit/ScheduledEvent.h"

namespace Engine {
class Animator;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Controller::Character {

class CharacterSkin;

class Ragdoll : public Ability {
  ENGINE_TYPE(Ragdoll)
 public:
  /// A humanoid bone: its rest pose (local) and a world pose.
  struct Bone {
    Engine::Ref<Engine::Transform> transform;
    Engine::Vector3 restPosition{0, 0, 0};
    Engine::Quaternion restRotation{1, 0, 0, 0};
    Engine::Vector3 position{0, 0, 0};
    Engine::Quaternion rotation{1, 0, 0, 0};
  };

  /// Stores the force and the world point the next physics switch applies it at.
  void SetParameters(const Engine::Vector3& force, const Engine::Vector3& position);
  /// Use-gravity on every ragdoll bone.
  void SetGravityActive(bool active);
  /// On: the animator off, the motor's motion state cleared, the bones dynamic with gravity and their
  /// colliders on, the push applied at `position`, the character's own body kinematic and its solid
  /// colliders off. Off: the reverse (bones kinematic, colliders off, animator and capsule on).
  void EnableRagdoll(bool enable, const Engine::Vector3& force, const Engine::Vector3& position);

  /// The root stays put while the skin lies: no movement or turning input.
  bool GetAllowPositionalInput() const override { return false; }
  bool GetAllowRotationalInput() const override { return false; }
  void UpdatePosition() override;
  void OnAbilityStarted() override;
  void OnAbilityStopped() override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// The skin's scene object: the child of the character root that carries the rig.
  Engine::Transform* SkinTransform() const;
  const std::vector<Engine::Ref<Engine::Rigidbody>>& Rigidbodies() const { return m_Rigidbodies; }
  const std::vector<Engine::Ref<Engine::Collider>>& RagdollColliders() const { return m_Colliders; }
  /// The humanoid bones' world poses when the ragdoll last stopped (parents first): where it lay.
  const std::vector<Bone>& LyingPose() const { return m_LyingPose; }
  /// Puts the humanoid bones back in their rest pose (local poses, parents first).
  void RestorePose();
  /// The animator the rig belongs to (the monitor's, else the one on the character).
  Engine::Animator* Animator() const;
  /// Collects the bone bodies and colliders under the current skin (building the standard set on a
  /// rig that has none) and turns the ragdoll off.
  void CollectBones();

  // ---- Set in the editor ----
  bool m_StartOnDeath = true;
  /// Switch the owner's camera to the ragdoll view while active.
  bool m_SetCameraType = true;
  /// Delay between the start and the physics switch. [Units: seconds]
  float m_StartDelay = 0;
  float m_DeathForceMultiplier = 3;

 private:
  void OnSkinChanged(CharacterSkin* skin);
  void OnDeath(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer);
  void OnRevive();
  void SwitchOn();
  void SetCamera(bool ragdollView);

  std::vector<Engine::Ref<Engine::Rigidbody>> m_Rigidbodies;
  std::vector<Engine::Ref<Engine::Collider>> m_Colliders;
  std::vector<Bone> m_Bones;      // rest poses, collected with the bodies
  std::vector<Bone> m_LyingPose;  // world poses when it last stopped
  float m_TotalMass = 0;
  Engine::Ref<Engine::Rigidbody> m_MainRigidobdy;
  Engine::Vector3 m_Force{0, 0, 0};
  Engine::Vector3 m_Position{0, 0, 0};
  Engine::Ref<Engine::Transform> m_Skin;          // the skin's transform, detached while active
  Engine::Ref<Engine::Transform> m_SkinParent;    // where it goes back to
  Engine::Vector3 m_SkinRestPosition{0, 0, 0};    // and its local pose there
  Engine::Quaternion m_SkinRestRotation{1, 0, 0, 0};
  Toolkit::ScheduledEventPtr m_SwitchEvent;
};

}  // namespace Controller::Character
