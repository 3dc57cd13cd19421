#pragma once
// Test doubles of the ad, attribution and revenue services: they record every call, and a test answers
// the ad SDK's loads and shows by hand (FinishLoad, Display, Hide, ...), as the network would later.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/AdMediation.h"
#include "engine/platform/Attribution.h"

namespace Engine {

class FakeAdMediation final : public AdMediation {
 public:
  struct Shown {
    std::string unit, placement, customData;
  };
  std::string sdkKey;
  bool initializeCalled = false, initialized = false, doNotSell = false;
  /// Every load asked for, in order (interstitials and rewarded ads apart).
  std::vector<std::string> interstitialLoads, rewardedLoads;
  std::vector<Shown> interstitialShows, rewardedShows;
  /// Whether the unit reports an ad ready (set by FinishLoad, cleared by a show).
  bool interstitialReady = false, rewardedReady = false;
  /// Thrown by ShowRewardedAd, as a native SDK's bridge may.
  bool throwOnRewardedShow = false;

  void SetSdkKey(const std::string& key) override { sdkKey = key; }
  void AddSdkInitializedListener(std::function<void(const AdSdkConfiguration&)> l) override { m_Init.push_back(l); }
  void InitializeSdk() override { initializeCalled = true; }
  bool IsInitialized() const override { return initialized; }
  void SetDoNotSell(bool v) override { doNotSell = v; }
  void AddInterstitialListeners(AdListeners l) override { m_Interstitial.push_back(std::move(l)); }
  void LoadInterstitial(const std::string& unit) override { interstitialLoads.push_back(unit); }
  bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
  void ShowInterstitial(const std::string& unit, const std::string& placement, const std::string& data) override;
  void AddRewardedListeners(AdListeners l) override { m_Rewarded.push_back(std::move(l)); }
  void LoadRewardedAd(const std::string& unit) override { rewardedLoads.push_back(unit); }
  bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
  void ShowRewardedAd(const std::string& unit, const std::string& placement, const std::string& data) override;

  // The SDK's answers.
  void FinishInitialization();
  /// Answers the last load: loaded (`ok`) or load failed.
  void FinishInterstitialLoad(bool ok);
  void FinishRewardedLoad(bool ok);
  /// The shown interstitial: displayed and its paid impression of `revenue`, then (if `hide`) hidden.
  void DisplayInterstitial(double revenue, bool hide = true);
  void FailInterstitialDisplay();
  void HideRewarded(bool watchedToEnd);
  size_t interstitialListenerCount() const { return m_Interstitial.size(); }
  size_t rewardedListenerCount() const { return m_Rewarded.size(); }

 private:
  AdInfo Info(const char* format, const std::string& unit, double revenue) const;
  std::vector<std::function<void(const AdSdkConfiguration&)>> m_Init;
  std::vector<AdListeners> m_Interstitial, m_Rewarded;
};

class FakeAttribution final : public Attribution {
 public:
  std::string apiKey, customerUserId, installId = "00000000-0000-4000-8000-000000000000";
  AppStoreType store = AppStoreType::Desktop;
  bool connected = false;
  /// Every call in order ("Initialize", "SetAppStoreType", "SetCustomerUserId", "CustomerUserId", "Connect").
  mutable std::vector<std::string> calls;
  std::vector<std::pair<std::string, nlohmann::json>> events;

  std::string PlatformName() const override { return "FakeAttribution"; }
  bool Initialize(const std::string& key) override;
  void SetAppStoreType(AppStoreType type) override;
  void SetCustomerUserId(const std::string& id) override;
  std::string CustomerUserId() const override;
  std::string InstallId() const override { return connected ? installId : std::string(); }
  void Connect() override;
  bool IsConnected() const override { return connected; }
  void LogEvent(const std::string& name, const nlohmann::json& params) override;
};

class FakeRevenueBridge final : public RevenueBridge {
 public:
  std::string appId, appKey;
  bool initialized = false;
  std::vector<AdRevenueRecord> records;
  bool Initialize(const std::string& id, const std::string& key) override;
  bool IsInitialized() const override { return initialized; }
  void TrackAdRevenue(const AdRevenueRecord& record) override { records.push_back(record); }
};

}  // namespace Engine
