// The start scene "Game" as the app boots it: it loads and runs without a single error, holds one of
// each manager (none made twice by an early lookup), and its UI objects sit where the autopilot and
// the other parts look for them, each laid out by a RectTransform.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkManager.h"
#include "framework/LoadScreen.h"
#include "framework/MapManager.h"
#include "lift/LiftGameManager.h"
#include "lift/UITimer.h"
#include "tests/ui/UiTestWorld.h"
#include "ui/GiftData.h"
#include "ui/UICoins.h"
#include "ui/UIExitButton.h"
#include "ui/UIFinishWindow.h"
#include "ui/UIGiftButton.h"
#include "ui/UIGiftListItem.h"
#include "ui/UIGiftListPopup.h"
#include "ui/UIChat.h"
#include "ui/UIManager.h"
#include "ui/shop/UIShopWindow.h"
#include "ui/UIMenuWindow.h"
#include "social/Chat.h"
#include "social/FakeChat.h"
#include "ui/UINicknameInput.h"
#include "ui/UIStartButton.h"
#include "ui/UIWindowManager.h"

namespace UiTest {
namespace {

using namespace Framework::UI;

// Loads the start scene and inspects it without pressing a button or publishing an event. Each
// test loads its own copy, runs at least one frame and then looks objects up by path, with Find
// and FindComponent, or by type, with FindObjectsOfType. The button and field paths are the shared
// constants that other UI tests press, so an object moved in the scene fails here with its path in
// the message. Expected counts, coin amounts and null parts are fixed in the tests, so changing
// the scene on purpose means changing them too.
class SceneTest : public UiFixture {};

TEST_F(SceneTest, TheStartSceneLoadsAndRunsWithoutErrors) {
  // Opened before LoadGame(), so messages logged during loading are caught as well as those from
  // the frames.
  Engine::LogCapture log;
  ASSERT_NE(LoadGame(), nullptr);
  Step(120);
  // Checked entry by entry so that a failure prints the message itself. The comparison relies on
  // LogLevel rising with severity; levels below Error pass.
  for (const auto& entry : log.Entries()) EXPECT_LT(entry.level, Engine::LogLevel::Error) << entry.message;
}

TEST_F(SceneTest, EachManagerExistsOnceAndTheSharedInstancesAreTheScenesOwn) {
  ASSERT_NE(LoadGame(), nullptr);
  Step();
  EXPECT_EQ(Engine::FindObjectsOfType<UIManager>(true).size(), 1u);
  EXPECT_EQ(Engine::FindObjectsOfType<UIWindowManager>(true).size(), 1u);
  EXPECT_EQ(Engine::FindObjectsOfType<Framework::FrameworkManager>(true).size(), 1u);
  EXPECT_EQ(Engine::FindObjectsOfType<Framework::Maps::MapManager>(true).size(), 1u);
  EXPECT_EQ(Engine::FindObjectsOfType<Framework::Lift::LiftGameManager>(true).size(), 1u);
  EXPECT_EQ(UIManager::Instance(), FindComponent<UIManager>("UI"));
  EXPECT_EQ(UIWindowManager::Instance(), FindComponent<UIWindowManager>("Windows"));

  UIManager* ui = UIManager::Instance();
  EXPECT_EQ(ui->LoadScreen(), FindComponent<Framework::UI::LoadScreen>("UI/LoadScreen"));
  EXPECT_EQ(ui->MenuWindow(), FindComponent<UIMenuWindow>("UI/MenuUI/MenuWindow"));
  EXPECT_EQ(ui->CoinsUI(), FindComponent<UICoins>("UI/MenuUI/Coins"));
  EXPECT_EQ(ui->ShopWindow(), FindComponent<Framework::UI::Shop::UIShopWindow>("UI/MenuUI/ShopWindow"));
  EXPECT_EQ(ui->ChatUI(), FindComponent<Framework::UI::Chatting::UIChat>("UI/GameUI/Chat"));
  EXPECT_EQ(ui->FakeChat(), FindComponent<Framework::Chatting::FakeChat>("Chat"));
  ASSERT_NE(ui->FakeChat(), nullptr);
  EXPECT_EQ(ui->FakeChat()->m_Chat.Get(), FindComponent<Framework::Chatting::GlobalChat>("Chat"));
  // The chat window listens to the channel the bots post on.
  EXPECT_EQ(ui->ChatUI()->m_Chat.Get(), ui->FakeChat()->m_Chat.Get());
}

TEST_F(SceneTest, TheButtonsAndFieldsAreWhereTheAutopilotPressesThem) {
  ASSERT_NE(LoadGame(), nullptr);
  Step();
  struct Case {
    const char* path;
    std::function<bool(Engine::SceneObject*)> carries;
  };
  // The start button, nickname field and exit button need the game's own component and the
  // engine's widget on the same object. For the finish window's buttons a plain Button is enough,
  // because the window itself listens to them.
  const std::vector<Case> cases = {
      {kStartButton, [](Engine::SceneObject* o) { return o->GetComponent<UIStartButton>() && o->GetComponent<Engine::Button>(); }},
      {kNicknameField,
       [](Engine::SceneObject* o) { return o->GetComponent<UINicknameInput>() && o->GetComponent<Engine::InputField>(); }},
      {kExitButton, [](Engine::SceneObject* o) { return o->GetComponent<UIExitButton>() && o->GetComponent<Engine::Button>(); }},
      {kCloseButton, [](Engine::SceneObject* o) { return o->GetComponent<Engine::Button>() != nullptr; }},
      {kRestartButton, [](Engine::SceneObject* o) { return o->GetComponent<Engine::Button>() != nullptr; }},
      {kNextButton, [](Engine::SceneObject* o) { return o->GetComponent<Engine::Button>() != nullptr; }},
  };
  for (const Case& c : cases) {
    Engine::SceneObject* o = Find(c.path);
    // Must stop the test on null, since carries() uses the object without checking it.
    ASSERT_NE(o, nullptr) << c.path;
    EXPECT_TRUE(c.carries(o)) << c.path;
  }
  // The finish window's buttons are the ones it listens to.
  auto* finish = FindComponent<UIFinishWindow>("UI/GameUI/FinishWindow");
  ASSERT_NE(finish, nullptr);
  // Compares the objects themselves, so a button of the same kind elsewhere in the scene would not
  // pass.
  EXPECT_EQ(finish->m_CloseButton.Get(), FindComponent<Engine::Button>(kCloseButton));
  EXPECT_EQ(finish->m_RestartButton.Get(), FindComponent<Engine::Button>(kRestartButton));
  EXPECT_EQ(finish->m_NextButton.Get(), FindComponent<Engine::Button>(kNextButton));
  EXPECT_EQ(finish->m_WinCoinAmount, 200);
  EXPECT_EQ(finish->m_LoseCoinAmount, 100);
}

TEST_F(SceneTest, EveryObjectUnderTheLayersIsLaidOutByARectTransformOnACanvas) {
  ASSERT_NE(LoadGame(), nullptr);
  Step();
  for (const char* layer : {"UI/MenuUI", "UI/GameUI", "UI/Input", "UI/LoadScreen"}) {
    Engine::SceneObject* root = Find(layer);
    ASSERT_NE(root, nullptr) << layer;
    EXPECT_NE(root->GetComponent<Engine::Canvas>(), nullptr) << layer;
    // Counts the visits so that a walk reaching nothing cannot pass unnoticed. UI/GameUI and
    // UI/Input are hidden while the menu shows, so the walk has to include inactive objects.
    int visited = 0;
    root->VisitHierarchy(true, [&](const Engine::SceneObject* o) {
      ++visited;
      EXPECT_NE(o->GetComponent<Engine::RectTransform>(), nullptr) << layer << ": " << o->name();
      return true;
    });
    EXPECT_GT(visited, 0);
  }
}

TEST_F(SceneTest, TheGiftListOffersThreeCoinGiftsWithRowsBuiltAtStart) {
  ASSERT_NE(LoadGame(), nullptr);
  Step();
  auto* popup = FindComponent<UIGiftListPopup>("UI/MenuUI/GiftList");
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  // The number of gifts is settled first, as an empty list would count as sorted below.
  ASSERT_EQ(popup->Gifts().size(), 3u);
  std::vector<int> times;
  for (const auto& gift : popup->Gifts()) times.push_back(gift->Time());
  // Equal neighbours are allowed: times 5, 5, 9 would pass, 5, 9, 7 would not.
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << "the list shows the soonest gift first";
  // The rows exist although the popup has not been opened. They are counted as children of the
  // content and again by component, so three children of another kind would not be enough.
  EXPECT_EQ(popup->m_Content->transform()->childCount(), 3);
  EXPECT_EQ(Engine::FindObjectsOfType<UIGiftListItem>(true).size(), 3u);
}

}  // namespace
}  // namespace UiTest
