/*
 * Ties a click on the object's own button to ending the current match as lost. The handler is
 * added on creation and removed on destruction.
 */
#include "ui/UIExitButton.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/FrameworkManager.h"

namespace Framework::UI {

void UIExitButton::Awake() {
  m_Button = GetComponent<Engine::Button>();
  if (Engine::Button* button = m_Button.Get())
    button->onClick.Add({this, &UIExitButton::OnClick});
  else
    Engine::Log::Error("UIExitButton '{}': there is no Button on its object", name());
}

void UIExitButton::OnDestroy() {
  if (Engine::Button* button = m_Button.Get()) button->onClick.Remove({this, &UIExitButton::OnClick});
}

void UIExitButton::OnClick() {
  Framework::FrameworkManager* driver = Framework::FrameworkManager::Instance();
  if (!driver || !driver->CurrentMatch()) return;
  // The driver's routines stop before the game ends, so none of them resumes halfway through a
  // match that is already over.
  driver->StopAllCoroutines();
  driver->EndGame(false);
}

}  // namespace Framework::UI
