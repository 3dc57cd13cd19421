#pragma once
// The one component that talks to the advertising and measurement services (Engine::Platform's ad
// mediation, attribution and revenue bridge). At start it asks for 60 frames per second, connects
// attribution, starts the ad SDK and the revenue bridge with the keys asset ("keys"); once the SDK is
// ready it keeps one interstitial loaded, retrying failed loads after 2, 4, 8, 16, 32 and then 64 s;
// the first interstitial that loads after launch is shown after an on-screen countdown. The game asks
// for interstitials through ShowInterstitial (the finish window, on opening and on Close); each paid
// impression is reported to the revenue bridge with the attribution identity. An ad asked for without
// a network connection invokes OnLostConnection (the connectivity popup listens) and nothing else.
// Rewarded ads follow the same loading rules once InitializeRewardedAds has been called.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "toolkit/ScheduledEvent.h"

namespace Engine {
class Button;
class Image;
class SceneObject;
class Text;
struct AdInfo;
struct AdErrorInfo;
}  // namespace Engine

namespace Monetization {

class KeysTemplate;

class MonetizationManager : public Engine::Component {
  ENGINE_TYPE(MonetizationManager)
 public:
  static constexpr const char* kFullTypeName = "Monetization.MonetizationManager";
  /// The frame rate the manager asks the engine for at start.
  static constexpr int kTargetFrameRate = 60;
  /// The customer user id given to the attribution SDK.
  static constexpr const char* kCustomerUserId = "user_id";

  /// The live instance, or null.
  static MonetizationManager* Instance() { return s_Instance.Get(); }
  /// The keys asset, loaded on first use; null when "keys" is missing or not a KeysTemplate.
  static KeysTemplate* Keys();
  /// True unless the device reports the internet as not reachable (the kind of connection, no probe).
  static bool IsConnectedToNetwork();
  /// Seconds before the n-th consecutive failed load is retried: 2^min(6, n) (2, 4, …, 64, 64, …).
  static float RetryDelay(int consecutiveFailures);
  /// Invoked when an ad is asked for without a network connection.
  static Engine::Signal<>& OnLostConnection();
  /// Forgets the instance, the keys and the listeners (code reload, tests).
  static void ResetStatics();

  /// The game's request for an interstitial: shown if one is ready, skipped otherwise.
  void ShowInterstitial();
  /// Starts the pre-ad countdown, which ends in ShowInterstitial.
  void ShowInterstitialOnTimer();
  /// Makes FirstButton's first press start the countdown, if no countdown has started yet.
  void OnButtonPressShowInterstitialInitialization();
  /// Registers the interstitial handlers and loads the first interstitial (once the SDK is ready).
  void InitializeInterstitialAds();
  /// The same for rewarded ads (nothing in the game calls it; for buttons and the phone build).
  void InitializeRewardedAds();
  /// Shows a rewarded ad if one is ready; offline: OnLostConnection.
  void ShowRewarded();
  /// Draws the countdown: the fill is `progress`, the text the whole seconds (0 to 59) of `value`.
  void SetValue(float value, float progress);
  /// An analytics message ("Map 3" when a map starts): logged as an event with attribution.
  void ReportEvent(const std::string& message);
  void PopupOpen(Engine::SceneObject* window);
  void PopupClose(Engine::SceneObject* window);
  /// Opens `url` with the system (https only; see Engine::IsOpenableUrl).
  void OpenUrl(const std::string& url);
  void AttributionConnect();
  void MediationInitialization();
  void RevenueBridgeInitialization();
  void LoadInterstitial();
  void LoadRewardedAd();

  /// Whether the pre-ad countdown is running.
  bool IsCountingDown() const { return m_CountingDown; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Offered for a reward-finished notification; nothing invokes it.
  Engine::Signal<> OnRewardFinish;
  bool CONSENT = false;
  std::string attributionUserId;
  int retryAttemptInterstitial = 0;
  /// The pre-ad countdown overlay.
  Engine::Ref<Engine::SceneObject> _contentTimer;
  Engine::Ref<Engine::Text> _textTimer;
  Engine::Ref<Engine::Image> _progressTimer;
  /// Countdown length [Units: s].
  float _timeAds = 3;
  Engine::Ref<Engine::Button> FirstButton;
  bool isGameLaunched = true;
  int retryAttemptRewarded = 0;

 private:
  Engine::Coroutine ShowInterstitialCountdown();
  void StartCountdown();
  void OnSdkInitialized();
  void OnInterstitialLoaded();
  void OnInterstitialLoadFailed(const Engine::AdErrorInfo& error);
  void OnRewardedLoadFailed(const Engine::AdErrorInfo& error);
  void OnAdDisplayed(const Engine::AdInfo& info);
  void OnInterstitialRevenuePaid(const Engine::AdInfo& info);
  void OnFirstButton();

  bool m_CountingDown = false;
  bool m_IsDuplicate = false;
  bool m_InterstitialsStarted = false, m_RewardedStarted = false;
  bool m_FirstButtonBound = false;
  Toolkit::ScheduledEventPtr m_InterstitialRetry, m_RewardedRetry;
  static inline Engine::Ref<MonetizationManager> s_Instance;
  static inline std::shared_ptr<KeysTemplate> s_Keys;
  static inline bool s_KeysLoaded = false;
};

}  // namespace Monetization
