// The finish window: its title and reward per outcome, the reward paid coin by coin through the
// flying coins, the previous game's coins removed by the next window, and its three buttons driving
// the game on real floors of the test map (one machine, no enemies).
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "framework/Coins.h"
#include "framework/FrameworkManager.h"
#include "framework/GameFinish.h"
#include "framework/GameMatch.h"
#include "framework/SaveManager.h"
#include "lift/LiftGameData.h"
#include "lift/LiftMode.h"
#include "tests/ui/UiTestWorld.h"
#include "toolkit/EventHandler.h"
#include "ui/UICoinAnimation.h"
#include "ui/UIFinishWindow.h"
#include "ui/UICoins.h"
#include "ui/UIManager.h"
#include "ui/UIMenuWindow.h"

namespace UiTest {
namespace {

using Framework::Coins;
using Framework::GameFinish;
using Framework::GameMatch;
using Framework::Lift::LiftGameData;
using Framework::Lift::LiftMode;
using Toolkit::EventHandler;
using Toolkit::Events;
using namespace Framework::UI;

// Balance the wallet holds once the game is loaded; every expected amount below is this plus the
// rewards paid since.
constexpr int kStartCoins = 2500;
/// Longest flight of a coin: a burst of at most 1 s, then at most 2.5 s to the display.
constexpr float kLongestFlight = 3.5f;

class FinishWindowTest : public UiFixture {
 protected:
  // Looked up by its scene path on each call and never cached, so it stays correct after
  // RestartEngine has replaced the scene.
  UIFinishWindow* Window() { return FindComponent<UIFinishWindow>("UI/GameUI/FinishWindow"); }
  // Parent under which the window creates its coin animation, so its child count tells how many
  // animations exist.
  Engine::Transform* Placement() { return Window()->m_CoinAnimationPlacement.Get(); }
  // Plays one match as events only, in the order a match raises them; the last one opens the
  // window with the given outcome. No floor is loaded.
  void Finish(GameFinish type) {
    EventHandler::Execute(Events::OnMatchWillStart);
    EventHandler::Execute(Events::OnMatchStarted);
    EventHandler::Execute(Events::OnGameFinished, type);
  }
};

TEST_F(FinishWindowTest, TheTitleAndTheRewardFollowTheOutcome) {
  struct Case {
    GameFinish finish;
    const char* title;
    int reward;
  };
  for (const Case& c : std::vector<Case>{{GameFinish::Win, "Win", 200}, {GameFinish::Lose, "Lose", 100}}) {
    SCOPED_TRACE(c.title);
    // Each case needs a fresh wallet: without the restart the second case would begin at 2700 and
    // its check against 2500 would fail.
    RestartEngine(false);
    ASSERT_NE(LoadGame(), nullptr);
    Step();
    Finish(c.finish);
    UIFinishWindow* window = Window();
    EXPECT_TRUE(window->IsOpened());
    EXPECT_EQ(window->FinishType(), c.finish);
    EXPECT_EQ(window->m_TitleText->text(), c.title);
    ASSERT_EQ(Placement()->childCount(), 1);
    auto* animation = Placement()->GetChild(0)->GetComponent<UICoinAnimation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->m_CoinsAmount->text(), "+" + std::to_string(c.reward));
    // 200 / 20 = 10 and 100 / 20 = 5 leave no remainder, so the wallet must not move until the
    // first coin lands.
    EXPECT_EQ(Coins::Value(), kStartCoins) << "nothing at once: the reward divides by twenty";
    // The extra 0.1 s lets the last coin land even if its flight ends between two frames.
    StepSeconds(kLongestFlight + 0.1f);
    EXPECT_EQ(Coins::Value(), kStartCoins + c.reward);
    EXPECT_EQ(window->m_Coins->m_ValueText->text(), std::to_string(kStartCoins + c.reward))
        << "the window's coins display followed the wallet";
  }
}

TEST_F(FinishWindowTest, ALaterWindowFirstRemovesTheCoinsOfTheEarlierOne) {
  ASSERT_NE(LoadGame(), nullptr);
  Step();
  Finish(GameFinish::Lose);
  // Kept only to compare addresses; the object is gone once the second window has opened, so it
  // must not be dereferenced later.
  Engine::SceneObject* first = Placement()->GetChild(0)->gameObject();
  // A few frames only, so that the second window opens while the first reward is still under way.
  Step(10);
  EventHandler::Execute(Events::OnMatchEnded, GameMatch::GameMatchResult(false, -1));
  Finish(GameFinish::Win);
  // Removal takes effect at the end of a frame, so the children are counted after one.
  Step();
  ASSERT_EQ(Placement()->childCount(), 1);
  EXPECT_NE(Placement()->GetChild(0)->gameObject(), first);
  StepSeconds(kLongestFlight + 0.1f);
  // 2500 + 100 + 200 = 2800: removing the animation must not lose the part of the first reward
  // that had not yet landed.
  EXPECT_EQ(Coins::Value(), kStartCoins + 100 + 200) << "coins removed in flight are still credited on landing";
}

TEST_F(FinishWindowTest, WithoutACoinAnimationTheWindowStillOpensAndSaysWhy) {
  ASSERT_NE(LoadGame(), nullptr);
  Step();
  // Cleared after loading and before the finish, so the window meets the missing template while
  // opening.
  Window()->m_CoinAnimationPrefab = nullptr;
  Engine::LogCapture log;
  Finish(GameFinish::Win);
  EXPECT_TRUE(Window()->IsOpened());
  EXPECT_EQ(Window()->m_TitleText->text(), "Win");
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "m_CoinAnimationPrefab is not set"));
}

// ---- The buttons on real floors ----

struct ButtonCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  // How the floor was played, which need not match endsAsWin: Restart after a win ends the match
  // as not won, Next after a loss as won.
  GameFinish finish;
  const char* button;
  bool endsAsWin;       // the "OnMatchEnded" result
  bool startsAgain;     // a new game follows at once
};

class FinishButtonTest : public FinishWindowTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(FinishButtonTest, EndsTheMatchAsTheButtonSays) {
  const ButtonCase& c = GetParam();
  // Two entries for the same map, so the stored map index shows whether the floor counted as completed.
  ASSERT_NE(LoadGame({"Maps/TestSingleMachine", "Maps/TestSingleMachine"}), nullptr);
  Step();
  std::vector<GameMatch::GameMatchResult> ended;
  // Both handlers below write to these locals by reference, so they are meant for this test body
  // only.
  int willStart = 0;
  EventHandler::Subscribe(Events::OnMatchEnded, Engine::Delegate<void(GameMatch::GameMatchResult)>::Lambda(
                                                    nullptr, [&](GameMatch::GameMatchResult r) { ended.push_back(r); }));
  EventHandler::Subscribe(Events::OnMatchWillStart, Engine::Delegate<void()>::Lambda(nullptr, [&] { ++willStart; }));

  ASSERT_TRUE(StartFloorFromMenu());
  ASSERT_NE(LiftMode::Current(), nullptr);
  // The two ways a floor ends: the player steps into the lift, or its doors start closing without
  // the player.
  if (c.finish == GameFinish::Win)
    LiftMode::Current()->OnPlayerEnterLift();
  else
    LiftMode::Current()->OnLiftStartClosing();
  ASSERT_TRUE(Window()->IsOpened());
  // Starting the floor must not count; from here the counter sees only what the button causes.
  willStart = 0;

  ASSERT_TRUE(Press(c.button));
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], c.endsAsWin ? GameMatch::GameMatchResult(true, 1) : GameMatch::GameMatchResult(false, -1));
  EXPECT_EQ(Framework::SaveManager::SavedMap(), c.endsAsWin ? 1 : 0) << "a completed floor moves to the next map";
  // Floors count from 1, so a completed first floor stores 2. NextAfterLoss also stores 2, because
  // the button decides and not the outcome.
  EXPECT_EQ(LiftGameData::SavedFloor(), c.endsAsWin ? 2 : 1);
  EXPECT_FALSE(Window()->IsOpened());
  EXPECT_FALSE(Window()->gameObject()->activeSelf());
  // Checked without a frame in between: a following game is announced within the click itself.
  EXPECT_EQ(willStart, c.startsAgain ? 1 : 0);

  UIManager* ui = UIManager::Instance();
  if (c.startsAgain) {
    EXPECT_FALSE(ui->m_MenuUI->activeSelf()) << "the new game's load hides the menu again";
    // The new match is created during loading, so CurrentMatch() may still be null while waiting.
    ASSERT_TRUE(StepUntil([] { return Driver()->CurrentMatch() && Driver()->CurrentMatch()->IsActive(); }, 10));
    EXPECT_TRUE(ui->m_GameUI->activeSelf());
  } else {
    EXPECT_TRUE(ui->m_MenuUI->activeSelf());
    EXPECT_TRUE(ui->MenuWindow()->IsOpened());
    EXPECT_FALSE(ui->m_GameUI->activeSelf());
    // Gives a match started by mistake time to appear before its absence is checked.
    StepSeconds(1);
    EXPECT_EQ(Driver()->CurrentMatch(), nullptr);
  }
  // The flight began when the window opened, before the steps of either branch, so one full flight
  // from here is enough.
  StepSeconds(kLongestFlight);
  EXPECT_EQ(Coins::Value(), kStartCoins + (c.finish == GameFinish::Win ? 200 : 100))
      << "the reward is paid on opening, whatever the button";
}

// Close keeps the outcome and returns to the menu, Restart ends as not won and plays again, Next
// ends as won and plays on.
INSTANTIATE_TEST_SUITE_P(
    Buttons, FinishButtonTest,
    ::testing::Values(ButtonCase{"CloseAfterWin", GameFinish::Win, kCloseButton, true, false},
                      ButtonCase{"CloseAfterLoss", GameFinish::Lose, kCloseButton, false, false},
                      ButtonCase{"RestartAfterWin", GameFinish::Win, kRestartButton, false, true},
                      ButtonCase{"RestartAfterLoss", GameFinish::Lose, kRestartButton, false, true},
                      ButtonCase{"NextAfterWin", GameFinish::Win, kNextButton, true, true},
                      ButtonCase{"NextAfterLoss", GameFinish::Lose, kNextButton, true, true}),
    [](const ::testing::TestParamInfo<ButtonCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace UiTest
