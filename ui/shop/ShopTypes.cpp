#include "ui/shop/ShopTypes.h"

#include "engine/animation/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/shop/SkinShopRotation.h"
#include "ui/shop/UICurrentSkin.h"
#include "ui/shop/UIPreviewBuyButton.h"
#include "ui/shop/UIPreviewCameraImage.h"
#include "ui/shop/UISetShopPageButton.h"
#include "ui/shop/UIShopPage.h"
#include "ui/shop/UIShopWindow.h"
#include "ui/shop/UISkinShopPage.h"
#include "ui/shop/UISkinShopResizer.h"
#include "ui/shop/UISkinShopScroll.h"
#include "ui/shop/UISkinShopScrollItem.h"

void RegisterShopTypes() {
  using namespace Framework::UI::Shop;
  using Engine::TypeRegistry;

  TypeRegistry::RegisterEnum<ShopPage>({{"PlayerCharacters", 0}, {"EnemyCharacters", 1}, {"Coins", 2}});
  TypeRegistry::Register<UIShopWindow>("Framework.UI.Shop.UIShopWindow")
      .Base<Framework::UI::UIBaseWindow>()
      .Field("m_PlayerSkinContainer", &UIShopWindow::m_PlayerSkinContainer)
      .Field("m_PreviewBuyButton", &UIShopWindow::m_PreviewBuyButton)
      .Field("m_CloseButton", &UIShopWindow::m_CloseButton);
  TypeRegistry::Register<UIShopPage>("Framework.UI.Shop.UIShopPage").Field("m_Page", &UIShopPage::m_Page);
  TypeRegistry::Register<UISkinShopPage>("Framework.UI.Shop.UISkinShopPage")
      .Base<UIShopPage>()
      .Field("m_Scroll", &UISkinShopPage::m_Scroll)
      .Field("m_SkinAnimator", &UISkinShopPage::m_SkinAnimator);
  TypeRegistry::Register<UISkinShopScroll>("Framework.UI.Shop.UISkinShopScroll")
      .Field("m_ItemPrefab", &UISkinShopScroll::m_ItemPrefab)
      .Field("m_Content", &UISkinShopScroll::m_Content)
      .Field("m_Columns", &UISkinShopScroll::m_Columns, {1, 64})
      .Field("m_Spacing", &UISkinShopScroll::m_Spacing);
  TypeRegistry::Register<UISkinShopScrollItem>("Framework.UI.Shop.UISkinShopScrollItem")
      .Field("m_IconImage", &UISkinShopScrollItem::m_IconImage)
      .Field("m_BackgroundImage", &UISkinShopScrollItem::m_BackgroundImage)
      .Field("m_PriceText", &UISkinShopScrollItem::m_PriceText)
      .Field("m_PriceObject", &UISkinShopScrollItem::m_PriceObject)
      .Field("m_SelectedObject", &UISkinShopScrollItem::m_SelectedObject)
      .Field("m_NameText", &UISkinShopScrollItem::m_NameText);
  TypeRegistry::Register<UIPreviewBuyButton>("Framework.UI.Shop.UIPreviewBuyButton")
      .Field("m_Button", &UIPreviewBuyButton::m_Button)
      .Field("m_PriceText", &UIPreviewBuyButton::m_PriceText);
  TypeRegistry::Register<UISetShopPageButton>("Framework.UI.Shop.UISetShopPageButton")
      .Field("m_PageToOpen", &UISetShopPageButton::m_PageToOpen)
      .Field("m_Active", &UISetShopPageButton::m_Active)
      .Field("m_Inactive", &UISetShopPageButton::m_Inactive);
  TypeRegistry::Register<SkinShopRotation>("Framework.UI.Shop.SkinShopRotation");
  TypeRegistry::Register<UISkinShopResizer>("Framework.UI.Shop.UISkinShopResizer")
      .Field("m_MinScale", &UISkinShopResizer::m_MinScale)
      .Field("m_MaxScale", &UISkinShopResizer::m_MaxScale)
      .Field("m_ReferenceAspect", &UISkinShopResizer::m_ReferenceAspect);
  TypeRegistry::Register<UICurrentSkin>("Framework.UI.Shop.UICurrentSkin")
      .Field("m_SkinAnimator", &UICurrentSkin::m_SkinAnimator)
      .Field("m_Container", &UICurrentSkin::m_Container);
  TypeRegistry::Register<UIPreviewCameraImage>("Framework.UI.Shop.UIPreviewCameraImage")
      .Field("m_Camera", &UIPreviewCameraImage::m_Camera);
}
