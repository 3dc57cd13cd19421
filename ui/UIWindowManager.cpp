#include "ui/UIWindowManager.h"

#include "ui/UIBaseWindow.h"

namespace Framework::UI {

UIWindowManager* UIWindowManager::Instance() {
  if (ApplicationIsQuitting()) return nullptr;
  if (UIWindowManager* woken = s_Woken.Get(); woken && woken->IsAlive()) return woken;
  return Singleton::Instance();
}

void UIWindowManager::ResetStatics() {
  Singleton::ResetStatics();
  s_Woken = nullptr;
}

void UIWindowManager::Awake() {
  Singleton::Awake();
  if (!s_Woken || !s_Woken->IsAlive()) s_Woken = this;
}

void UIWindowManager::OnDestroy() {
  Singleton::OnDestroy();
  if (s_Woken.Get() == this) s_Woken = nullptr;
}

void UIWindowManager::OnWindowShowed(UIBaseWindow* window) {
  // Re-showing the current window must not close it under its own Show (it would end up visible but
  // read as closed, and the shop's page switch would open it again).
  UIBaseWindow* current = m_CurrentWindow.Get();
  if (current && current != window && current->IsOpened()) current->Hide(true);
  m_CurrentWindow = window;
}

}  // namespace Framework::UI
