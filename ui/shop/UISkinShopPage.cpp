#include "ui/shop/UISkinShopPage.h"

#include "character/CharacterSkin.h"
#include "character/SkinData.h"
#include "character/SkinManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "framework/SaveManager.h"
#include "ui/UIManager.h"
#include "ui/shop/UIPreviewBuyButton.h"
#include "ui/shop/UIShopWindow.h"
#include "ui/shop/UISkinShopScroll.h"
#include "ui/shop/UISkinShopScrollItem.h"

namespace Framework::UI::Shop {

namespace {
UIPreviewBuyButton* PreviewBuyButtonOf(const Engine::Component* page) {
  UIManager* ui = UIManager::Existing();
  UIShopWindow* window = ui ? ui->ShopWindow() : nullptr;
  if (!window) window = page->GetComponentInParent<UIShopWindow>();
  return window ? window->PreviewBuyButton() : nullptr;
}
}  // namespace

void UISkinShopPage::Awake() {
  if (UIPreviewBuyButton* buy = PreviewBuyButtonOf(this))
    if (Engine::Button* button = buy->m_Button.Get()) button->onClick.Add({this, &UISkinShopPage::OnClickBuyPreview});
}

void UISkinShopPage::OnDestroy() {
  if (!UIManager::Existing()) return;
  if (UIPreviewBuyButton* buy = PreviewBuyButtonOf(this))
    if (Engine::Button* button = buy->m_Button.Get())
      button->onClick.Remove({this, &UISkinShopPage::OnClickBuyPreview});
}

void UISkinShopPage::Refresh() {
  auto* skins = Framework::Skins::SkinManager::Instance();
  SetSkinInContainer(skins->GetSkinData(SaveManager::SavedPlayerSkin()).get());
  if (UIPreviewBuyButton* buy = PreviewBuyButtonOf(this)) buy->gameObject()->SetActive(false);
  if (UISkinShopScroll* scroll = m_Scroll.Get()) scroll->Refresh();
}

Controller::Character::CharacterSkin* UISkinShopPage::SetSkinInContainer(const Framework::Skins::SkinData* skinData) {
  Controller::Character::CharacterSkin* model = UIShopPage::SetSkinInContainer(skinData);
  if (!model) return nullptr;
  if (m_Page == ShopPage::EnemyCharacters) {
    if (auto* sprite = model->GetComponentInChildren<Engine::SpriteRenderer>(true)) {
      sprite->SetSortingLayerName("SpriteRenderer-Shop");
      model->transform()->SetLocalPosition({0, 1, 0});
      model->transform()->SetLocalScale(Engine::Vec3::one * 0.35f);
    }
  } else if (auto* animator = model->GetComponent<Engine::Animator>()) {
    animator->SetRuntimeAnimatorController(m_SkinAnimator);
  }
  return model;
}

void UISkinShopPage::PreviewSkin(UISkinShopScrollItem* skinItem) {
  m_PreviewSkinItem = skinItem;
  if (!skinItem || !skinItem->Skin()) return;
  SetSkinInContainer(Framework::Skins::SkinManager::Instance()->GetSkinData(skinItem->Skin()->Name()).get());
  if (UIPreviewBuyButton* buy = PreviewBuyButtonOf(this)) {
    buy->gameObject()->SetActive(true);
    buy->SetPrice(skinItem->Skin()->Price());
  }
}

void UISkinShopPage::OnClickBuyPreview() {
  if (!gameObject()->activeInHierarchy()) return;
  if (UISkinShopScrollItem* item = m_PreviewSkinItem.Get()) item->Buy();
}

}  // namespace Framework::UI::Shop
