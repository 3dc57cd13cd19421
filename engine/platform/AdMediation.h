#pragma once
// The ad-mediation service: full-screen interstitial and rewarded ads, each kept by ad-unit id.
// Results arrive through the listeners, later than the call that caused them (a load is answered by
// loaded or load failed, a show by displayed then hidden, or by display failed), always on the main loop.
//
//   mediation.AddSdkInitializedListener([](const AdSdkConfiguration&) { ... });
//   mediation.SetSdkKey(key);
//   mediation.InitializeSdk();
//   mediation.AddInterstitialListeners({.onLoaded = ..., .onLoadFailed = ...});
//   mediation.LoadInterstitial(unitId);
//
// The desktop build's provider shows the game's own house ads (HouseAdMediation); the phone build puts
// its ad network's SDK behind the same interface.
#include <functional>
#include <string>

namespace Engine {

/// What the ad network tells about one ad (the revenue bridge takes it as it is).
struct AdInfo {
  std::string adUnitIdentifier;
  /// "INTER" or "REWARDED".
  std::string adFormat;
  std::string networkName;
  std::string placement;
  std::string creativeIdentifier;
  /// What the impression earned [Units: `currency`]; house ads earn 0.
  double revenue = 0;
  std::string currency = "USD";
};

struct AdErrorInfo {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct AdSdkConfiguration {
  std::string countryCode;
  bool isTestMode = false;
};

/// The callbacks of one ad format; each gets the ad-unit id first. Any may be empty.
struct AdListeners {
  std::function<void(const std::string& unit, const AdInfo&)> onLoaded;
  std::function<void(const std::string& unit, const AdErrorInfo&)> onLoadFailed;
  std::function<void(const std::string& unit, const AdInfo&)> onDisplayed;
  std::function<void(const std::string& unit, const AdInfo&)> onClicked;
  /// The player closed the ad.
  std::function<void(const std::string& unit, const AdInfo&)> onHidden;
  std::function<void(const std::string& unit, const AdErrorInfo&, const AdInfo&)> onDisplayFailed;
  /// A paid impression (called once per shown ad).
  std::function<void(const std::string& unit, const AdInfo&)> onRevenuePaid;
  /// Rewarded ads only: the ad was watched to its end.
  std::function<void(const std::string& unit, const AdReward&, const AdInfo&)> onReceivedReward;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void AddSdkInitializedListener(std::function<void(const AdSdkConfiguration&)> listener) = 0;
  /// Starts the SDK; the initialised listeners are called once it is ready.
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;
  /// The "do not sell my personal information" flag.
  virtual void SetDoNotSell(bool doNotSell) = 0;

  virtual void AddInterstitialListeners(AdListeners listeners) = 0;
  virtual void LoadInterstitial(const std::string& unit) = 0;
  virtual bool IsInterstitialReady(const std::string& unit) const = 0;
  virtual void ShowInterstitial(const std::string& unit, const std::string& placement = {},
                                const std::string& customData = {}) = 0;

  virtual void AddRewardedListeners(AdListeners listeners) = 0;
  virtual void LoadRewardedAd(const std::string& unit) = 0;
  virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
  virtual void ShowRewardedAd(const std::string& unit, const std::string& placement = {},
                              const std::string& customData = {}) = 0;
};

}  // namespace Engine
