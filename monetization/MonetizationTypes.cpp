#include "monetization/MonetizationTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/KeysTemplate.h"
#include "monetization/MonetizationManager.h"
#include "monetization/NoConnectionPopup.h"
#include "monetization/Share_Heart.h"

void RegisterMonetizationTypes() {
  using namespace Monetization;
  using Engine::TypeRegistry;
  TypeRegistry::Register<KeysTemplate>("Monetization.KeysTemplate")
      .Field("app_bundle_id", &KeysTemplate::app_bundle_id)
      .Field("app_name", &KeysTemplate::app_name)
      .Field("app_company_name", &KeysTemplate::app_company_name)
      .Field("RevenueBridgeAppKey", &KeysTemplate::RevenueBridgeAppKey)
      .Field("RevenueBridgeAppId_android", &KeysTemplate::RevenueBridgeAppId_android)
      .Field("RevenueBridgeAppId_ios", &KeysTemplate::RevenueBridgeAppId_ios)
      .Field("AltMediationAppKey_android", &KeysTemplate::AltMediationAppKey_android)
      .Field("AltMediationAppKey_ios", &KeysTemplate::AltMediationAppKey_ios)
      .Field("MediationSdkKey", &KeysTemplate::MediationSdkKey)
      .Field("MediationInterstitialUnitId_android", &KeysTemplate::MediationInterstitialUnitId_android)
      .Field("MediationRewardedUnitId_android", &KeysTemplate::MediationRewardedUnitId_android)
      .Field("MediationInterstitialUnitId_ios", &KeysTemplate::MediationInterstitialUnitId_ios)
      .Field("MediationRewardedUnitId_ios", &KeysTemplate::MediationRewardedUnitId_ios)
      .Field("AttributionApiKey", &KeysTemplate::AttributionApiKey)
      .Field("AdNetworkAppId_android", &KeysTemplate::AdNetworkAppId_android)
      .Field("AdNetworkAppId_ios", &KeysTemplate::AdNetworkAppId_ios);
  TypeRegistry::Register<MonetizationManager>(MonetizationManager::kFullTypeName)
      .Field("_contentTimer", &MonetizationManager::_contentTimer)
      .Field("_textTimer", &MonetizationManager::_textTimer)
      .Field("_progressTimer", &MonetizationManager::_progressTimer)
      .Field("_timeAds", &MonetizationManager::_timeAds)
      .Field("FirstButton", &MonetizationManager::FirstButton);
  TypeRegistry::Register<Share_Heart>("Monetization.Share_Heart")
      .Field("share_subject", &Share_Heart::share_subject)
      .Field("share_msg", &Share_Heart::share_msg)
      .Field("heartButton", &Share_Heart::heartButton)
      .Field("shareButton", &Share_Heart::shareButton)
      .Field("heart_Count", &Share_Heart::heart_Count)
      .Field("share_Count", &Share_Heart::share_Count);
  TypeRegistry::Register<NoConnectionPopup>("Monetization.NoConnectionPopup");
}
