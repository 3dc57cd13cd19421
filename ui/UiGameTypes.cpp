#include "ui/UiGameTypes.h"

#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "character/CharacterMonitor.h"
#include "framework/LoadScreen.h"
#include "lift/UITimer.h"
#include "ui/CoinsGift.h"
#include "ui/GameSettings.h"
#include "ui/GiftData.h"
#include "ui/Indicator.h"
#include "ui/OffScreenIndicator.h"
#include "ui/UIBaseWindow.h"
#include "ui/UICoinAnimation.h"
#include "ui/UICoins.h"
#include "ui/UIExitButton.h"
#include "ui/UIFinishWindow.h"
#include "ui/UIGiftButton.h"
#include "ui/UIGiftListItem.h"
#include "ui/UIGiftListPopup.h"
#include "ui/UIGiftTimer.h"
#include "ui/UIHealthFlashMonitor.h"
#include "ui/UIHealthMonitor.h"
#include "ui/UIInputElement.h"
#include "ui/UIInteractButton.h"
#include "ui/UIChat.h"
#include "ui/UIManager.h"
#include "ui/UIPauseWindow.h"
#include "ui/UIMenuWindow.h"
#include "ui/UINicknameInput.h"
#include "social/FakeChat.h"
#include "ui/UIPowerUpButton.h"
#include "ui/UIPowerUpTimer.h"
#include "ui/UIStaminaBar.h"
#include "ui/UIStartButton.h"
#include "ui/UIWindowManager.h"
#include "ui/shop/ShopTypes.h"
#include "ui/shop/UIShopWindow.h"

void RegisterSocialUiTypes();

void RegisterUiGameTypes() {
  using namespace Framework::UI;
  using Engine::TypeRegistry;

  // The power-up buttons name their keys ("Alpha1"): the key names are registered here too (again, when
  // the input's own registration ran; that is harmless), so every world that loads the HUD reads them.
  Engine::RegisterInputTypes();

  // Manager and windows. The chat UI of the UI manager is read from data once it exists.
  TypeRegistry::Register<UIManager>("Framework.UI.UIManager")
      .Field("m_Input", &UIManager::m_Input)
      .Field("m_GameUI", &UIManager::m_GameUI)
      .Field("m_MenuUI", &UIManager::m_MenuUI)
      .Field("m_LoadScreen", &UIManager::m_LoadScreen)
      .Field("m_MenuWindow", &UIManager::m_MenuWindow)
      .Field("m_CoinsUI", &UIManager::m_CoinsUI)
      .Field("m_FakeChat", &UIManager::m_FakeChat)
      .Field("m_PauseWindow", &UIManager::m_PauseWindow)
      .Field("m_ShopWindow", &UIManager::m_ShopWindow)
      .Field("m_ChatUI", &UIManager::m_ChatUI);
  TypeRegistry::Register<UIWindowManager>("Framework.UI.UIWindowManager");
  TypeRegistry::Register<UIBaseWindow>("Framework.UI.UIBaseWindow")
      .Field("m_DefaultButton", &UIBaseWindow::m_DefaultButton)
      .Field("m_CancelButton", &UIBaseWindow::m_CancelButton)
      .Field("m_NavigationRoot", &UIBaseWindow::m_NavigationRoot);
  TypeRegistry::Register<UIPauseWindow>("Framework.UI.UIPauseWindow")
      .Base<UIBaseWindow>()
      .Field("m_ResumeButton", &UIPauseWindow::m_ResumeButton)
      .Field("m_SettingsButton", &UIPauseWindow::m_SettingsButton)
      .Field("m_ExitButton", &UIPauseWindow::m_ExitButton)
      .Field("m_SettingsWindow", &UIPauseWindow::m_SettingsWindow);
  TypeRegistry::Register<UIMenuWindow>("Framework.UI.UIMenuWindow").Base<UIBaseWindow>();
  TypeRegistry::Register<UIFinishWindow>("Framework.UI.UIFinishWindow")
      .Base<UIBaseWindow>()
      .Field("m_LoseCoinAmount", &UIFinishWindow::m_LoseCoinAmount, {0, 1000000})
      .Field("m_WinCoinAmount", &UIFinishWindow::m_WinCoinAmount, {0, 1000000})
      .Field("m_TitleText", &UIFinishWindow::m_TitleText)
      .Field("m_Coins", &UIFinishWindow::m_Coins)
      .Field("m_CoinAnimationPrefab", &UIFinishWindow::m_CoinAnimationPrefab)
      .Field("m_CoinAnimationPlacement", &UIFinishWindow::m_CoinAnimationPlacement)
      .Field("m_CloseButton", &UIFinishWindow::m_CloseButton)
      .Field("m_RestartButton", &UIFinishWindow::m_RestartButton)
      .Field("m_NextButton", &UIFinishWindow::m_NextButton)
      .Field("m_FinishType", &UIFinishWindow::m_FinishType);
  TypeRegistry::Register<UIStartButton>("Framework.UI.UIStartButton");
  TypeRegistry::Register<UIExitButton>("Framework.UI.UIExitButton");
  TypeRegistry::Register<UINicknameInput>("Framework.UI.UINicknameInput")
      .Field("m_InputField", &UINicknameInput::m_InputField);
  RegisterSettingsTypes();

  // Coins and gifts.
  TypeRegistry::Register<UICoins>("Framework.UI.UICoins")
      .Field("m_ValueText", &UICoins::m_ValueText)
      .Field("m_BackgroundImage", &UICoins::m_BackgroundImage)
      .Field("m_AddCoinsButton", &UICoins::m_AddCoinsButton);
  TypeRegistry::Register<UICoinAnimation>("Framework.UI.UICoinAnimation")
      .Field("m_CoinPrefab", &UICoinAnimation::m_CoinPrefab)
      .Field("m_CoinsAmount", &UICoinAnimation::m_CoinsAmount);
  TypeRegistry::Register<GiftData>("Framework.UI.GiftData")
      .Field("m_Title", &GiftData::m_Title)
      .Field("m_Sprite", &GiftData::m_Sprite)
      .Field("m_Time", &GiftData::m_Time);
  TypeRegistry::Register<CoinsGift>("Framework.UI.CoinsGift").Base<GiftData>().Field("m_Amount", &CoinsGift::m_Amount, {0, 1000000});
  TypeRegistry::Register<UIGiftListPopup>("Framework.UI.UIGiftListPopup")
      .Base<UIBaseWindow>()
      .Field("m_CloseButton", &UIGiftListPopup::m_CloseButton)
      .Field("m_Backdrop", &UIGiftListPopup::m_Backdrop)
      .Field("m_Gifts", &UIGiftListPopup::m_Gifts)
      .Field("m_ItemPrefab", &UIGiftListPopup::m_ItemPrefab)
      .Field("m_Content", &UIGiftListPopup::m_Content);
  TypeRegistry::Register<UIGiftListItem>("Framework.UI.UIGiftListItem")
      .Field("m_TitleText", &UIGiftListItem::m_TitleText)
      .Field("m_IconImage", &UIGiftListItem::m_IconImage)
      .Field("m_Timer", &UIGiftListItem::m_Timer)
      .Field("m_NotReadyParent", &UIGiftListItem::m_NotReadyParent)
      .Field("m_ReadyParent", &UIGiftListItem::m_ReadyParent)
      .Field("m_CollectButton", &UIGiftListItem::m_CollectButton);
  TypeRegistry::Register<UIGiftButton>("Framework.UI.UIGiftButton")
      .Field("m_Popup", &UIGiftButton::m_Popup)
      .Field("m_Timer", &UIGiftButton::m_Timer)
      .Field("m_ReadyContent", &UIGiftButton::m_ReadyContent)
      .Field("m_NotReadyContent", &UIGiftButton::m_NotReadyContent);
  // The timer's own fields are named here too, so the gift timer reads them whatever the order of
  // registration.
  TypeRegistry::Register<UIGiftTimer>("Framework.UI.UIGiftTimer")
      .Base<UITimer>()
      .Field("changeStep", &UITimer::changeStep)
      .Field("endValue", &UITimer::endValue);

  // HUD markers.
  TypeRegistry::Register<Indicator>("Framework.UI.Indicator")
      .Field("m_Text", &Indicator::m_Text)
      .Field("m_Arrow", &Indicator::m_Arrow)
      .Field("m_Image", &Indicator::m_Image);
  TypeRegistry::Register<OffScreenIndicator>("Framework.UI.OffScreenIndicator")
      .Base<Controller::Character::CharacterMonitor>()
      .Field("m_ScreenBoundOffset", &OffScreenIndicator::m_ScreenBoundOffset);

  // HUD monitors of the local player's character.
  using Controller::Character::CharacterMonitor;
  TypeRegistry::Register<UIPowerUpTimer>("Framework.UI.UIPowerUpTimer")
      .Base<UITimer>()
      .Field("changeStep", &UITimer::changeStep)
      .Field("endValue", &UITimer::endValue)
      .Field("m_TimerImage", &UIPowerUpTimer::m_TimerImage);
  TypeRegistry::Register<UIPowerUpButton>("Framework.UI.UIPowerUpButton")
      .Base<CharacterMonitor>()
      .Field("m_Price", &UIPowerUpButton::m_Price)
      .Field("m_PowerUp", &UIPowerUpButton::m_PowerUp)
      .Field("m_UseKeyCode", &UIPowerUpButton::m_UseKeyCode)
      .Field("m_UITimer", &UIPowerUpButton::m_UITimer)
      .Field("m_PriceObject", &UIPowerUpButton::m_PriceObject)
      .Field("m_PriceText", &UIPowerUpButton::m_PriceText);
  TypeRegistry::Register<UIInteractButton>("Framework.UI.UIInteractButton").Base<CharacterMonitor>();
  TypeRegistry::Register<UIHealthMonitor>("Framework.UI.UIHealthMonitor")
      .Base<CharacterMonitor>()
      .Field("m_HealthItemPrefab", &UIHealthMonitor::m_HealthItemPrefab)
      .Field("m_Content", &UIHealthMonitor::m_Content);
  TypeRegistry::Register<UIHealthFlashMonitor>("Framework.UI.UIHealthFlashMonitor")
      .Base<CharacterMonitor>()
      .Field("m_FlashImage", &UIHealthFlashMonitor::m_FlashImage)
      .Field("m_FadeDuration", &UIHealthFlashMonitor::m_FadeDuration);
  TypeRegistry::Register<UIStaminaBar>("Framework.UI.UIStaminaBar")
      .Base<CharacterMonitor>()
      .Field("m_StaminaBar", &UIStaminaBar::m_StaminaBar);
  TypeRegistry::Register<UIInputElement>("Framework.UI.UIInputElement").Base<CharacterMonitor>();

  RegisterShopTypes();
  RegisterSocialUiTypes();
}
