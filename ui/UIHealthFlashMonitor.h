#pragma once
// The hit flash: after every "OnCharacterDamage" on the attached character a screen image shows at
// its own alpha and fades out, then hides. A hit during a fade ends that fade and starts the flash
// again at full strength.
#include "character/CharacterMonitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/CharacterEventSubscription.h"

namespace Engine {
class Image;
class SceneObject;
}  // namespace Engine

namespace Framework::UI {

class UIHealthFlashMonitor : public Controller::Character::CharacterMonitor {
  ENGINE_TYPE(UIHealthFlashMonitor)
 public:
  UIHealthFlashMonitor();

  float InitialAlpha() const { return m_InitialAlpha; }

  /// Stores the character, takes the flash image's alpha as the flash strength and hides the image.
  void OnAttachCharacter(Controller::Character::BaseCharacter* character) override;
  void OnDestroy() override;

  /// Set in the editor.
  Engine::Ref<Engine::Image> m_FlashImage;
  /// [Units: s] [Limit: >= 0]
  float m_FadeDuration = 1.5f;

 private:
  void OnCharacterDamage(int amount, Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer);

  float m_InitialAlpha = 1;
  CharacterEventSubscription<UIHealthFlashMonitor, void (UIHealthFlashMonitor::*)(int, Engine::Vector3,
                                                                                  Engine::Vector3, Engine::SceneObject*)>
      m_Damage;
};

}  // namespace Framework::UI
