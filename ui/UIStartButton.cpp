/*
 * Links the Button on the same object to FrameworkManager::StartGame. The click handler is added
 * in Awake and removed in OnDestroy; without a Button an error is logged and no click arrives, and
 * without a manager a click does nothing.
 */
#include "ui/UIStartButton.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/FrameworkManager.h"

namespace Framework::UI {

void UIStartButton::Awake() {
  m_Button = GetComponent<Engine::Button>();
  if (Engine::Button* button = m_Button.Get())
    button->onClick.Add({this, &UIStartButton::OnClick});
  else
    Engine::Log::Error("UIStartButton '{}': there is no Button on its object", name());
}

void UIStartButton::OnDestroy() {
  if (Engine::Button* button = m_Button.Get()) button->onClick.Remove({this, &UIStartButton::OnClick});
}

void UIStartButton::OnClick() {
  if (Framework::FrameworkManager* driver = Framework::FrameworkManager::Instance()) driver->StartGame();
}

}  // namespace Framework::UI
