// The connectivity popup (an ad asked for offline opens it and stops game time; the connection coming
// back closes it within a frame and restores time) and the share-and-rate panel (made-up counts, one
// share at a time with the store link, the store page opened for rating).
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/NoConnectionPopup.h"
#include "monetization/Share_Heart.h"
#include "tests/monetization/MonetizationTestWorld.h"

namespace MonetizationTest {
namespace {

using Monetization::MonetizationManager;
using Monetization::NoConnectionPopup;
using Monetization::Share_Heart;

class ConnectivityPopupTest : public MonetizationFixture {
 protected:
  NoConnectionPopup* Popup() { return Engine::FindObjectOfType<NoConnectionPopup>(true); }
};

TEST_F(ConnectivityPopupTest, AnAdAskedForOfflineStopsTimeUntilTheConnectionReturns) {
  MonetizationManager* manager = StartedManager(3);
  NoConnectionPopup* popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);

  // Every way the game asks for an ad opens it while offline: a request, a rewarded ad, the countdown's end.
  struct Case {
    const char* why;
    std::function<void()> ask;
  };
  const std::vector<Case> cases = {
      {"interstitial", [&] { manager->ShowInterstitial(); }},
      {"rewarded", [&] { manager->ShowRewarded(); }},
      {"the launch countdown", [&] {
         fakes.adMediation->FinishInterstitialLoad(true);
         ASSERT_TRUE(StepUntilCountdownEnds(manager));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetOnline(false);
    c.ask();
    EXPECT_TRUE(popup->IsOpened());
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_TRUE(fakes.adMediation->interstitialShows.empty());

    // Game time stands still, however long the player waits.
    const float before = Engine::Time::time();
    StepSeconds(5);
    EXPECT_FLOAT_EQ(Engine::Time::time(), before);
    EXPECT_TRUE(popup->IsOpened()) << "no close control, and no connection yet";

    SetOnline(true);
    Step();
    EXPECT_FALSE(popup->IsOpened()) << "closed within a frame of the connection's return";
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
    Step();
    EXPECT_GT(Engine::Time::time(), before);
  }
  EXPECT_TRUE(fakes.adMediation->interstitialShows.empty()) << "an offline request is dropped, never queued";
}

TEST_F(ConnectivityPopupTest, TheCountdownStandsStillWhileThePopupIsOpen) {
  MonetizationManager* manager = StartedManager(3);
  fakes.adMediation->FinishInterstitialLoad(true);
  StepSeconds(1);
  const std::string shown = manager->_textTimer->text();
  const float fill = manager->_progressTimer->fillAmount();
  SetOnline(false);
  manager->ShowInterstitial();
  ASSERT_TRUE(Popup()->IsOpened());
  StepSeconds(10);
  EXPECT_TRUE(manager->IsCountingDown());
  EXPECT_EQ(manager->_textTimer->text(), shown);
  EXPECT_FLOAT_EQ(manager->_progressTimer->fillAmount(), fill);
  SetOnline(true);
  Step();
  EXPECT_FALSE(Popup()->IsOpened());
  ASSERT_TRUE(StepUntilCountdownEnds(manager));
  EXPECT_EQ(fakes.adMediation->interstitialShows.size(), 1u);
}

TEST_F(ConnectivityPopupTest, ThePopupSurvivesASceneChange) {
  StartedManager();
  NoConnectionPopup* popup = Popup();
  ASSERT_NE(popup, nullptr);
  SetOnline(false);
  MonetizationManager::Instance()->ShowInterstitial();
  {
    Engine::LogCapture quiet;  // the map scene alone, without its map data, says so
    ASSERT_NE(Engine::SceneManager::LoadScene("TestSingleMachine", Engine::LoadSceneMode::Single), nullptr);
  }
  Step();
  ASSERT_EQ(Popup(), popup);
  EXPECT_TRUE(popup->IsOpened());
  EXPECT_EQ(MonetizationManager::Instance() != nullptr, true);
  SetOnline(true);
  Step();
  EXPECT_FALSE(popup->IsOpened());
}

class ShareHeartTest : public MonetizationFixture {
 protected:
  Share_Heart* CreatePanel(const std::string& message) {
    auto copy = Engine::Resources::Load<Engine::Template>("Templates/UI/ShareRatePanel");
    Engine::SceneObject* root = copy ? copy->Instantiate() : nullptr;
    auto* panel = root ? root->GetComponent<Share_Heart>() : nullptr;
    if (panel) panel->share_msg = message;
    return panel;
  }
};

TEST_F(ShareHeartTest, TheCountsAreMadeUpOncePerPanelWithoutTouchingTheGamesRandomSource) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    Engine::Random::InitState(seed);
    const uint32_t next = [&] {
      Engine::Random::InitState(seed);
      const uint32_t n = Engine::Random::NextUInt();
      Engine::Random::InitState(seed);
      return n;
    }();
    Share_Heart* panel = CreatePanel("");
    ASSERT_NE(panel, nullptr);
    Step();
    const int hearts = std::stoi(panel->heart_Count->text()), shares = std::stoi(panel->share_Count->text());
    EXPECT_GE(hearts, 1000);
    EXPECT_LE(hearts, 1999);
    EXPECT_GE(shares, 500);
    EXPECT_LE(shares, 999);
    EXPECT_EQ(Engine::Random::NextUInt(), next) << "the match's draws are the same with or without the panel";
    Step(10);
    EXPECT_EQ(panel->heart_Count->text(), std::to_string(hearts)) << "drawn once, not every frame";
  }
}

TEST_F(ShareHeartTest, ShareHandsTheMessageWithTheStoreLinkOneAtATime) {
  Share_Heart* panel = CreatePanel("Climb the building with me! ");
  Step();
  EXPECT_EQ(Share_Heart::StoreLink(), "https://play.google.com/store/apps/details?id=io.liftgame.lift");
  ASSERT_TRUE(panel->shareButton->Click());
  EXPECT_TRUE(panel->IsProcessing());
  ASSERT_TRUE(panel->shareButton->Click());  // pressed twice quickly
  ASSERT_EQ(fakes.shareSheet->shared.size(), 1u) << "one share sheet at a time";
  const Engine::ShareContent& shared = fakes.shareSheet->shared[0];
  EXPECT_EQ(shared.subject, "Invite");
  EXPECT_EQ(shared.text + shared.url,
            "Climb the building with me! https://play.google.com/store/apps/details?id=io.liftgame.lift");
  Step(2);
  EXPECT_FALSE(panel->IsProcessing()) << "the game has its focus back";

  // Away from the game (a phone's share sheet takes the focus): the share stays under way until it returns.
  ASSERT_TRUE(panel->shareButton->Click());
  Engine::Application::SetFocused(false);
  Step(5);
  EXPECT_TRUE(panel->IsProcessing());
  ASSERT_TRUE(panel->shareButton->Click());
  EXPECT_EQ(fakes.shareSheet->shared.size(), 2u);
  Engine::Application::SetFocused(true);
  Step(2);
  EXPECT_FALSE(panel->IsProcessing());

  // An empty message shares the bare link.
  panel->share_msg.clear();
  ASSERT_TRUE(panel->shareButton->Click());
  ASSERT_EQ(fakes.shareSheet->shared.size(), 3u);
  EXPECT_EQ(fakes.shareSheet->shared[2].text + fakes.shareSheet->shared[2].url, Share_Heart::StoreLink());
  EXPECT_EQ(fakes.shareSheet->shared[2].subject, "Invite");
}

TEST_F(ShareHeartTest, TheHeartOpensTheStorePageAndLogsIt) {
  Share_Heart* panel = CreatePanel("");
  Step();
  Engine::LogCapture log;
  ASSERT_TRUE(panel->heartButton->Click());
  EXPECT_EQ(fakes.urlOpener->opened, std::vector<std::string>{Share_Heart::StoreLink()});
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, Share_Heart::StoreLink()));

  // The manager's link buttons go through the same opener, which refuses anything but plain https.
  MonetizationManager* manager = CreateManager();
  manager->OpenUrl("javascript:alert(1)");
  manager->OpenUrl("https://lift-game.example/privacy");
  EXPECT_EQ(fakes.urlOpener->refused, std::vector<std::string>{"javascript:alert(1)"});
  EXPECT_EQ(fakes.urlOpener->opened.back(), "https://lift-game.example/privacy");
}

}  // namespace
}  // namespace MonetizationTest
