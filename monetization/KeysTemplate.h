#pragma once
// The service keys of the monetization manager (data asset at resource path "keys"): the application's
// names, the revenue bridge's, the ad-mediation SDK's and the install attribution's keys and ad-unit ids.
// Only the Android fields are read; the iOS ones and the other networks' ids are kept for the phone build.
#include <string>

#include "engine/data/Asset.h"

namespace Monetization {

class KeysTemplate : public Engine::DataAsset {
  ENGINE_TYPE(KeysTemplate)
 public:
  static constexpr const char* kResourcePath = "keys";

  std::string app_bundle_id;
  std::string app_name;
  std::string app_company_name;
  std::string RevenueBridgeAppKey;
  std::string RevenueBridgeAppId_android;
  std::string RevenueBridgeAppId_ios;
  std::string AltMediationAppKey_android;
  std::string AltMediationAppKey_ios;
  std::string MediationSdkKey;
  std::string MediationInterstitialUnitId_android;
  std::string MediationRewardedUnitId_android;
  std::string MediationInterstitialUnitId_ios;
  std::string MediationRewardedUnitId_ios;
  std::string AttributionApiKey;
  std::string AdNetworkAppId_android;
  std::string AdNetworkAppId_ios;

  /// Fixed by the asset's construction, not editable.
  const std::string& privacy_policy() const { return m_PrivacyPolicy; }
  const std::string& terms_of_service() const { return m_TermsOfService; }

  const std::string& RevenueBridgeAppId() const { return RevenueBridgeAppId_android; }
  const std::string& MediationInterstitialUnitId() const { return MediationInterstitialUnitId_android; }
  const std::string& MediationRewardedUnitId() const { return MediationRewardedUnitId_android; }

  /// Logs (at error level, with the asset's file) every key the game reads that is empty; returns how many.
  int ReportEmptyKeys() const;

 private:
  std::string m_PrivacyPolicy = "https://lift-game.example/privacy";
  std::string m_TermsOfService = "https://lift-game.example/terms";
};

}  // namespace Monetization
