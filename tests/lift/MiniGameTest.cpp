// The quick-time mini-game: where marker and zone sit on the bar, the zone's range, the press rule at
// the zone's edges, the time-out, and showing and hiding with the result event.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "lift/QteMiniGame.h"
#include "lift/Task.h"
#include "tests/lift/LiftTestWorld.h"
#include "toolkit/EventHandler.h"

namespace LiftTest {
namespace {

using Engine::RectTransform;
using Engine::Vector2;
using Framework::Tasks::MiniGame;
using Framework::Tasks::QteMiniGame;
using Toolkit::EventHandler;
using Toolkit::Events;

class MiniGameTest : public LiftFixture {
 protected:
  void SetUp() override {
    // Built in one batch, as a template would be: the fields are set before the wake-up.
    Engine::Runtime::BeginBatch();
    Engine::SceneObject* panel = world.CreateObject("Qte");
    RectTransform::Of(panel)->SetSizeDelta(Vector2(900, 180));
    bar = Rect("Background", panel->transform(), 800, 40);
    zone = Rect("Range", bar->transform(), 120, 40);
    marker = Rect("Marker", bar->transform(), 24, 56);
    Engine::SceneObject* press = world.CreateObject("UseButton", panel->transform());
    RectTransform::Of(press);
    button = press->AddComponent<Engine::Button>();
    qte = panel->AddComponent<QteMiniGame>();
    qte->m_UseButton = button;
    qte->m_BackgroundRect = bar;
    qte->m_RangeRect = zone;
    qte->m_ValueRect = marker;
    Engine::Runtime::EndBatch();
    task = world.CreateObject("Machine")->AddComponent<Framework::Tasks::Task>();
    EventHandler::Subscribe(Events::OnMiniGameCompleted,
                            Engine::Delegate<void(MiniGame*, bool)>::Lambda(nullptr, [this](MiniGame* game, bool won) {
                              results.emplace_back(game, won);
                              resultTimes.push_back(Engine::Time::time());
                            }));
  }
  RectTransform* Rect(const char* name, Engine::Transform* parent, float width, float height) {
    RectTransform* r = RectTransform::Of(world.CreateObject(name, parent));
    r->SetSizeDelta(Vector2(width, height));
    return r;
  }
  float X(const RectTransform* r) const { return r->anchoredPosition().x; }

  RectTransform* bar = nullptr;
  RectTransform* zone = nullptr;
  RectTransform* marker = nullptr;
  Engine::Button* button = nullptr;
  QteMiniGame* qte = nullptr;
  Framework::Tasks::Task* task = nullptr;
  std::vector<std::pair<MiniGame*, bool>> results;
  std::vector<float> resultTimes;
};

TEST_F(MiniGameTest, HiddenUntilStartedAndPlacesRectanglesEndToEnd) {
  EXPECT_FALSE(qte->gameObject()->activeSelf());
  EXPECT_FALSE(qte->IsActive());
  // Half the free length of the bar: (800 - 24) / 2 for the marker.
  const std::pair<float, float> cases[] = {{0, -388}, {1, 388}, {0.5f, 0}, {0.25f, -194}, {-1, -388}, {2, 388}};
  for (const auto& [value, x] : cases) {
    qte->SetValue(marker, value);
    EXPECT_FLOAT_EQ(X(marker), x) << value;
  }
  qte->SetValue(zone, 1);
  EXPECT_FLOAT_EQ(X(zone), 340) << "(800 - 120) / 2";
}

TEST_F(MiniGameTest, TheZoneNeverLiesLeftOfTheMiddleNorPastNinetyPercent) {
  std::vector<float> placed;
  for (int i = 0; i < 200; ++i) {
    qte->StartMiniGame(task);
    EXPECT_FLOAT_EQ(X(marker), -388) << "the marker starts at the left end";
    EXPECT_EQ(qte->Value(), 0.0f);
    placed.push_back(X(zone));
    qte->StopMiniGame(true, true);
  }
  const auto [low, high] = std::minmax_element(placed.begin(), placed.end());
  // Draws below 0.5 are placed at 0.5 (x 0), above 0.9 at 0.9 (x -340 + 0.9 * 680).
  EXPECT_FLOAT_EQ(*low, 0.0f);
  EXPECT_FLOAT_EQ(*high, 272.0f);
  EXPECT_TRUE(results.empty()) << "silent stops publish nothing";
}

TEST_F(MiniGameTest, APressCountsInsideUpToAQuarterOfTheMarkerPastTheZone) {
  qte->StartMiniGame(task);
  zone->SetAnchoredPosition(Vector2(100, 0));
  // Zone 120 wide and marker 24 wide: inside while |x - 100| <= 60 + 6.
  const std::pair<float, bool> cases[] = {{100, true}, {166, true},     {166.01f, false},
                                          {34, true},  {33.99f, false}, {-300, false}};
  for (const auto& [x, inside] : cases) {
    marker->SetAnchoredPosition(Vector2(x, 0));
    EXPECT_EQ(qte->IsInsideRange(), inside) << x;
  }
  Step();  // a frame of play between the start and the press
  marker->SetAnchoredPosition(Vector2(166, 0));
  EXPECT_TRUE(button->Click());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], (std::pair<MiniGame*, bool>{qte, true}));
  EXPECT_FALSE(qte->IsActive());
  EXPECT_FALSE(qte->gameObject()->activeSelf());

  qte->StartMiniGame(task);
  zone->SetAnchoredPosition(Vector2(100, 0));
  marker->SetAnchoredPosition(Vector2(166.01f, 0));
  button->Click();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(results[1].second);
  EXPECT_FALSE(button->Click()) << "a hidden button cannot be pressed";
  EXPECT_EQ(results.size(), 2u);
}

// On a keyboard or pad, the "QTE" button stands for a tap on the panel's use button.
TEST_F(MiniGameTest, TheQteButtonPressesLikeTheUseButton) {
  Engine::Application::AddSystem(std::make_shared<Engine::InputSystem>());
  auto keys = std::make_shared<Engine::ScriptedInputSource>();
  Engine::Input::AddSource(keys);
  const std::pair<float, bool> cases[] = {{100, true}, {-300, false}};
  for (const auto& [x, inside] : cases) {
    qte->StartMiniGame(task);
    Step();
    zone->SetAnchoredPosition(Vector2(100, 0));
    marker->SetAnchoredPosition(Vector2(x, 0));
    keys->TapButton("QTE");
    Step();
    ASSERT_FALSE(results.empty()) << x;
    EXPECT_EQ(results.back(), (std::pair<MiniGame*, bool>{qte, inside})) << x;
    EXPECT_FALSE(qte->IsActive());
  }
  EXPECT_EQ(results.size(), 2u);
  Engine::Input::RemoveSource(keys);
}

TEST_F(MiniGameTest, TheMarkerReachingTheEndLosesAfterAboutTwoSeconds) {
  const float start = Engine::Time::time();
  qte->StartMiniGame(task);
  StepSeconds(1.9f);
  EXPECT_TRUE(results.empty());
  EXPECT_GT(qte->Value(), 0.9f);
  StepSeconds(0.2f);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].second);
  // 0.99 of the bar at half a bar per second: 1.98 s, reached on the next frame.
  EXPECT_GE(resultTimes[0] - start, 1.98f);
  EXPECT_LT(resultTimes[0] - start, 1.98f + kFrameStep);
}

}  // namespace
}  // namespace LiftTest
