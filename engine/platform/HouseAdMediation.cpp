#include "engine/platform/HouseAdMediation.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/platform/HouseAdCatalog.h"
#include "engine/platform/HouseAdView.h"

namespace Engine {
namespace {

constexpr int kErrorNotInitialized = -5601;
constexpr int kErrorNoFill = 204;
constexpr int kErrorInvalidUnit = -5603;
constexpr int kErrorNotReady = -24;
constexpr int kErrorNoView = -23;

}  // namespace

HouseAdMediation::HouseAdMediation(Options options) : m_Options(std::move(options)), m_Random(m_Options.seed ^ 0x4f1bbcdcu) {
  if (!(m_Options.failureRate >= 0)) m_Options.failureRate = 0;
  if (m_Options.failureRate > 1) m_Options.failureRate = 1;
}

HouseAdMediation::~HouseAdMediation() = default;

void HouseAdMediation::Later(std::function<void(HouseAdMediation&)> fn) {
  std::weak_ptr<int> alive = m_Alive;
  Application::CallAtEndOfFrame([this, alive, fn = std::move(fn)] {
    if (alive.lock()) fn(*this);
  });
}

void HouseAdMediation::AddSdkInitializedListener(std::function<void(const AdSdkConfiguration&)> listener) {
  if (listener) m_InitListeners.push_back(std::move(listener));
}

void HouseAdMediation::InitializeSdk() {
  if (m_Initialized || m_Initializing) return;
  if (m_SdkKey.empty()) {
    Log::Error("House ads: the SDK key is empty; the ad SDK does not start");
    return;
  }
  m_Initializing = true;
  Later([](HouseAdMediation& self) {
    self.m_Initializing = false;
    self.m_Initialized = true;
    const AdSdkConfiguration configuration{"", false};
    auto listeners = self.m_InitListeners;  // a listener may add another
    for (auto& l : listeners) l(configuration);
  });
}

void HouseAdMediation::AddInterstitialListeners(AdListeners listeners) {
  m_InterstitialListeners.push_back(std::move(listeners));
}
void HouseAdMediation::AddRewardedListeners(AdListeners listeners) { m_RewardedListeners.push_back(std::move(listeners)); }

const HouseAdCatalog* HouseAdMediation::Catalog() {
  if (!m_CatalogLoaded) {
    m_CatalogLoaded = true;
    m_Catalog = Resources::Load<HouseAdCatalog>(m_Options.catalog);
    if (!m_Catalog) Log::Error("House ads: there is no catalog '{}'; every load fails", m_Options.catalog);
  }
  return m_Catalog.get();
}

bool HouseAdMediation::IsReady(Format format, const std::string& unit) const {
  auto it = m_Units.find({format, unit});
  return it != m_Units.end() && it->second.ready && !it->second.showing;
}

void HouseAdMediation::Load(Format format, const std::string& unit) {
  Unit& u = m_Units[{format, unit}];
  if (u.loading) return;  // one answer per load under way
  u.loading = true;
  Later([format, unit](HouseAdMediation& self) { self.FinishLoad(format, unit); });
}

AdInfo HouseAdMediation::InfoFor(Format format, const std::string& unit, size_t ad, const std::string& placement) const {
  AdInfo info;
  info.adUnitIdentifier = unit;
  info.adFormat = format == Format::Interstitial ? "INTER" : "REWARDED";
  info.networkName = kNetworkName;
  info.placement = placement;
  info.creativeIdentifier = "house-" + std::to_string(ad);
  info.revenue = 0;
  info.currency = "USD";
  return info;
}

void HouseAdMediation::FinishLoad(Format format, const std::string& unit) {
  Unit& u = m_Units[{format, unit}];
  u.loading = false;
  AdErrorInfo error;
  const HouseAdCatalog* catalog = Catalog();
  if (!m_Initialized) error = {kErrorNotInitialized, "The ad SDK is not initialised"};
  else if (unit.empty()) error = {kErrorInvalidUnit, "The ad-unit id is empty"};
  else if (!catalog || catalog->m_Ads.empty()) error = {kErrorNoFill, "No house ads are authored"};
  else if (m_Options.failureRate > 0 && std::uniform_real_distribution<float>(0, 1)(m_Random) < m_Options.failureRate)
    error = {kErrorNoFill, "No fill (the configured failure rate)"};
  if (error.code != 0) {
    u.ready = false;
    Each(format, [&](const AdListeners& l) {
      if (l.onLoadFailed) l.onLoadFailed(unit, error);
    });
    return;
  }
  if (!u.ready) u.ad = m_NextAd++ % catalog->m_Ads.size();
  u.ready = true;
  const AdInfo info = InfoFor(format, unit, u.ad, "");
  Each(format, [&](const AdListeners& l) {
    if (l.onLoaded) l.onLoaded(unit, info);
  });
}

void HouseAdMediation::Show(Format format, const std::string& unit, const std::string& placement) {
  auto displayFailed = [&](AdErrorInfo error, AdInfo info) {
    Log::Warning("House ads: {} cannot be shown: {}", unit, error.message);
    Later([format, unit, error, info](HouseAdMediation& self) {
      self.Each(format, [&](const AdListeners& l) {
        if (l.onDisplayFailed) l.onDisplayFailed(unit, error, info);
      });
    });
  };
  if (!IsReady(format, unit)) {
    displayFailed({kErrorNotReady, "No ad is ready"}, InfoFor(format, unit, 0, placement));
    return;
  }
  Unit& u = m_Units[{format, unit}];
  u.ready = false;
  const HouseAdCatalog* catalog = Catalog();
  const AdInfo info = InfoFor(format, unit, u.ad, placement);
  SceneObject* object = catalog && catalog->m_ViewTemplate ? catalog->m_ViewTemplate->Instantiate() : nullptr;
  HouseAdView* view = object ? object->GetComponent<HouseAdView>() : nullptr;
  if (!view || u.ad >= catalog->m_Ads.size()) {
    if (object) Destroy(object);
    displayFailed({kErrorNoView, "The catalog's view template is missing or has no HouseAdView on its root"}, info);
    return;
  }
  SceneManager::DontDestroyOnLoad(object);
  u.showing = true;

  HouseAdView::Play play;
  play.kind = format == Format::Interstitial ? HouseAdView::Kind::Interstitial : HouseAdView::Kind::Rewarded;
  play.seconds = format == Format::Interstitial ? catalog->m_SkipAfterSeconds : catalog->m_RewardedSeconds;
  std::weak_ptr<int> alive = m_Alive;
  if (format == Format::Rewarded)
    play.onWatchedToEnd = [this, alive, unit, info] {
      if (!alive.lock()) return;
      const AdReward reward{"reward", 1};
      Each(Format::Rewarded, [&](const AdListeners& l) {
        if (l.onReceivedReward) l.onReceivedReward(unit, reward, info);
      });
    };
  play.onClosed = [this, alive, format, unit, info] {
    if (!alive.lock()) return;
    Later([format, unit, info](HouseAdMediation& self) {
      self.m_Units[{format, unit}].showing = false;
      self.Each(format, [&](const AdListeners& l) {
        if (l.onHidden) l.onHidden(unit, info);
      });
    });
  };
  view->Show(catalog->m_Ads[u.ad], std::move(play));
  Later([format, unit, info](HouseAdMediation& self) {
    self.Each(format, [&](const AdListeners& l) {
      if (l.onDisplayed) l.onDisplayed(unit, info);
    });
    // Every house impression is "paid" with a value of 0, so the revenue path runs on desktop too.
    self.Each(format, [&](const AdListeners& l) {
      if (l.onRevenuePaid) l.onRevenuePaid(unit, info);
    });
  });
}

}  // namespace Engine
