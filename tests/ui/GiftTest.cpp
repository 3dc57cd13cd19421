// Timed gifts: in the real start scene (gifts of 100, 250 and 500 coins after 60, 180 and 300 s) and in
// a small list built in code for the edge cases. Gifts become ready after their time, counted from the
// start of the game even while the list and the whole menu are hidden; collecting pays once and the
// gift button's looks follow; nothing about gifts is stored, while the coins they paid are.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Coins.h"
#include "tests/ui/UiTestWorld.h"
#include "toolkit/EventHandler.h"
#include "ui/CoinsGift.h"
#include "ui/GiftData.h"
#include "ui/UIGiftButton.h"
#include "ui/UIGiftListItem.h"
#include "ui/UIGiftListPopup.h"
#include "ui/UIGiftTimer.h"
#include "ui/UIManager.h"

namespace UiTest {
namespace {

using Framework::Coins;
using Toolkit::EventHandler;
using Toolkit::Events;
using namespace Framework::UI;

// Wallet after loading without a stored balance; the expected amounts add the collected gifts to
// it.
constexpr int kStartCoins = 2500;

/// Which look an item or the button shows.
enum class Look { NotReady, Ready, Neither, Both };

// Reads activeSelf and not the state in the hierarchy, so a look can be checked while the menu
// above it is hidden. Neither is a valid result, shown once a gift is collected; Both is kept
// apart so that a failing check names it.
Look LookOf(Engine::Transform* notReady, Engine::Transform* ready) {
  const bool n = notReady->gameObject()->activeSelf();
  const bool r = ready->gameObject()->activeSelf();
  return n && r ? Look::Both : n ? Look::NotReady : r ? Look::Ready : Look::Neither;
}

// Shared helpers for both gift lists. They work on popup and button, which the derived fixture
// must set first: GiftTest finds them in the loaded scene, GiftEdgeTest builds them.
class GiftFixture : public UiFixture {
 protected:
  // To be called once per test, since a second subscription would record each collect twice.
  void ListenToCollects() {
    EventHandler::Subscribe(Events::OnCollectGift,
                            Engine::Delegate<void(GiftData*)>::Lambda(nullptr, [this](GiftData* g) { collected.push_back(g); }));
  }
  // Rows are the children of the content in the order of the gifts, so index i names the same gift
  // here and in popup->Gifts().
  UIGiftListItem* Item(int i) const { return popup->m_Content->transform()->GetChild(i)->GetComponent<UIGiftListItem>(); }
  Look ItemLook(int i) const { return LookOf(Item(i)->m_NotReadyParent.Get(), Item(i)->m_ReadyParent.Get()); }
  Look ButtonLook() const { return LookOf(button->m_NotReadyContent.Get(), button->m_ReadyContent.Get()); }
  /// Opens the list and presses row i's collect button.
  bool Collect(int i) {
    // The result of this click is dropped; the return value tells whether the row's own collect
    // button took its click, which it does not once its look is hidden.
    button->GetComponent<Engine::Button>()->Click();
    return Item(i)->m_CollectButton->Click();
  }
  /// Steps until `seconds` of game time have passed since the game started.
  void StepTo(float seconds) { world.StepSeconds(seconds - Engine::Time::time()); }

  // Borrowed from the scene, as is the button. RestartEngine ends their life, so a test that
  // restarts must look both up again.
  UIGiftListPopup* popup = nullptr;
  UIGiftButton* button = nullptr;
  // Gifts in the order their collect events came. The popup owns them; the tests only compare the
  // pointers.
  std::vector<GiftData*> collected;
};

class GiftTest : public GiftFixture {
 protected:
  // A failed ASSERT here makes the test framework skip the test body, so the tests may use popup
  // and button without checking them.
  void SetUp() override {
    ASSERT_NE(LoadGame(), nullptr);
    popup = FindComponent<UIGiftListPopup>("UI/MenuUI/GiftList");
    button = FindComponent<UIGiftButton>("UI/MenuUI/GiftButton");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(button, nullptr);
    ListenToCollects();
  }
  // Index 0, 1 and 2 are the gifts of 100, 250 and 500 coins. The popup keeps ownership.
  GiftData* Gift(int i) const { return popup->Gifts()[static_cast<size_t>(i)].get(); }
};

TEST_F(GiftTest, GiftsBecomeReadyAfterTheirTimeWhileTheListAndTheMenuAreHidden) {
  Step();
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_EQ(ButtonLook(), Look::NotReady);
  // The countdown moves in whole seconds, so one frame after the start it still shows the full 60.
  EXPECT_EQ(button->m_Timer->Value(), 60);
  EventHandler::Execute(Events::OnMatchWillStart);  // a match hides the whole menu layer
  // StepTo takes a time since the start of the game, not a duration. At 59.5 s, 59 whole seconds
  // have passed and 60 - 59 = 1 is left.
  StepTo(59.5f);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Gift(i)->IsReady()) << i;
  EXPECT_EQ(Item(0)->m_Timer->Value(), 1);
  EXPECT_EQ(ButtonLook(), Look::NotReady);
  EXPECT_EQ(button->m_Timer->FormattedValue(), "00:01");

  // A quarter of a second past the mark, so the sixtieth tick has surely run whatever the frame
  // length.
  StepTo(60.25f);
  EXPECT_TRUE(Gift(0)->IsReady());
  EXPECT_FALSE(Gift(1)->IsReady());
  EXPECT_EQ(ItemLook(0), Look::Ready);
  EXPECT_EQ(Item(0)->m_TitleText->text(), "100 coins");
  EXPECT_EQ(ItemLook(1), Look::NotReady);
  EXPECT_EQ(Item(1)->m_TitleText->text(), "") << "a gift's title shows once it is ready";
  EXPECT_EQ(ButtonLook(), Look::Ready);
  EXPECT_TRUE(button->IsReady());
  // The button has one timer for all gifts and restarts it with the gap to the next one: 180 - 60
  // = 120.
  EXPECT_EQ(button->m_Timer->Value(), 120) << "the button counts on to the next gift, at 180 s";

  StepTo(180.25f);
  EXPECT_TRUE(Gift(1)->IsReady());
  EXPECT_EQ(button->m_Timer->Value(), 120) << "and then to the last, at 300 s";
  StepTo(300.25f);
  EXPECT_TRUE(Gift(2)->IsReady());
  // Timers() holds the waits still to come, so it is empty once the last gift is ready.
  EXPECT_TRUE(button->Timers().empty());
}

TEST_F(GiftTest, CollectingPaysOnceAndTheButtonLooksFollow) {
  StepTo(60.25f);
  ASSERT_TRUE(Collect(0));
  EXPECT_EQ(Coins::Value(), kStartCoins + 100);
  // Compares the whole list, so it proves both that one event was raised and that it carried this
  // very gift.
  ASSERT_EQ(collected, std::vector<GiftData*>{Gift(0)});
  EXPECT_TRUE(Gift(0)->IsCollected());
  // Collected and ready exclude each other: collecting takes the ready state away.
  EXPECT_FALSE(Gift(0)->IsReady());
  EXPECT_EQ(ItemLook(0), Look::Neither);
  EXPECT_EQ(ButtonLook(), Look::NotReady) << "no ready gift left, later ones to come";
  EXPECT_FALSE(button->IsReady());
  EXPECT_FALSE(Item(0)->m_CollectButton->Click()) << "a collected gift's button is gone with its look";
  // Calls the handler directly, past the hidden button, to show that the refusal does not depend
  // on the button alone.
  Item(0)->OnClickCollect();
  EXPECT_EQ(Coins::Value(), kStartCoins + 100) << "and a second collect pays nothing";

  // Jumps past 180 s as well, so the gifts of 250 and 500 coins are both ready and uncollected.
  StepTo(300.25f);
  EXPECT_EQ(ButtonLook(), Look::Ready);
  // The later gift goes first: the button must look at the remaining gifts and not just at the
  // latest one.
  ASSERT_TRUE(Collect(2));
  EXPECT_EQ(ButtonLook(), Look::Ready) << "one ready gift remains";
  EXPECT_TRUE(button->IsReady());
  ASSERT_TRUE(Collect(1));
  // 2500 + 100 + 500 + 250 = 3350.
  EXPECT_EQ(Coins::Value(), kStartCoins + 100 + 500 + 250);
  EXPECT_EQ(ButtonLook(), Look::Neither) << "no gift ready and none to come";
  EXPECT_FALSE(button->IsReady());
  // Three and not four: the refused second collect raised no event either.
  EXPECT_EQ(collected.size(), 3u);
}

TEST_F(GiftTest, AGiftCollectedBeforeItsTimeIsNotMarkedReadyLater) {
  Step();
  // The gift itself does not ask whether it is ready and pays at once; only the button's look
  // keeps a player from collecting early.
  Gift(0)->Collect();
  EXPECT_EQ(Coins::Value(), kStartCoins + 100);
  // The gift's own time runs out here and must not bring a collected gift back.
  StepTo(60.25f);
  EXPECT_FALSE(Gift(0)->IsReady());
  // The same rule without the timer: marking a collected gift has no effect.
  Gift(0)->MarkReady();
  EXPECT_FALSE(Gift(0)->IsReady());
  Item(0)->OnClickCollect();
  EXPECT_EQ(Coins::Value(), kStartCoins + 100);
}

TEST_F(GiftTest, GiftsAreNotStoredButTheCoinsTheyPaidAre) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lift-ui-gift-test";
  // A store left behind by an interrupted run would change the wallet, so the test starts from an
  // empty folder.
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(Engine::StoredSettings::Open(dir));
  Step();
  StepTo(60.25f);
  ASSERT_TRUE(Collect(0));
  // Written out before the store is closed, so that the second run finds the 2600 coins on disk.
  Engine::StoredSettings::Save();

  // A new run of the game on the same store.
  Engine::StoredSettings::Close();
  // From here until the lookups below, popup and button point into the ended run and must not be
  // used.
  RestartEngine(true);
  // Opened before the game loads, so the wallet starts from the stored balance and not from the
  // default.
  ASSERT_TRUE(Engine::StoredSettings::Open(dir));
  ASSERT_NE(LoadGame(), nullptr);
  popup = FindComponent<UIGiftListPopup>("UI/MenuUI/GiftList");
  button = FindComponent<UIGiftButton>("UI/MenuUI/GiftButton");
  Step();
  EXPECT_EQ(Coins::Value(), kStartCoins + 100) << "the wallet is stored";
  EXPECT_FALSE(Gift(0)->IsCollected()) << "every gift is offered again";
  EXPECT_FALSE(Gift(0)->IsReady());
  // The 60 seconds already waited in the first run do not count: the time starts over with the
  // game.
  EXPECT_EQ(Item(0)->m_Timer->Value(), 60) << "with its full time";
  EXPECT_EQ(ButtonLook(), Look::NotReady);
  // Closed first, so that no store is open on the folder when it is deleted.
  Engine::StoredSettings::Close();
  std::filesystem::remove_all(dir);
}

// ---- A gift list built in code, for times the game's list does not have ----

class GiftEdgeTest : public GiftFixture {
 protected:
  /// A gift list with coin gifts of the given times (10 coins each) and its button.
  void Build(const std::vector<int>& times) {
    Engine::SceneObject* list = world.CreateObject("GiftList");
    list->SetActive(false);  // wakes once filled in, as a loaded scene does
    list->AddComponent<Engine::RectTransform>();
    popup = list->AddComponent<UIGiftListPopup>();
    Engine::SceneObject* content = world.CreateObject("Content", list->transform());
    popup->m_Content = content->AddComponent<Engine::RectTransform>();
    // The game's own row template, so the rows have the same parts as in the real list and Item()
    // works on them.
    popup->m_ItemPrefab = Engine::Resources::Load<Engine::Template>("Templates/UI/GiftListItem");
    for (int t : times) {
      auto gift = std::make_unique<CoinsGift>();
      gift->m_Time = t;
      gift->m_Title = std::to_string(t);
      // The popup takes ownership. All gifts must be in before the list wakes, since it builds its
      // rows and timers from them then.
      popup->m_Gifts.push_back(std::move(gift));
    }

    Engine::SceneObject* b = world.CreateObject("GiftButton");
    b->SetActive(false);
    b->AddComponent<Engine::RectTransform>();
    b->AddComponent<Engine::Button>();
    // The button's animation reads one bool.
    auto controller = std::make_shared<Engine::AnimatorController>();
    // The parameter is added before Rebuild, so the controller handed to the animator already
    // knows it.
    controller->m_Parameters.push_back({"IsReady", Engine::AnimatorControllerParameterType::Bool});
    Engine::ReadContext ctx("GiftButton.controller");
    controller->Rebuild(ctx);
    animator = b->AddComponent<Engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    button = b->AddComponent<UIGiftButton>();
    Engine::SceneObject* timer = world.CreateObject("Timer", b->transform());
    auto* giftTimer = timer->AddComponent<UIGiftTimer>();
    // One down per tick; this timer counts the seconds left.
    giftTimer->changeStep = -1;
    timer->AddComponent<Engine::Text>();
    button->m_Timer = giftTimer;
    button->m_Popup = popup;
    button->m_ReadyContent = world.CreateObject("Ready", b->transform())->transform();
    button->m_NotReadyContent = world.CreateObject("NotReady", b->transform())->transform();

    // The list wakes before the button, which reads the gifts through m_Popup and so needs them
    // set up.
    list->SetActive(true);
    b->SetActive(true);
  }

  // Set by Build, for reading the bool that the gift button drives.
  Engine::Animator* animator = nullptr;
};

TEST_F(GiftEdgeTest, AGiftWithNoTimeIsReadyAtOnceAndEqualTimesEndTogether) {
  ASSERT_NE(LoadGame(), nullptr);  // the UI manager hosts the timers
  ListenToCollects();
  // Covers a wait of zero, two equal times and a later one. No frame is run afterwards, so the
  // first checks see what waking alone does.
  Build({0, 10, 10, 20});
  EXPECT_TRUE(popup->Gifts()[0]->IsReady());
  EXPECT_EQ(ItemLook(0), Look::Ready);
  EXPECT_EQ(ButtonLook(), Look::Ready) << "the first gift needs no wait";
  EXPECT_TRUE(animator->GetBool("IsReady"));
  // The zero is skipped: the timer goes straight to the first gift that needs a wait.
  EXPECT_EQ(button->m_Timer->Value(), 10);

  StepTo(10.25f);
  EXPECT_TRUE(popup->Gifts()[1]->IsReady());
  EXPECT_TRUE(popup->Gifts()[2]->IsReady());
  // Both waits of 10 are used up by the same tick. What remains is 20, shown as 20 - 10 = 10
  // seconds.
  EXPECT_EQ(button->Timers(), std::vector<int>{20});
  EXPECT_EQ(button->m_Timer->Value(), 10) << "the chain went past the equal time to the next gift";
  StepTo(20.25f);
  EXPECT_TRUE(popup->Gifts()[3]->IsReady());
  EXPECT_TRUE(button->Timers().empty());
  // With no wait left the timer is switched off, so it cannot run below zero.
  EXPECT_FALSE(button->m_Timer->IsEnabled());

  // Leaves only the last gift, which alone must keep the button ready.
  for (int i : {0, 1, 2}) ASSERT_TRUE(Collect(i)) << i;
  EXPECT_EQ(ButtonLook(), Look::Ready);
  EXPECT_TRUE(animator->GetBool("IsReady"));
  ASSERT_TRUE(Collect(3));
  EXPECT_EQ(ButtonLook(), Look::Neither);
  EXPECT_FALSE(animator->GetBool("IsReady"));
  EXPECT_EQ(Coins::Value(), kStartCoins + 40) << "four gifts of the default 10 coins";
}

TEST_F(GiftEdgeTest, AListWithoutAnItemTemplateSaysSoAndStaysEmpty) {
  ASSERT_NE(LoadGame(), nullptr);
  Engine::LogCapture log;
  Engine::SceneObject* list = world.CreateObject("GiftList");
  list->SetActive(false);
  popup = list->AddComponent<UIGiftListPopup>();
  popup->m_Content = world.CreateObject("Content", list->transform())->AddComponent<Engine::RectTransform>();
  // One gift is enough: with a template it would have given a row, so the empty content below is
  // due to the missing one.
  popup->m_Gifts.push_back(std::make_unique<CoinsGift>());
  // Waking builds the rows, so the error is logged here, inside the capture.
  list->SetActive(true);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "m_ItemPrefab is not set"));
  EXPECT_EQ(popup->m_Content->transform()->childCount(), 0);
}

}  // namespace
}  // namespace UiTest
