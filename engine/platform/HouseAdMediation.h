#pragma once
// The desktop's ad provider: the game's own house ads (the "HouseAds" catalog) shown full screen by a
// HouseAdView. It answers like an ad network's SDK: a load is answered at the end of the frame with
// loaded, or with load failed when no ads are authored, the SDK is not initialised or the unit id is
// empty, or by chance at the configured failure rate (for testing the back-off); a show of a ready ad
// puts the view on screen and reports displayed and a paid impression of value 0, then hidden when the
// player closes it; a rewarded ad reports its reward only when it was watched to its end.
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/AdMediation.h"

namespace Engine {

class HouseAdCatalog;

class HouseAdMediation final : public AdMediation {
 public:
  static constexpr const char* kNetworkName = "HouseAds";
  struct Options {
    /// Chance that a load fails with "no fill" [Limit: 0..1].
    float failureRate = 0;
    /// Seeds the failure draws (never the game's own random source, so ads do not change a match).
    uint32_t seed = 1;
    /// The catalog's resource path.
    std::string catalog = "HouseAds";
  };
  HouseAdMediation() : HouseAdMediation(Options{}) {}
  explicit HouseAdMediation(Options options);
  ~HouseAdMediation() override;

  void SetSdkKey(const std::string& key) override { m_SdkKey = key; }
  void AddSdkInitializedListener(std::function<void(const AdSdkConfiguration&)> listener) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return m_Initialized; }
  void SetDoNotSell(bool doNotSell) override { m_DoNotSell = doNotSell; }
  bool doNotSell() const { return m_DoNotSell; }

  void AddInterstitialListeners(AdListeners listeners) override;
  void LoadInterstitial(const std::string& unit) override { Load(Format::Interstitial, unit); }
  bool IsInterstitialReady(const std::string& unit) const override { return IsReady(Format::Interstitial, unit); }
  void ShowInterstitial(const std::string& unit, const std::string& placement, const std::string& customData) override {
    Show(Format::Interstitial, unit, placement);
  }

  void AddRewardedListeners(AdListeners listeners) override;
  void LoadRewardedAd(const std::string& unit) override { Load(Format::Rewarded, unit); }
  bool IsRewardedAdReady(const std::string& unit) const override { return IsReady(Format::Rewarded, unit); }
  void ShowRewardedAd(const std::string& unit, const std::string& placement, const std::string& customData) override {
    Show(Format::Rewarded, unit, placement);
  }

  const Options& options() const { return m_Options; }

 private:
  enum class Format { Interstitial, Rewarded };
  struct Unit {
    bool loading = false;
    bool ready = false;
    bool showing = false;
    size_t ad = 0;
  };
  using Key = std::pair<Format, std::string>;

  void Load(Format format, const std::string& unit);
  bool IsReady(Format format, const std::string& unit) const;
  void Show(Format format, const std::string& unit, const std::string& placement);
  void FinishLoad(Format format, const std::string& unit);
  AdInfo InfoFor(Format format, const std::string& unit, size_t ad, const std::string& placement) const;
  /// Runs `fn` at the end of this frame unless this provider is gone by then.
  void Later(std::function<void(HouseAdMediation&)> fn);
  template <typename F> void Each(Format format, F&& f) const {
    for (const AdListeners& l : format == Format::Interstitial ? m_InterstitialListeners : m_RewardedListeners) f(l);
  }
  const HouseAdCatalog* Catalog();

  Options m_Options;
  std::mt19937 m_Random;
  std::string m_SdkKey;
  bool m_Initialized = false, m_Initializing = false, m_DoNotSell = false;
  std::vector<std::function<void(const AdSdkConfiguration&)>> m_InitListeners;
  std::vector<AdListeners> m_InterstitialListeners, m_RewardedListeners;
  std::map<Key, Unit> m_Units;
  std::shared_ptr<HouseAdCatalog> m_Catalog;
  bool m_CatalogLoaded = false;
  size_t m_NextAd = 0;
  std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

}  // namespace Engine
