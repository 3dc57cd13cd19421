/*
 * Turns damage events of the attached character into a tweened fade of one image's alpha.
 * OnAttachCharacter points the event subscription at the new character's object and records the
 * alpha that later flashes start from. The fade's callbacks hold a Ref to the image and check it
 * on each use, since the image can be destroyed while the tween runs.
 */
#include "ui/UIHealthFlashMonitor.h"

#include "character/BaseCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "toolkit/Events.h"

namespace Framework::UI {

UIHealthFlashMonitor::UIHealthFlashMonitor()
    : m_Damage(Toolkit::CharacterEvents::OnCharacterDamage, this, &UIHealthFlashMonitor::OnCharacterDamage) {}

void UIHealthFlashMonitor::OnDestroy() {
  m_Damage.Detach();
  CharacterMonitor::OnDestroy();
}

void UIHealthFlashMonitor::OnAttachCharacter(Controller::Character::BaseCharacter* character) {
  CharacterMonitor::OnAttachCharacter(character);
  m_Damage.Attach(character ? character->gameObject() : nullptr);
  if (Engine::Image* image = m_FlashImage.Get()) {
    m_InitialAlpha = image->color().a;
    image->gameObject()->SetActive(false);
  }
}

void UIHealthFlashMonitor::OnCharacterDamage(int, Engine::Vector3, Engine::Vector3, Engine::SceneObject*) {
  Engine::Image* image = m_FlashImage.Get();
  if (!image) return;
  // The running fade ends first (its end hides the image), so the new flash shows from full strength.
  Engine::Tween::Complete(image);
  image->gameObject()->SetActive(true);
  Engine::Color color = image->color();
  color.a = m_InitialAlpha;
  image->SetColor(color);
  Engine::Ref<Engine::Image> flash(image);
  // Fades from the alpha just restored to 0 over m_FadeDuration, 1.5 seconds by default. Naming
  // the image as the target is what lets Tween::Complete find this fade on the next hit.
  Engine::Tween::To(
      [flash] { return flash ? flash->color().a : 0.0f; },
      [flash](float alpha) {
        if (Engine::Image* i = flash.Get()) {
          Engine::Color c = i->color();
          c.a = alpha;
          i->SetColor(c);
        }
      },
      0.0f, m_FadeDuration)
      .SetTarget(image)
      .OnComplete([flash] {
        if (Engine::Image* i = flash.Get()) i->gameObject()->SetActive(false);
      });
}

}  // namespace Framework::UI
