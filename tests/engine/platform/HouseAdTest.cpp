// The desktop's ad provider with the game's own house ads ("HouseAds" and its view template): loads
// answered at the end of the frame, failures when nothing is authored or at the configured rate, the
// full-screen view with its skip button after the skip time, paid impressions of value 0, and rewards
// only for a rewarded ad watched to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/Resources.h"
#include "engine/platform/HouseAdMediation.h"
#include "engine/platform/HouseAdView.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineTestWorld.h"

namespace Engine::Testing {
namespace {

constexpr const char* kUnit = "house-interstitial";
constexpr const char* kRewardedUnit = "house-rewarded";

// What the provider reported, in order ("loaded", "load failed 204", "displayed", "revenue 0", ...).
struct Recorder {
  std::vector<std::string> events;
  AdListeners Listeners() {
    AdListeners l;
    l.onLoaded = [this](const std::string& unit, const AdInfo&) { events.push_back("loaded " + unit); };
    l.onLoadFailed = [this](const std::string&, const AdErrorInfo& e) {
      events.push_back("load failed " + std::to_string(e.code));
    };
    l.onDisplayed = [this](const std::string&, const AdInfo& info) { events.push_back("displayed " + info.placement); };
    l.onHidden = [this](const std::string&, const AdInfo&) { events.push_back("hidden"); };
    l.onDisplayFailed = [this](const std::string&, const AdErrorInfo&, const AdInfo&) { events.push_back("display failed"); };
    l.onRevenuePaid = [this](const std::string&, const AdInfo& info) {
      events.push_back("revenue " + std::to_string(static_cast<int>(info.revenue * 1000)) + " " + info.currency);
    };
    l.onReceivedReward = [this](const std::string&, const AdReward&, const AdInfo&) { events.push_back("reward"); };
    return l;
  }
};

class HouseAdTest : public ::testing::Test {
 protected:
  HouseAdTest() : world(Options()) {
    InitializeData();
    RegisterUiTypes();
    RegisterPlatformTypes();
  }
  ~HouseAdTest() override { Resources::Clear(); }
  static EngineTestWorld::Options Options() {
    EngineTestWorld::Options o;
    o.frameStep = 1.0f / 64.0f;
    return o;
  }
  /// An initialised provider with the recorder listening to both formats.
  void Start(HouseAdMediation& ads) {
    ads.AddInterstitialListeners(interstitial.Listeners());
    ads.AddRewardedListeners(rewarded.Listeners());
    ads.SetSdkKey("key");
    ads.InitializeSdk();
    EXPECT_FALSE(ads.IsInitialized()) << "the SDK answers later, not inside the call";
    world.Step();
    ASSERT_TRUE(ads.IsInitialized());
  }

  EngineTestWorld world;
  Recorder interstitial, rewarded;
};

TEST_F(HouseAdTest, AnInterstitialLoadsShowsItsSkipButtonAfterTheSkipTimeAndEndsHidden) {
  HouseAdMediation ads;
  Start(ads);
  ads.LoadInterstitial(kUnit);
  EXPECT_FALSE(ads.IsInterstitialReady(kUnit));
  world.Step();
  ASSERT_TRUE(ads.IsInterstitialReady(kUnit));
  EXPECT_EQ(interstitial.events, std::vector<std::string>{"loaded house-interstitial"});

  ads.ShowInterstitial(kUnit, "version 1.0.0", "");
  EXPECT_FALSE(ads.IsInterstitialReady(kUnit)) << "a shown ad is used up";
  HouseAdView* view = HouseAdView::Current();
  ASSERT_NE(view, nullptr);
  world.Step();
  EXPECT_EQ(interstitial.events, (std::vector<std::string>{"loaded house-interstitial", "displayed version 1.0.0",
                                                           "revenue 0 USD"}));
  // The picture and the caption come from the catalog.
  EXPECT_EQ(view->m_Picture->sprite(), "HouseAds/Run");
  EXPECT_EQ(view->m_Caption->text(), "Run for the lift!");

  // "Skip in 3", "Skip in 2", "Skip in 1", then "Skip"; the button does nothing before.
  std::vector<std::string> labels;
  while (!view->CanClose()) {
    if (labels.empty() || labels.back() != view->m_ButtonLabel->text()) labels.push_back(view->m_ButtonLabel->text());
    EXPECT_FALSE(view->m_Button->interactable());
    EXPECT_FALSE(view->Close());
    world.Step();
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Skip in 3", "Skip in 2", "Skip in 1"}));
  EXPECT_EQ(view->m_ButtonLabel->text(), "Skip");
  ASSERT_TRUE(view->m_Button->Click());
  EXPECT_EQ(HouseAdView::Current(), nullptr);
  world.Step();
  EXPECT_EQ(interstitial.events.back(), "hidden");

  // The next ad is the catalog's second.
  ads.LoadInterstitial(kUnit);
  world.Step();
  ads.ShowInterstitial(kUnit, "", "");
  ASSERT_NE(HouseAdView::Current(), nullptr);
  EXPECT_EQ(HouseAdView::Current()->m_Caption->text(), "A new floor every win");
}

TEST_F(HouseAdTest, LoadsFailWhenNothingCanBeShown) {
  struct Case {
    const char* why;
    HouseAdMediation::Options options;
    bool initialise;
    std::string unit;
    int code;
  };
  const std::vector<Case> cases = {
      {"no catalog authored", {.catalog = "NoSuchCatalog"}, true, kUnit, 204},
      {"every load fails at rate 1", {.failureRate = 1}, true, kUnit, 204},
      {"the SDK was not initialised", {}, false, kUnit, -5601},
      {"an empty unit id", {}, true, "", -5603},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    interstitial.events.clear();
    LogCapture log;
    HouseAdMediation ads(c.options);
    ads.AddInterstitialListeners(interstitial.Listeners());
    if (c.initialise) {
      ads.SetSdkKey("key");
      ads.InitializeSdk();
      world.Step();
    }
    ads.LoadInterstitial(c.unit);
    world.Step();
    EXPECT_EQ(interstitial.events, std::vector<std::string>{"load failed " + std::to_string(c.code)});
    EXPECT_FALSE(ads.IsInterstitialReady(c.unit));
    ads.ShowInterstitial(c.unit, "", "");
    EXPECT_EQ(HouseAdView::Current(), nullptr);
    world.Step();
    EXPECT_EQ(interstitial.events.back(), "display failed") << "showing what is not ready fails, it does not crash";
  }
  {
    LogCapture log;
    HouseAdMediation ads;
    ads.InitializeSdk();  // no key
    world.Step();
    EXPECT_FALSE(ads.IsInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SDK key is empty"));
  }
}

TEST_F(HouseAdTest, TheFailureRateIsSeededAndRoughlyKept) {
  auto failures = [&](uint32_t seed) {
    HouseAdMediation ads({.failureRate = 0.5f, .seed = seed});
    Start(ads);
    interstitial.events.clear();
    std::string pattern;
    for (int i = 0; i < 200; ++i) {
      ads.LoadInterstitial(kUnit);
      world.Step();
      pattern += interstitial.events.back().rfind("load failed", 0) == 0 ? 'x' : '.';
    }
    return pattern;
  };
  const std::string a = failures(7), b = failures(7), c = failures(8);
  EXPECT_EQ(a, b) << "the same seed fails the same loads";
  EXPECT_NE(a, c);
  const auto failed = std::count(a.begin(), a.end(), 'x');
  EXPECT_GT(failed, 60);
  EXPECT_LT(failed, 140);
}

TEST_F(HouseAdTest, ARewardedAdRewardsOnlyWhenWatchedToItsEnd) {
  struct Case {
    const char* why;
    float watchSeconds;
    bool rewarded;
  };
  for (const Case& c : std::vector<Case>{{"closed at once", 0, false},
                                         {"closed a second early", 4, false},
                                         {"watched to the end", 5.1f, true}}) {
    SCOPED_TRACE(c.why);
    rewarded.events.clear();
    HouseAdMediation ads;
    Start(ads);
    ads.LoadRewardedAd(kRewardedUnit);
    world.Step();
    ASSERT_TRUE(ads.IsRewardedAdReady(kRewardedUnit));
    ads.ShowRewardedAd(kRewardedUnit, "", "");
    HouseAdView* view = HouseAdView::Current();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->kind(), HouseAdView::Kind::Rewarded);
    EXPECT_TRUE(view->CanClose()) << "a rewarded ad may be closed at any time, without its reward";
    world.StepSeconds(c.watchSeconds);
    EXPECT_EQ(view->m_Status->text(), c.rewarded ? "Reward earned" : "Reward in " + std::to_string(5 - static_cast<int>(c.watchSeconds)));
    ASSERT_TRUE(view->Close());
    world.Step();
    const bool gotReward = std::find(rewarded.events.begin(), rewarded.events.end(), "reward") != rewarded.events.end();
    EXPECT_EQ(gotReward, c.rewarded);
    EXPECT_EQ(rewarded.events.back(), "hidden");
  }
}

TEST_F(HouseAdTest, AnAdTakenOffScreenBySomethingElseStillEndsHidden) {
  HouseAdMediation ads;
  Start(ads);
  ads.LoadInterstitial(kUnit);
  world.Step();
  ads.ShowInterstitial(kUnit, "", "");
  ASSERT_NE(HouseAdView::Current(), nullptr);
  Destroy(HouseAdView::Current()->gameObject());
  world.Step(2);
  EXPECT_EQ(interstitial.events.back(), "hidden");
  ads.LoadInterstitial(kUnit);
  world.Step();
  EXPECT_TRUE(ads.IsInterstitialReady(kUnit)) << "the provider is not stuck on the ad that went away";
}

}  // namespace
}  // namespace Engine::Testing
