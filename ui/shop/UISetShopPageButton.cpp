#include "ui/shop/UISetShopPageButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "ui/UIManager.h"
#include "ui/UIMenuWindow.h"
#include "ui/shop/UIShopWindow.h"

namespace Framework::UI::Shop {

void UISetShopPageButton::Awake() {
  m_Button = GetComponent<Engine::Button>();
  if (Engine::SceneObject* inactive = m_Inactive.Get()) {
    inactive->SetActive(true);
    if (Engine::SceneObject* active = m_Active.Get()) active->SetActive(false);
  }
  if (Engine::Button* b = m_Button.Get()) b->onClick.Add({this, &UISetShopPageButton::OnClick});
  if (UIManager* ui = UIManager::Instance())
    if (UIShopWindow* shop = ui->ShopWindow()) shop->OnPageChanged.Add({this, &UISetShopPageButton::OnPageChanged});
}

void UISetShopPageButton::OnDestroy() {
  if (Engine::Button* b = m_Button.Get()) b->onClick.Remove({this, &UISetShopPageButton::OnClick});
  if (UIManager* ui = UIManager::Existing())
    if (UIShopWindow* shop = ui->ShopWindow()) shop->OnPageChanged.Remove({this, &UISetShopPageButton::OnPageChanged});
}

void UISetShopPageButton::OnClick() {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  if (UIMenuWindow* menu = ui->MenuWindow()) menu->Hide(false);
  if (UIShopWindow* shop = ui->ShopWindow()) shop->SetPage(m_PageToOpen);
}

void UISetShopPageButton::OnPageChanged(ShopPage page) {
  if (!m_Inactive.Get()) return;
  if (Engine::SceneObject* active = m_Active.Get()) active->SetActive(page == m_PageToOpen);
  m_Inactive.Get()->SetActive(page != m_PageToOpen);
}

}  // namespace Framework::UI::Shop
