#pragma once
// The look source of a character nobody on this machine steers: its head bone (or a transform set in
// the editor). An owned character looks through the camera controller instead, so this component
// removes itself when its character spawns owned — which in this single-player game is every character.
#include "character/ILookSource.h"
#include "engine/core/Component.h"

namespace Framework {
class INetworkCharacter;
}

namespace Controller::Character {

class CharacterSkin;

class LocalLookSource : public Engine::Component, public ILookSource {
  ENGINE_TYPE(LocalLookSource)
 public:
  // ---- ILookSource ----
  Engine::SceneObject* SceneObject() const override { return gameObject(); }
  /// The look transform's position (this object's without one).
  Engine::Vector3 GetLookPosition() const override;
  /// The look transform's forward (this object's without one).
  Engine::Vector3 GetLookDirection() const override;

  Engine::Transform* LookTransform() const { return m_LookTransform.Get(); }

  void Awake() override;
  void OnDestroy() override;

  // ---- Set in the editor (or found at the first skin change) ----
  Engine::Ref<Engine::Transform> m_LookTransform;

 private:
  void OnSpawned();
  void OnCharacterSkinChanged(CharacterSkin* skin);

  Framework::INetworkCharacter* m_NetworkCharacter = nullptr;
  Engine::Ref<Engine::Component> m_NetworkCharacterOwner;  // null once the identity is destroyed
};

}  // namespace Controller::Character
