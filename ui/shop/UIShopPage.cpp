#include "ui/shop/UIShopPage.h"

#include "character/SkinData.h"
#include "ui/UIManager.h"
#include "ui/shop/SkinPreview.h"
#include "ui/shop/UIShopWindow.h"

namespace Framework::UI::Shop {

Controller::Character::CharacterSkin* UIShopPage::SetSkinInContainer(const Framework::Skins::SkinData* skinData) {
  UIManager* ui = UIManager::Existing();
  UIShopWindow* window = ui ? ui->ShopWindow() : nullptr;
  if (!window) window = GetComponentInParent<UIShopWindow>();
  Engine::Transform* container = window ? window->PlayerSkinContainer() : nullptr;
  return ShowSkinModel(container, skinData ? skinData->SkinPrefab() : nullptr);
}

}  // namespace Framework::UI::Shop
