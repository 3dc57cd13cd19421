#include "engine/platform/FakeAdMediation.h"

#include <stdexcept>

namespace Engine {

AdInfo FakeAdMediation::Info(const char* format, const std::string& unit, double revenue) const {
  AdInfo info;
  info.adUnitIdentifier = unit;
  info.adFormat = format;
  info.networkName = "FakeNetwork";
  info.revenue = revenue;
  return info;
}

void FakeAdMediation::ShowInterstitial(const std::string& unit, const std::string& placement, const std::string& data) {
  interstitialShows.push_back({unit, placement, data});
  interstitialReady = false;
}

void FakeAdMediation::ShowRewardedAd(const std::string& unit, const std::string& placement, const std::string& data) {
  if (throwOnRewardedShow) throw std::runtime_error("the rewarded ad's native bridge failed");
  rewardedShows.push_back({unit, placement, data});
  rewardedReady = false;
}

void FakeAdMediation::FinishInitialization() {
  initialized = true;
  auto listeners = m_Init;
  for (auto& l : listeners) l(AdSdkConfiguration{"US", true});
}

void FakeAdMediation::FinishInterstitialLoad(bool ok) {
  const std::string unit = interstitialLoads.empty() ? std::string() : interstitialLoads.back();
  interstitialReady = ok;
  auto listeners = m_Interstitial;
  for (auto& l : listeners) {
    if (ok && l.onLoaded) l.onLoaded(unit, Info("INTER", unit, 0));
    if (!ok && l.onLoadFailed) l.onLoadFailed(unit, AdErrorInfo{204, "no fill"});
  }
}

void FakeAdMediation::FinishRewardedLoad(bool ok) {
  const std::string unit = rewardedLoads.empty() ? std::string() : rewardedLoads.back();
  rewardedReady = ok;
  auto listeners = m_Rewarded;
  for (auto& l : listeners) {
    if (ok && l.onLoaded) l.onLoaded(unit, Info("REWARDED", unit, 0));
    if (!ok && l.onLoadFailed) l.onLoadFailed(unit, AdErrorInfo{204, "no fill"});
  }
}

void FakeAdMediation::DisplayInterstitial(double revenue, bool hide) {
  const std::string unit = interstitialShows.empty() ? std::string() : interstitialShows.back().unit;
  AdInfo info = Info("INTER", unit, revenue);
  if (!interstitialShows.empty()) info.placement = interstitialShows.back().placement;
  auto listeners = m_Interstitial;
  for (auto& l : listeners)
    if (l.onDisplayed) l.onDisplayed(unit, info);
  for (auto& l : listeners)
    if (l.onRevenuePaid) l.onRevenuePaid(unit, info);
  if (hide)
    for (auto& l : listeners)
      if (l.onHidden) l.onHidden(unit, info);
}

void FakeAdMediation::FailInterstitialDisplay() {
  const std::string unit = interstitialShows.empty() ? std::string() : interstitialShows.back().unit;
  auto listeners = m_Interstitial;
  for (auto& l : listeners)
    if (l.onDisplayFailed) l.onDisplayFailed(unit, AdErrorInfo{-23, "display failed"}, Info("INTER", unit, 0));
}

void FakeAdMediation::HideRewarded(bool watchedToEnd) {
  const std::string unit = rewardedShows.empty() ? std::string() : rewardedShows.back().unit;
  const AdInfo info = Info("REWARDED", unit, 0.01);
  auto listeners = m_Rewarded;
  for (auto& l : listeners)
    if (l.onDisplayed) l.onDisplayed(unit, info);
  if (watchedToEnd)
    for (auto& l : listeners)
      if (l.onReceivedReward) l.onReceivedReward(unit, AdReward{"coins", 1}, info);
  for (auto& l : listeners)
    if (l.onHidden) l.onHidden(unit, info);
}

bool FakeAttribution::Initialize(const std::string& key) {
  calls.push_back("Initialize");
  apiKey = key;
  return !key.empty();
}
void FakeAttribution::SetAppStoreType(AppStoreType type) {
  calls.push_back("SetAppStoreType");
  store = type;
}
void FakeAttribution::SetCustomerUserId(const std::string& id) {
  calls.push_back("SetCustomerUserId");
  customerUserId = id;
}
std::string FakeAttribution::CustomerUserId() const {
  calls.push_back("CustomerUserId");
  return customerUserId;
}
void FakeAttribution::Connect() {
  calls.push_back("Connect");
  connected = !apiKey.empty();
}
void FakeAttribution::LogEvent(const std::string& name, const nlohmann::json& params) {
  if (connected) events.emplace_back(name, params);
}

bool FakeRevenueBridge::Initialize(const std::string& id, const std::string& key) {
  appId = id;
  appKey = key;
  initialized = !id.empty() && !key.empty();
  return initialized;
}

}  // namespace Engine
