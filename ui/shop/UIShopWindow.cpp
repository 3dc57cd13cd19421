#include "ui/shop/UIShopWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "ui/UIManager.h"
#include "ui/UIMenuWindow.h"
#include "ui/shop/UIShopPage.h"

namespace Framework::UI::Shop {

void UIShopWindow::Awake() {
  UIBaseWindow::Awake();
  for (UIShopPage* page : gameObject()->GetComponentsInChildren<UIShopPage>(false))
    m_ShopPages[page->Page()] = page;
  if (Engine::Button* b = m_CloseButton.Get()) b->onClick.Add({this, &UIShopWindow::OnClose});
  Hide(false);
}

void UIShopWindow::OnDestroy() {
  if (Engine::Button* b = m_CloseButton.Get()) b->onClick.Remove({this, &UIShopWindow::OnClose});
}

void UIShopWindow::OnClose() {
  Hide(false);
  if (UIManager* ui = UIManager::Existing())
    if (UIMenuWindow* menu = ui->MenuWindow()) menu->Show(false);
}

void UIShopWindow::SetPage(ShopPage page) {
  if (!IsOpened()) Show(false);
  for (auto& [kind, registered] : m_ShopPages)
    if (UIShopPage* p = registered.Get()) p->gameObject()->SetActive(false);
  auto it = m_ShopPages.find(page);
  if (it != m_ShopPages.end()) {
    if (UIShopPage* p = it->second.Get()) {
      p->gameObject()->SetActive(true);
      m_CurrentPage = p;
    }
  }
  OnPageChanged.Invoke(page);
}

void UIShopWindow::Refresh() {
  if (UIShopPage* page = m_CurrentPage.Get()) page->Refresh();
}

void UIShopWindow::Hide(bool silent) {
  UIBaseWindow::Hide(silent);
  Engine::Resources::UnloadUnusedAssets();
}

}  // namespace Framework::UI::Shop
