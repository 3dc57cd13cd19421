#include "ui/UIPauseWindow.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "framework/FrameworkManager.h"

namespace Framework::UI {

void UIPauseWindow::Awake() {
  UIBaseWindow::Awake();
  if (Engine::Button* b = m_ResumeButton.Get()) b->onClick.Add({this, &UIPauseWindow::Resume});
  if (Engine::Button* b = m_SettingsButton.Get()) b->onClick.Add({this, &UIPauseWindow::OnSettings});
  if (Engine::Button* b = m_ExitButton.Get()) b->onClick.Add({this, &UIPauseWindow::ExitToMenu});
  Hide(false);
}

void UIPauseWindow::OnDestroy() {
  if (Engine::Button* b = m_ResumeButton.Get()) b->onClick.Remove({this, &UIPauseWindow::Resume});
  if (Engine::Button* b = m_SettingsButton.Get()) b->onClick.Remove({this, &UIPauseWindow::OnSettings});
  if (Engine::Button* b = m_ExitButton.Get()) b->onClick.Remove({this, &UIPauseWindow::ExitToMenu});
  Unpause();  // a paused game must not outlive its menu
}

void UIPauseWindow::Show(bool silent) {
  if (!m_Paused) {
    m_Paused = true;
    Engine::Time::HoldStill(this);
    // The character must not carry on walking with the keys' smoothed values when play goes on.
    Engine::Input::ResetInputAxes();
  }
  UIBaseWindow::Show(silent);
}

void UIPauseWindow::Unpause() {
  if (!m_Paused) return;
  m_Paused = false;
  Engine::Time::ReleaseStill(this);
}

void UIPauseWindow::Resume() {
  Unpause();
  if (IsOpened()) Hide(false);
}

void UIPauseWindow::ExitToMenu() {
  Resume();
  Framework::FrameworkManager* driver = Framework::FrameworkManager::Instance();
  if (!driver || !driver->CurrentMatch()) return;
  driver->StopAllCoroutines();
  driver->EndGame(false);
}

void UIPauseWindow::OnSettings() {
  if (UIBaseWindow* settings = m_SettingsWindow.Get()) settings->Show(false);
}

}  // namespace Framework::UI
