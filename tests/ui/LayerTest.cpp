// The UI manager's two layers follow the match events, in the game's real start scene: the menu
// before the first frame, nothing while the map loads, the in-match layer while the match runs, and
// the menu again once it ends. Played both by publishing the events and through a real floor.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "framework/FrameworkManager.h"
#include "framework/GameFinish.h"
#include "framework/GameMatch.h"
#include "tests/ui/UiTestWorld.h"
#include "toolkit/EventHandler.h"
#include "ui/UIFinishWindow.h"
#include "ui/UIManager.h"
#include "ui/UIMenuWindow.h"
#include "ui/UIWindowManager.h"

namespace UiTest {
namespace {

using Framework::GameFinish;
using Framework::GameMatch;
using Toolkit::EventHandler;
using Toolkit::Events;
using namespace Framework::UI;

/// Which layers show: menu layer, menu window, in-match layer, input.
struct Layers {
  // Tests fill these by position: {false, true, false, false} means that just the menu window's
  // own flag is set. The window lies under the menu layer, so with menu false it is not visible
  // even though menuWindow is true.
  bool menu, menuWindow, game, input;
  bool operator==(const Layers&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Layers. The flags print as 0 and 1.
std::ostream& operator<<(std::ostream& os, const Layers& l) {
  return os << "{menu " << l.menu << ", menu window " << l.menuWindow << ", game " << l.game << ", input " << l.input
            << "}";
}

class LayerTest : public UiFixture {
 protected:
  // Reads each object's own flag, not its visibility in the hierarchy, and follows the manager's
  // pointers unchecked, so LoadGame() must have succeeded first.
  Layers Showing() const {
    UIManager* ui = UIManager::Instance();
    return {ui->m_MenuUI->activeSelf(), ui->MenuWindow()->gameObject()->activeSelf(), ui->m_GameUI->activeSelf(),
            ui->m_Input->activeSelf()};
  }
};

TEST_F(LayerTest, TheLayersFollowTheMatchEvents) {
  ASSERT_NE(LoadGame(), nullptr);
  Step();
  EXPECT_EQ(Showing(), (Layers{true, true, false, false})) << "before the first frame";

  // From here on Step names this local struct and hides the fixture's Step(), so frames have to be
  // run above this point.
  struct Step {
    const char* what;
    std::function<void()> publish;
    Layers expected;
  };
  // The rows run in order on one scene, each starting from the state the last one left. Will start
  // drops the menu layer but leaves the window's flag set; started clears that flag. The second
  // round shows that the layers still switch after a match has ended.
  const std::vector<Step> steps = {
      {"will start", [] { EventHandler::Execute(Events::OnMatchWillStart); }, {false, true, false, false}},
      {"started", [] { EventHandler::Execute(Events::OnMatchStarted); }, {false, false, true, true}},
      {"paused", [] { EventHandler::Execute(Events::OnMatchPaused, true); }, {false, false, true, true}},
      {"ended", [] { EventHandler::Execute(Events::OnMatchEnded, GameMatch::GameMatchResult(false, -1)); },
       {true, true, false, false}},
      {"will start again", [] { EventHandler::Execute(Events::OnMatchWillStart); }, {false, true, false, false}},
      {"started again", [] { EventHandler::Execute(Events::OnMatchStarted); }, {false, false, true, true}},
      {"ended as won", [] { EventHandler::Execute(Events::OnMatchEnded, GameMatch::GameMatchResult(true, 1)); },
       {true, true, false, false}},
  };
  for (const Step& s : steps) {
    s.publish();
    // No frame runs between publishing and checking, so the layers must have switched by the time
    // Execute returns.
    EXPECT_EQ(Showing(), s.expected) << s.what;
  }
}

TEST_F(LayerTest, AGameFinishedOpensTheFinishWindowOverTheMatchAndClosesTheMenuWindow) {
  ASSERT_NE(LoadGame(), nullptr);
  Step();
  // The in-match layer is still hidden here, so the lookup has to reach inactive objects.
  auto* finish = FindComponent<UIFinishWindow>("UI/GameUI/FinishWindow");
  ASSERT_NE(finish, nullptr);
  EXPECT_FALSE(finish->IsOpened());
  EventHandler::Execute(Events::OnMatchWillStart);
  EventHandler::Execute(Events::OnMatchStarted);
  EventHandler::Execute(Events::OnGameFinished, GameFinish::Lose);
  EXPECT_EQ(Showing(), (Layers{false, false, true, true})) << "the finish window opens over the in-match layer";
  EXPECT_TRUE(finish->IsOpened());
  // IsOpened() alone would not prove that the window can be seen; this also needs the in-match
  // layer above it to be active.
  EXPECT_TRUE(finish->gameObject()->activeInHierarchy());
  EXPECT_EQ(UIWindowManager::Instance()->CurrentWindow(), finish);

  EventHandler::Execute(Events::OnMatchEnded, GameMatch::GameMatchResult(false, -1));
  EXPECT_EQ(Showing(), (Layers{true, true, false, false}));
  EXPECT_FALSE(finish->IsOpened()) << "the menu window, shown again, closed the finish window";
  EXPECT_EQ(UIWindowManager::Instance()->CurrentWindow(), UIManager::Instance()->MenuWindow());
}

TEST_F(LayerTest, AFloorPlayedFromTheStartButtonSwitchesTheLayersAndTheExitButtonReturnsToTheMenu) {
  ASSERT_NE(LoadGame({"Maps/TestSingleMachine"}), nullptr);
  Step();
  ASSERT_TRUE(Press(kStartButton));
  EXPECT_EQ(Showing(), (Layers{false, true, false, false})) << "the load screen covers the map load";
  // The match does not exist until the map has loaded, so the pointer is tested before IsActive()
  // is asked.
  ASSERT_TRUE(StepUntil([] { return Driver()->CurrentMatch() && Driver()->CurrentMatch()->IsActive(); }, 10));
  EXPECT_EQ(Showing(), (Layers{false, false, true, true}));

  EXPECT_FALSE(Press(kStartButton)) << "the start button is out of reach while the menu is hidden";
  // And were it pressed, a start while a match exists does nothing.
  int willStart = 0;
  // Subscribed after the first start, so the count stays 0 unless the second press starts another
  // match.
  EventHandler::Subscribe(Events::OnMatchWillStart, Engine::Delegate<void()>::Lambda(nullptr, [&] { ++willStart; }));
  GameMatch* match = Driver()->CurrentMatch();
  // Started cleared the window's flag as well as the layer's, so both are raised by hand to bring
  // the button within reach.
  UIManager::Instance()->m_MenuUI->SetActive(true);
  UIManager::Instance()->MenuWindow()->gameObject()->SetActive(true);
  ASSERT_TRUE(Press(kStartButton));
  EXPECT_EQ(willStart, 0);
  EXPECT_EQ(Driver()->CurrentMatch(), match);
  // Both flags are put back, so the menu seen after the exit button can only come from the match
  // ending.
  UIManager::Instance()->MenuWindow()->gameObject()->SetActive(false);
  UIManager::Instance()->m_MenuUI->SetActive(false);

  int ended = 0;
  EventHandler::Subscribe(Events::OnMatchEnded,
                          Engine::Delegate<void(GameMatch::GameMatchResult)>::Lambda(
                              nullptr, [&](GameMatch::GameMatchResult r) { ended += r.IsWin ? 100 : 1; }));
  ASSERT_TRUE(Press(kExitButton));
  EXPECT_EQ(ended, 1) << "the match is abandoned as lost";
  // Checked without a Step(): the match must be gone when the press returns.
  EXPECT_EQ(Driver()->CurrentMatch(), nullptr);
  EXPECT_EQ(Showing(), (Layers{true, true, false, false}));
  EXPECT_FALSE(FindComponent<UIFinishWindow>("UI/GameUI/FinishWindow")->IsOpened()) << "no finish window";

  // Outside a match the exit button does nothing.
  FindComponent<UIManager>("UI")->m_GameUI->SetActive(true);
  // The press has to succeed, which shows the button was reached; the unchanged count then shows
  // that it ended nothing.
  ASSERT_TRUE(Press(kExitButton));
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace UiTest
