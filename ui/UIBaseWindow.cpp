#include "ui/UIBaseWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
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

Engine::Button* UIBaseWindow::DefaultButton() const { return m_DefaultButton.Get(); }

void UIBaseWindow::OnCancel() {
  if (Engine::Button* cancel = m_CancelButton.Get()) {
    cancel->Click();
    return;
  }
  if (IsPopup()) Hide(false);
}

Engine::Transform* UIBaseWindow::NavigationRoot() const {
  if (Engine::Transform* root = m_NavigationRoot.Get()) return root;
  return transform();
}

}  // namespace Framework::UI
