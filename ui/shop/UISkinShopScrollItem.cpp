#include "ui/shop/UISkinShopScrollItem.h"

#include <string>

#include "character/SkinData.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Coins.h"
#include "ui/UICoins.h"
#include "ui/UIManager.h"
#include "ui/shop/UIPreviewBuyButton.h"
#include "ui/shop/UIShopWindow.h"
#include "ui/shop/UISkinShopPage.h"

namespace Framework::UI::Shop {

void UISkinShopScrollItem::Awake() {
  m_Button = GetComponent<Engine::Button>();
  if (Engine::Button* b = m_Button.Get()) b->onClick.Add({this, &UISkinShopScrollItem::OnClick});
}

void UISkinShopScrollItem::OnDestroy() {
  if (Engine::Button* b = m_Button.Get()) b->onClick.Remove({this, &UISkinShopScrollItem::OnClick});
}

void UISkinShopScrollItem::Initialize(std::shared_ptr<Framework::Skins::SkinData> skin) {
  m_Skin = std::move(skin);
  if (!m_Skin) return;
  if (Engine::Image* icon = m_IconImage.Get()) {
    icon->SetRuntimeSprite(m_Skin->IconSprite());
    icon->SetSprite(m_Skin->Icon());
  }
  if (Engine::Text* price = m_PriceText.Get()) price->SetText(std::to_string(m_Skin->Price()));
  if (Engine::Text* label = m_NameText.Get()) label->SetText(m_Skin->Name());
  if (Engine::SceneObject* o = m_PriceObject.Get()) o->SetActive(!m_Skin->IsBuyed());
  if (Engine::SceneObject* o = m_SelectedObject.Get()) o->SetActive(m_Skin->IsSelected());
}

void UISkinShopScrollItem::OnClick() {
  if (!m_Skin) return;
  if (m_Skin->IsBuyed())
    Select();
  else
    Buy();
}

bool UISkinShopScrollItem::Buy() {
  if (!m_Skin) return false;
  const int price = m_Skin->Price();
  if (Framework::Coins::Value() >= price) {
    m_Skin->Buy();
    Framework::Coins::SetValue(Framework::Coins::Value() - price);
    Select();
    return true;
  }
  UIManager::DoShake(transform());
  if (UIManager* ui = UIManager::Existing()) {
    if (UICoins* coins = ui->CoinsUI()) UIManager::DoShake(coins->transform());
    if (UIShopWindow* window = ui->ShopWindow())
      if (UIPreviewBuyButton* buy = window->PreviewBuyButton()) UIManager::DoShake(buy->transform());
  }
  Preview();
  return false;
}

void UISkinShopScrollItem::Preview() {
  UIManager* ui = UIManager::Existing();
  UIShopWindow* window = ui ? ui->ShopWindow() : nullptr;
  if (auto* page = window ? dynamic_cast<UISkinShopPage*>(window->CurrentPage()) : nullptr) page->PreviewSkin(this);
}

void UISkinShopScrollItem::Select() {
  if (!m_Skin || m_Skin->IsSelected()) return;
  m_Skin->Select();
  if (UIManager* ui = UIManager::Existing())
    if (UIShopWindow* window = ui->ShopWindow()) window->Refresh();
}

}  // namespace Framework::UI::Shop
