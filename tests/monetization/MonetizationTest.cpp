// The monetization manager against the platform's test doubles: its start-up order, the back-off of
// failed loads, the launch countdown, interstitials on request (and only when ready), paid impressions
// reported with the attribution identity, the finish window's two requests, and missing or empty keys.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/AssetIO.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GameFinish.h"
#include "monetization/KeysTemplate.h"
#include "monetization/NoConnectionPopup.h"
#include "tests/monetization/MonetizationTestWorld.h"
#include "toolkit/EventHandler.h"

namespace MonetizationTest {
namespace {

using Monetization::MonetizationManager;

constexpr const char* kInterstitialUnit = "house-interstitial";
constexpr const char* kRewardedUnit = "house-rewarded";

class MonetizationManagerTest : public MonetizationFixture {};

TEST_F(MonetizationManagerTest, StartUpConnectsAttributionThenTheAdSdkAndTheRevenueBridge) {
  Engine::Application::SetTargetFrameRate(120);
  MonetizationManager* manager = CreateManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(MonetizationManager::Instance(), manager);
  EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
  EXPECT_FALSE(manager->CONSENT);
  EXPECT_TRUE(fakes.attribution->calls.empty()) << "the services start before the first frame, not on creation";

  Step();
  EXPECT_TRUE(manager->CONSENT);
  EXPECT_EQ(fakes.attribution->calls,
            (std::vector<std::string>{"Initialize", "SetAppStoreType", "SetCustomerUserId", "CustomerUserId", "Connect"}));
  EXPECT_EQ(fakes.attribution->apiKey, "desktop-attribution");
  EXPECT_EQ(fakes.attribution->store, Engine::AppStoreType::GooglePlay);
  EXPECT_EQ(manager->attributionUserId, "user_id");
  EXPECT_EQ(fakes.adMediation->sdkKey, "desktop-house-ads");
  EXPECT_TRUE(fakes.adMediation->initializeCalled);
  EXPECT_EQ(fakes.revenueBridge->appId, "desktop-revenue-app");
  EXPECT_EQ(fakes.revenueBridge->appKey, "desktop-revenue-key");
  EXPECT_TRUE(fakes.adMediation->interstitialLoads.empty()) << "nothing loads before the SDK is ready";
  EXPECT_FALSE(fakes.adMediation->doNotSell);

  fakes.adMediation->FinishInitialization();
  EXPECT_TRUE(fakes.adMediation->doNotSell);
  EXPECT_EQ(fakes.adMediation->interstitialListenerCount(), 1u);
  EXPECT_EQ(fakes.adMediation->interstitialLoads, std::vector<std::string>{kInterstitialUnit});
  EXPECT_TRUE(fakes.adMediation->rewardedLoads.empty()) << "rewarded ads start only when asked to";

  // A second manager (a reloaded start scene) removes itself; the first stays the instance.
  MonetizationManager* second = CreateManager();
  ASSERT_NE(second, nullptr);
  Step();
  EXPECT_EQ(MonetizationManager::Instance(), manager);
  EXPECT_EQ(fakes.attribution->calls.size(), 5u) << "the second never started the services";
}

TEST_F(MonetizationManagerTest, FailedLoadsAreRetriedAfter2_4_8_16_32_64_64SecondsAndASuccessResetsTheSequence) {
  struct Format {
    const char* name;
    std::vector<std::string> Engine::FakeAdMediation::*loads;
    void (Engine::FakeAdMediation::*finish)(bool);
    int MonetizationManager::*retries;
  };
  for (const Format& format :
       {Format{"interstitial", &Engine::FakeAdMediation::interstitialLoads, &Engine::FakeAdMediation::FinishInterstitialLoad,
               &MonetizationManager::retryAttemptInterstitial},
        Format{"rewarded", &Engine::FakeAdMediation::rewardedLoads, &Engine::FakeAdMediation::FinishRewardedLoad,
               &MonetizationManager::retryAttemptRewarded}}) {
    SCOPED_TRACE(format.name);
    Restart();
    MonetizationManager* manager = StartedManager();
    if (std::string(format.name) == "rewarded") manager->InitializeRewardedAds();
    Engine::FakeAdMediation& ads = *fakes.adMediation;
    ASSERT_EQ((ads.*format.loads).size(), 1u);

    // Each failure waits 2^min(6, n) s: the load comes exactly then, not a frame before.
    auto failAndMeasure = [&](float expected) {
      const size_t loads = (ads.*format.loads).size();
      (ads.*format.finish)(false);
      const int framesBefore = static_cast<int>(expected / kFrameStep) - 1;
      Step(framesBefore);
      EXPECT_EQ((ads.*format.loads).size(), loads) << "reloaded before " << expected << " s";
      Step(2);
      EXPECT_EQ((ads.*format.loads).size(), loads + 1) << "not reloaded after " << expected << " s";
    };
    for (float expected : {2.f, 4.f, 8.f, 16.f, 32.f, 64.f, 64.f, 64.f}) failAndMeasure(expected);
    EXPECT_EQ(manager->*format.retries, 8);

    (ads.*format.finish)(true);
    EXPECT_EQ(manager->*format.retries, 0);
    if (std::string(format.name) == "interstitial") {
      // Shown and closed: the next one loads at once, and its failure starts again at 2 s.
      ASSERT_TRUE(StepUntilCountdownEnds(manager));
      ads.DisplayInterstitial(0);
    } else {
      ads.HideRewarded(false);
    }
    ASSERT_EQ((ads.*format.loads).size(), 10u) << "hidden: reloaded at once";
    failAndMeasure(2);
  }
  EXPECT_FLOAT_EQ(MonetizationManager::RetryDelay(1), 2);
  EXPECT_FLOAT_EQ(MonetizationManager::RetryDelay(6), 64);
  EXPECT_FLOAT_EQ(MonetizationManager::RetryDelay(100), 64);
}

TEST_F(MonetizationManagerTest, TheFirstLoadAfterLaunchCountsDown3_2_1ThenAsksForTheAd) {
  MonetizationManager* manager = StartedManager(3);
  Engine::SceneObject* overlay = manager->_contentTimer.Get();
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->activeSelf());
  fakes.adMediation->FinishInterstitialLoad(true);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FALSE(manager->isGameLaunched);

  std::vector<std::string> shown;
  float lastFill = 1.01f;
  int frames = 0;
  while (manager->IsCountingDown() && frames < 1000) {
    const std::string text = manager->_textTimer->text();
    if (shown.empty() || shown.back() != text) shown.push_back(text);
    const float fill = manager->_progressTimer->fillAmount();
    EXPECT_LE(fill, lastFill) << "the fill only goes down";
    lastFill = fill;
    EXPECT_TRUE(fakes.adMediation->interstitialShows.empty()) << "no ad during the countdown";
    Step();
    ++frames;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_LT(lastFill, 0.05f);
  EXPECT_NEAR(frames * kFrameStep, 3.0f, 0.25f);
  EXPECT_FALSE(overlay->activeSelf());
  ASSERT_EQ(fakes.adMediation->interstitialShows.size(), 1u);
  EXPECT_EQ(fakes.adMediation->interstitialShows[0].unit, kInterstitialUnit);
  EXPECT_EQ(fakes.adMediation->interstitialShows[0].placement, "version 1.0.0");

  // Later loads (after each closed ad) wait for the game's requests.
  fakes.adMediation->DisplayInterstitial(0);
  fakes.adMediation->FinishInterstitialLoad(true);
  Step(400);
  EXPECT_FALSE(manager->IsCountingDown());
  EXPECT_EQ(fakes.adMediation->interstitialShows.size(), 1u);
}

TEST_F(MonetizationManagerTest, ACountdownOfNoSecondsAsksForTheAdAtOnce) {
  MonetizationManager* manager = StartedManager(0);
  fakes.adMediation->FinishInterstitialLoad(true);
  EXPECT_FALSE(manager->IsCountingDown());
  EXPECT_EQ(fakes.adMediation->interstitialShows.size(), 1u);
  EXPECT_FALSE(manager->_contentTimer->activeSelf());
}

TEST_F(MonetizationManagerTest, ShowInterstitialShowsOnlyAReadyAdAndEachPaidImpressionIsReported) {
  MonetizationManager* manager = StartedManager(0);
  Engine::FakeAdMediation& ads = *fakes.adMediation;
  manager->ShowInterstitial();
  EXPECT_TRUE(ads.interstitialShows.empty()) << "nothing ready: skipped";
  ads.FinishInterstitialLoad(true);  // the launch ad (no countdown)
  ASSERT_EQ(ads.interstitialShows.size(), 1u);

  ads.DisplayInterstitial(0.0125, /*hide=*/false);
  ASSERT_EQ(fakes.revenueBridge->records.size(), 1u);
  const Engine::AdRevenueRecord& record = fakes.revenueBridge->records[0];
  EXPECT_EQ(record.attributionPlatform, "FakeAttribution");
  EXPECT_EQ(record.customerUserId, "user_id");
  EXPECT_DOUBLE_EQ(record.ad.revenue, 0.0125);
  EXPECT_EQ(record.ad.adUnitIdentifier, kInterstitialUnit);
  ASSERT_FALSE(fakes.attribution->events.empty());
  EXPECT_EQ(fakes.attribution->events.back().first, "ad_displayed");

  manager->ShowInterstitial();
  EXPECT_EQ(ads.interstitialShows.size(), 1u) << "the shown ad is not shown again";
  ads.FailInterstitialDisplay();
  EXPECT_EQ(ads.interstitialLoads.size(), 2u) << "a display failure loads the next ad at once";
  ads.FinishInterstitialLoad(true);
  manager->ShowInterstitial();
  manager->ShowInterstitial();
  EXPECT_EQ(ads.interstitialShows.size(), 2u);
}

TEST_F(MonetizationManagerTest, TheFinishWindowAsksOnOpeningAndOnClose) {
  Engine::Scene* scene = Engine::SceneManager::LoadScene("Game", Engine::LoadSceneMode::Single);
  ASSERT_NE(scene, nullptr);
  Step();
  MonetizationManager* manager = MonetizationManager::Instance();
  ASSERT_NE(manager, nullptr) << "the start scene holds the manager";
  fakes.adMediation->FinishInitialization();
  fakes.adMediation->FinishInterstitialLoad(true);
  StepSeconds(4);  // the launch countdown and its ad
  ASSERT_EQ(fakes.adMediation->interstitialShows.size(), 1u);
  fakes.adMediation->DisplayInterstitial(0);

  struct Case {
    Framework::GameFinish finish;
    bool readyAtOpen, readyAtClose;
    size_t shows;
  };
  size_t shows = 1;
  for (const Case& c : std::vector<Case>{{Framework::GameFinish::Win, true, true, 2},
                                         {Framework::GameFinish::Lose, true, false, 1},
                                         {Framework::GameFinish::Lose, false, false, 0}}) {
    SCOPED_TRACE(c.shows);
    fakes.adMediation->interstitialReady = c.readyAtOpen;
    Toolkit::EventHandler::Execute(Toolkit::Events::OnMatchWillStart);
    Toolkit::EventHandler::Execute(Toolkit::Events::OnMatchStarted);
    Toolkit::EventHandler::Execute(Toolkit::Events::OnGameFinished, c.finish);
    Engine::SceneObject* close = nullptr;
    for (Engine::SceneObject* root : scene->GetRootGameObjects())
      if (root->name() == "UI")
        if (Engine::Transform* t = root->transform()->Find("GameUI/FinishWindow/CloseButton")) close = t->gameObject();
    ASSERT_NE(close, nullptr);
    fakes.adMediation->interstitialReady = c.readyAtClose;
    ASSERT_TRUE(close->GetComponent<Engine::Button>()->Click());
    shows += c.shows;
    EXPECT_EQ(fakes.adMediation->interstitialShows.size(), shows);
    Step();
  }
}

TEST_F(MonetizationManagerTest, MissingOrEmptyKeysAreLoggedAndNothingStarts) {
  struct Case {
    const char* why;
    std::string root;
    std::vector<std::string> logged;
  };
  const std::vector<Case> cases = {
      {"no keys asset", (Lift::Testing::FixturesRoot() / "no-such-folder").string(),
       {"keys asset \"keys\" is missing"}},
      {"every key empty", (Lift::Testing::FixturesRoot() / "monetization").string(),
       {"/MediationSdkKey is empty", "/AttributionApiKey is empty", "/RevenueBridgeAppKey is empty",
        "/RevenueBridgeAppId_android is empty", "/MediationInterstitialUnitId_android is empty",
        "/MediationRewardedUnitId_android is empty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Restart();
    Engine::AssetIO::SetRoot(c.root);
    Engine::LogCapture log;
    auto* manager = world.CreateObject("Monetization")->AddComponent<MonetizationManager>();
    Step();
    for (const std::string& fragment : c.logged) EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, fragment)) << fragment;
    EXPECT_TRUE(fakes.attribution->calls.empty());
    EXPECT_FALSE(fakes.adMediation->initializeCalled);
    EXPECT_FALSE(fakes.revenueBridge->initialized);
    // The game's requests still do no harm.
    manager->ShowInterstitial();
    manager->ShowRewarded();
    manager->InitializeInterstitialAds();
    manager->InitializeRewardedAds();
    manager->ReportEvent("Map 0");
    Step();
    EXPECT_TRUE(fakes.adMediation->interstitialLoads.empty());
    EXPECT_TRUE(fakes.adMediation->interstitialShows.empty());
  }
  Engine::AssetIO::SetRoot(Lift::Testing::GameAssetsRoot());
}

TEST_F(MonetizationManagerTest, ARewardedAdIsShownWhenReadyAndAFailingSdkIsCaught) {
  MonetizationManager* manager = StartedManager(0);
  manager->InitializeRewardedAds();
  manager->ShowRewarded();
  EXPECT_TRUE(fakes.adMediation->rewardedShows.empty());
  fakes.adMediation->FinishRewardedLoad(true);
  manager->ShowRewarded();
  ASSERT_EQ(fakes.adMediation->rewardedShows.size(), 1u);
  EXPECT_EQ(fakes.adMediation->rewardedShows[0].placement, "") << "no placement for rewarded ads";
  fakes.adMediation->HideRewarded(true);
  fakes.adMediation->FinishRewardedLoad(true);
  fakes.adMediation->throwOnRewardedShow = true;
  Engine::LogCapture log;
  manager->ShowRewarded();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "rewarded ad failed"));
}

}  // namespace
}  // namespace MonetizationTest
