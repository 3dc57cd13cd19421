#pragma once
// Resizes the character's body capsule when a height change (crouch) starts or stops, keeping the
// capsule's bottom where it was. Usually on the collider's scene object.
#include "engine/core/Component.h"

namespace Engine {
class CapsuleCollider;
class Transform;
}  // namespace Engine

namespace Controller::Character {

class BaseCharacter;

class CapsuleColliderPositioner : public Engine::Component {
  ENGINE_TYPE(CapsuleColliderPositioner)
 public:
  BaseCharacter* Character() const { return m_Character.Get(); }
  Engine::CapsuleCollider* CapsuleCollider() const { return m_CapsuleCollider.Get(); }

  /// Raises the capsule's centre by amount / 2 and adds amount to its height (negative: lower). [Units: local]
  void AdjustCapsuleColliderHeight(float amount);

  void Awake() override;
  void OnDestroy() override;

  /// Editor references to the end-cap bones; not used by the logic.
  Engine::Ref<Engine::Transform> m_FirstEndCapTarget;
  Engine::Ref<Engine::Transform> m_SecondEndCapTarget;

 private:
  Engine::Ref<Engine::CapsuleCollider> m_CapsuleCollider;
  Engine::Ref<BaseCharacter> m_Character;
  Engine::Ref<Engine::SceneObject> m_Scope;  // the object whose events it listens to
};

}  // namespace Controller::Character
