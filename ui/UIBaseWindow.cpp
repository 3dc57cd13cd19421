/*
 * Opens and closes a window in a fixed order: flag, window manager, then the object's active
 * state. Without a manager the other two still happen.
 */
#include "ui/UIBaseWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIWindowManager.h"

namespace Framework::UI {

void UIBaseWindow::Awake() {
  // Counts as open on waking, without telling the manager.
  m_IsOpened = true;
  if (auto* rect = GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition({0, 0});
}

void UIBaseWindow::Show(bool silent) {
  m_IsOpened = true;
  if (UIWindowManager* manager = UIWindowManager::Instance()) manager->OnWindowShowed(this);
  gameObject()->SetActive(true);
}

void UIBaseWindow::Hide(bool silent) {
  m_IsOpened = false;
  if (UIWindowManager* manager = UIWindowManager::Instance()) manager->OnWindowHided(this);
  gameObject()->SetActive(false);
}

}  // namespace Framework::UI
