#include "monetization/MonetizationManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/KeysTemplate.h"
#include "toolkit/Scheduler.h"

namespace Monetization {

using Engine::Platform;

Engine::Signal<>& MonetizationManager::OnLostConnection() {
  static Engine::Signal<> signal;
  return signal;
}

void MonetizationManager::ResetStatics() {
  s_Instance = nullptr;
  s_Keys.reset();
  s_KeysLoaded = false;
  OnLostConnection().Clear();
}

KeysTemplate* MonetizationManager::Keys() {
  if (!s_KeysLoaded) {
    s_KeysLoaded = true;
    s_Keys = Engine::Resources::Load<KeysTemplate>(KeysTemplate::kResourcePath);
  }
  return s_Keys.get();
}

bool MonetizationManager::IsConnectedToNetwork() {
  return Platform::internetReachability() != Engine::NetworkReachability::NotReachable;
}

float MonetizationManager::RetryDelay(int consecutiveFailures) {
  return std::pow(2.0f, static_cast<float>(std::clamp(consecutiveFailures, 0, 6)));
}

// ---- Creation and start-up ----

void MonetizationManager::Awake() {
  if (MonetizationManager* live = s_Instance.Get(); live && live != this) {
    // The object goes at the end of the frame; until then this copy must not start anything.
    m_IsDuplicate = true;
    Engine::Destroy(gameObject());
    return;
  }
  s_Instance = this;
  Engine::SceneManager::DontDestroyOnLoad(gameObject());
  // Asked for while the scene wakes, before the first frame: the player's own frame cap (the settings,
  // applied as they wake after this object) keeps the last word.
  Engine::Application::SetTargetFrameRate(kTargetFrameRate);
}

void MonetizationManager::Start() {
  if (m_IsDuplicate) return;
  CONSENT = true;
  if (!Keys()) {
    Engine::Log::Error("MonetizationManager '{}': the keys asset \"{}\" is missing or is not a KeysTemplate; ads, "
                       "attribution and revenue reporting are off",
                       name(), KeysTemplate::kResourcePath);
    return;
  }
  Keys()->ReportEmptyKeys();
  AttributionConnect();
  MediationInitialization();
  RevenueBridgeInitialization();
}

void MonetizationManager::OnDestroy() {
  if (s_Instance.Get() == this) s_Instance = nullptr;
  Toolkit::Scheduler::Cancel(m_InterstitialRetry);
  Toolkit::Scheduler::Cancel(m_RewardedRetry);
  if (Engine::Button* b = FirstButton.Get(); b && m_FirstButtonBound)
    b->onClick.Remove({this, &MonetizationManager::OnFirstButton});
}

void MonetizationManager::AttributionConnect() {
  KeysTemplate* keys = Keys();
  if (!keys || keys->AttributionApiKey.empty()) return;
  Engine::Attribution& attribution = Platform::attribution();
  if (!attribution.Initialize(keys->AttributionApiKey)) return;
  attribution.SetAppStoreType(Engine::AppStoreType::GooglePlay);
  attribution.SetCustomerUserId(kCustomerUserId);
  attributionUserId = attribution.CustomerUserId();
  attribution.Connect();
}

void MonetizationManager::MediationInitialization() {
  KeysTemplate* keys = Keys();
  if (!keys || keys->MediationSdkKey.empty()) return;
  Engine::AdMediation& ads = Platform::adMediation();
  Engine::Ref<MonetizationManager> self(this);
  ads.AddSdkInitializedListener([self](const Engine::AdSdkConfiguration&) {
    if (MonetizationManager* m = self.Get()) m->OnSdkInitialized();
  });
  ads.SetSdkKey(keys->MediationSdkKey);
  ads.InitializeSdk();
}

void MonetizationManager::RevenueBridgeInitialization() {
  KeysTemplate* keys = Keys();
  if (!keys || keys->RevenueBridgeAppId().empty() || keys->RevenueBridgeAppKey.empty()) return;
  Platform::revenueBridge().Initialize(keys->RevenueBridgeAppId(), keys->RevenueBridgeAppKey);
}

void MonetizationManager::OnSdkInitialized() {
  Platform::adMediation().SetDoNotSell(true);
  Engine::Log::Info("MonetizationManager: the ad SDK is initialised");
  InitializeInterstitialAds();
}

// ---- Interstitials ----

void MonetizationManager::InitializeInterstitialAds() {
  KeysTemplate* keys = Keys();
  if (!keys || keys->MediationInterstitialUnitId().empty() || m_InterstitialsStarted) return;
  m_InterstitialsStarted = true;
  // The SDK keeps its listeners for the whole run: each holds a weak handle, never a raw `this`.
  Engine::Ref<MonetizationManager> self(this);
  auto with = [self](auto&& f) {
    return [self, f](auto&&... args) {
      if (MonetizationManager* m = self.Get()) f(*m, args...);
    };
  };
  Engine::AdListeners l;
  l.onLoaded = with([](MonetizationManager& m, const std::string&, const Engine::AdInfo&) { m.OnInterstitialLoaded(); });
  l.onLoadFailed = with([](MonetizationManager& m, const std::string&, const Engine::AdErrorInfo& e) {
    m.OnInterstitialLoadFailed(e);
  });
  l.onDisplayed = with([](MonetizationManager& m, const std::string&, const Engine::AdInfo& info) { m.OnAdDisplayed(info); });
  l.onClicked = [](const std::string&, const Engine::AdInfo&) {};
  l.onHidden = with([](MonetizationManager& m, const std::string&, const Engine::AdInfo&) { m.LoadInterstitial(); });
  l.onDisplayFailed = with([](MonetizationManager& m, const std::string&, const Engine::AdErrorInfo& e,
                              const Engine::AdInfo&) {
    Engine::Log::Warning("MonetizationManager: the interstitial could not be shown ({}: {}); loading another", e.code,
                         e.message);
    m.LoadInterstitial();
  });
  l.onRevenuePaid = with([](MonetizationManager& m, const std::string&, const Engine::AdInfo& info) {
    m.OnInterstitialRevenuePaid(info);
  });
  Platform::adMediation().AddInterstitialListeners(std::move(l));
  LoadInterstitial();
}

void MonetizationManager::LoadInterstitial() {
  m_InterstitialRetry = nullptr;
  KeysTemplate* keys = Keys();
  if (!keys || keys->MediationInterstitialUnitId().empty()) return;
  Platform::adMediation().LoadInterstitial(keys->MediationInterstitialUnitId());
}

void MonetizationManager::OnInterstitialLoaded() {
  if (isGameLaunched) {
    // Only the first load after launch shows an ad by itself; later loads wait for the game's requests.
    isGameLaunched = false;
    StartCountdown();
  }
  retryAttemptInterstitial = 0;
}

void MonetizationManager::OnInterstitialLoadFailed(const Engine::AdErrorInfo& error) {
  ++retryAttemptInterstitial;
  const float delay = RetryDelay(retryAttemptInterstitial);
  Engine::Log::Info("MonetizationManager: the interstitial did not load ({}: {}); retrying in {} s", error.code,
                    error.message, delay);
  Toolkit::Scheduler::Cancel(m_InterstitialRetry);
  m_InterstitialRetry = Toolkit::Scheduler::Schedule(delay, this, &MonetizationManager::LoadInterstitial);
}

void MonetizationManager::OnAdDisplayed(const Engine::AdInfo& info) {
  Platform::attribution().LogEvent("ad_displayed", {{"format", info.adFormat},
                                                    {"unit", info.adUnitIdentifier},
                                                    {"network", info.networkName},
                                                    {"placement", info.placement},
                                                    {"creative", info.creativeIdentifier}});
}

void MonetizationManager::OnInterstitialRevenuePaid(const Engine::AdInfo& info) {
  Engine::AdRevenueRecord record;
  record.attributionPlatform = Platform::attribution().PlatformName();
  record.customerUserId = attributionUserId;
  record.ad = info;
  Platform::revenueBridge().TrackAdRevenue(record);
}

void MonetizationManager::ShowInterstitial() {
  if (!IsConnectedToNetwork()) {
    OnLostConnection().Invoke();
    return;
  }
  KeysTemplate* keys = Keys();
  if (!keys) return;
  const std::string& unit = keys->MediationInterstitialUnitId();
  // Shown only if ready at this moment: an ad that is not ready is skipped, never queued.
  if (unit.empty() || !Platform::adMediation().IsInterstitialReady(unit)) return;
  Engine::Log::Info("InterstitialReady");
  Platform::adMediation().ShowInterstitial(unit, "version " + Engine::Application::version());
}

// ---- The pre-ad countdown ----

void MonetizationManager::ShowInterstitialOnTimer() { StartCountdown(); }

void MonetizationManager::StartCountdown() {
  if (!isActiveAndEnabled()) return;
  StartCoroutine(ShowInterstitialCountdown());
}

Engine::Coroutine MonetizationManager::ShowInterstitialCountdown() {
  m_CountingDown = true;
  if (Engine::SceneObject* overlay = _contentTimer.Get()) overlay->SetActive(true);
  float remaining = _timeAds + 1;
  while (remaining > 1) {
    // The smoothed scaled frame time; none at all while the game's time is stopped (the smoothing would
    // otherwise let the countdown creep on for a few frames).
    remaining -= Engine::Time::timeScale() > 0 ? Engine::Time::smoothDeltaTime() : 0;
    SetValue(remaining, (remaining - 1) / _timeAds);
    co_await Engine::WaitForNextFrame();
  }
  if (Engine::SceneObject* overlay = _contentTimer.Get()) overlay->SetActive(false);
  m_CountingDown = false;
  ShowInterstitial();
}

void MonetizationManager::SetValue(float value, float progress) {
  if (Engine::Image* fill = _progressTimer.Get()) fill->SetFillAmount(progress);
  // The seconds component of a time span of `value` seconds (whole seconds, 0 to 59).
  const long long whole = value > 0 && std::isfinite(value) ? static_cast<long long>(value) : 0;
  if (Engine::Text* text = _textTimer.Get()) text->SetText(std::to_string(whole % 60));
}

void MonetizationManager::OnButtonPressShowInterstitialInitialization() {
  Engine::Button* b = FirstButton.Get();
  if (!b || m_FirstButtonBound) return;
  m_FirstButtonBound = true;
  b->onClick.Add({this, &MonetizationManager::OnFirstButton});
}

void MonetizationManager::OnFirstButton() {
  if (!isGameLaunched) return;
  isGameLaunched = false;
  StartCountdown();
}

// ---- Rewarded ads ----

void MonetizationManager::InitializeRewardedAds() {
  KeysTemplate* keys = Keys();
  if (!keys || keys->MediationRewardedUnitId().empty() || m_RewardedStarted) return;
  m_RewardedStarted = true;
  Engine::Ref<MonetizationManager> self(this);
  Engine::AdListeners l;
  l.onLoaded = [self](const std::string&, const Engine::AdInfo&) {
    if (MonetizationManager* m = self.Get()) m->retryAttemptRewarded = 0;
  };
  l.onLoadFailed = [self](const std::string&, const Engine::AdErrorInfo& e) {
    if (MonetizationManager* m = self.Get()) m->OnRewardedLoadFailed(e);
  };
  l.onHidden = [self](const std::string&, const Engine::AdInfo&) {
    if (MonetizationManager* m = self.Get()) m->LoadRewardedAd();
  };
  l.onDisplayFailed = [self](const std::string&, const Engine::AdErrorInfo&, const Engine::AdInfo&) {
    if (MonetizationManager* m = self.Get()) m->LoadRewardedAd();
  };
  // Displayed, clicked, reward received and revenue paid: nothing here (no reward is paid with an ad).
  Platform::adMediation().AddRewardedListeners(std::move(l));
  LoadRewardedAd();
}

void MonetizationManager::LoadRewardedAd() {
  m_RewardedRetry = nullptr;
  KeysTemplate* keys = Keys();
  if (!keys || keys->MediationRewardedUnitId().empty()) return;
  Platform::adMediation().LoadRewardedAd(keys->MediationRewardedUnitId());
}

void MonetizationManager::OnRewardedLoadFailed(const Engine::AdErrorInfo& error) {
  ++retryAttemptRewarded;
  const float delay = RetryDelay(retryAttemptRewarded);
  Engine::Log::Info("MonetizationManager: the rewarded ad did not load ({}: {}); retrying in {} s", error.code,
                    error.message, delay);
  Toolkit::Scheduler::Cancel(m_RewardedRetry);
  m_RewardedRetry = Toolkit::Scheduler::Schedule(delay, this, &MonetizationManager::LoadRewardedAd);
}

void MonetizationManager::ShowRewarded() {
  if (!IsConnectedToNetwork()) {
    OnLostConnection().Invoke();
    return;
  }
  KeysTemplate* keys = Keys();
  if (!keys || keys->MediationRewardedUnitId().empty()) return;
  try {
    Engine::AdMediation& ads = Platform::adMediation();
    if (ads.IsRewardedAdReady(keys->MediationRewardedUnitId())) ads.ShowRewardedAd(keys->MediationRewardedUnitId());
  } catch (const std::exception& e) {
    // A native SDK's bridge may throw; the request is dropped and the game goes on.
    Engine::Log::Warning("MonetizationManager: the rewarded ad failed: {}", e.what());
  }
}

// ---- Reports, popups and links ----

void MonetizationManager::ReportEvent(const std::string& message) {
  Platform::attribution().LogEvent(message, nlohmann::json::object());
}

void MonetizationManager::PopupOpen(Engine::SceneObject* window) {
  if (window) window->SetActive(true);
}

void MonetizationManager::PopupClose(Engine::SceneObject* window) {
  if (window) window->SetActive(false);
}

void MonetizationManager::OpenUrl(const std::string& url) { Platform::OpenURL(url); }

}  // namespace Monetization
