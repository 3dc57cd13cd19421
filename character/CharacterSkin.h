#pragma once
// A character's skin: the body model instantiated from a skin template and worn under the character's
// skin parent (CharacterSkinHandler). It adapts to the camera's perspective: in first person its
// overlay parts move to the overlay layer (drawn by the first-person camera over the world), the head
// bone shrinks to nothing, as the camera sits inside the head, and its ThirdPersonObject parts hide
// (the catalogue's skins mark the body so: the player sees only the arms). SetMaterial and SetTexture
// recolour the body.
#include <memory>
#include <vector>

#include "character/BaseSkin.h"

namespace Engine {
class Material;
class SkinnedMeshRenderer;
class Texture2D;
}  // namespace Engine

namespace Controller::Character {

class BaseCharacter;

class CharacterSkin : public BaseSkin {
  ENGINE_TYPE(CharacterSkin)
 public:
  /// The wearer, set by Attach.
  Engine::Ref<BaseCharacter> m_Character;
  /// Every skinned renderer under the skin whose object is on the overlay layer at creation.
  std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> m_OverlaySkinnedMeshRenderers;
  /// The first skinned renderer under the skin, found on creation.
  Engine::Ref<Engine::SkinnedMeshRenderer> m_MeshRenderer;
  /// That renderer's shared material at creation, and its main texture.
  std::shared_ptr<Engine::Material> m_OriginalMaterial;
  std::shared_ptr<Engine::Texture2D> m_OriginalTexture;

  BaseCharacter* Character() const { return m_Character.Get(); }

  /// Stores the wearer and follows "OnPerspectiveChanged" on its scene object.
  void Attach(BaseCharacter* character);
  /// Overlay renderers to the overlay layer (first person) or the default layer; the humanoid head
  /// bone to scale 0 in first person, 1 otherwise.
  virtual void OnPerspectiveChanged(bool isFirstPerson);
  /// A fresh copy of `material` (null: the original material) becomes the renderer's shared material;
  /// with `copyTexture` it keeps the main texture the renderer shows now. Nothing without a renderer
  /// or an original material.
  void SetMaterial(const std::shared_ptr<Engine::Material>& material, bool copyTexture);
  /// Sets the main texture of the renderer's own material (null: the original texture). Nothing
  /// without a renderer, an original material or an original texture.
  void SetTexture(const std::shared_ptr<Engine::Texture2D>& texture);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Detach();
};

}  // namespace Controller::Character
