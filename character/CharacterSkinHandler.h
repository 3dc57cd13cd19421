#pragma once
// Puts a skin on the character: the skin's object goes under the skin parent, its animator's avatar
// moves onto the character's animator (or its animator becomes the character's), the animator monitor
// rebinds to the new bones, the local player sees it in the current perspective at once, and
// "OnCharacterSkinChanged" (CharacterSkin*) goes out on the character. The skin it replaces is
// destroyed. Before its first frame the handler wears a skin authored under the skin parent, if one is
// there and no other skin was given.
#include "engine/core/Component.h"

namespace Engine {
class Transform;
}

namespace Controller::Character {

class AnimatorMonitor;
class BaseCharacter;
class CharacterSkin;

class CharacterSkinHandler : public Engine::Component {
  ENGINE_TYPE(CharacterSkinHandler)
 public:
  /// The skin worn now (null before the first SetSkin or once destroyed).
  CharacterSkin* CurrentSkin() const { return m_CurrentSkin.Get(); }
  Engine::Transform* SkinParent() const { return m_SkinParent.Get(); }

  /// Wears `skin` (see the file comment). Null is refused with a warning.
  void SetSkin(CharacterSkin* skin);

  void Awake() override;
  void Start() override;

  // ---- Set in the editor ----
  /// Where skins hang; a child of the character. Unset: the character's own transform.
  Engine::Ref<Engine::Transform> m_SkinParent;

 private:
  Engine::Ref<CharacterSkin> m_CurrentSkin;
  Engine::Ref<AnimatorMonitor> m_AnimatorMonitor;
  Engine::Ref<BaseCharacter> m_Character;
};

}  // namespace Controller::Character
