// Placing the goal markers on screen: the border placement table (on screen the marker sits over the
// goal; off screen or behind the camera it is clamped to the border rectangle, its arrow turned
// towards the goal), the distance text in whole metres, and the markers of a real camera's view,
// every frame, with gone targets hidden.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "character/BaseCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiTestWorld.h"
#include "toolkit/EventHandler.h"
#include "ui/Indicator.h"
#include "ui/OffScreenIndicator.h"
#include "ui/UICoinAnimation.h"

namespace UiTest {
namespace {

using Engine::Vector3;
using Framework::UI::Indicator;
using Framework::UI::OffScreenIndicator;

// Checks marker placement first on plain numbers, through the static Place and DistanceText, then
// on an OffScreenIndicator watching a real camera. The fixture uses the same 1000 x 500 screen as
// the table, so the border values 950, 475 and centre (500, 250) return in the scene tests. Those
// tests add goals with SetTarget, run frames with Step() and read back position, arrow and text;
// Attach() has to come first, since nothing is placed without a character. The last test uses none
// of this and checks how UICoinAnimation sets and reads world positions under changing parents.
constexpr float kDegrees = 57.29578f;

TEST(OffScreenIndicatorPlacement, OnScreenOverTheGoalOffScreenOnTheBorderTowardsIt) {
  // Screen 1000 x 500 with the default 0.9 of the half-screen: centre (500, 250), bounds (450, 225).
  const Engine::Vector2 screen(1000, 500);
  const Vector3 centre(500, 250, 0);
  const Vector3 bounds(450, 225, 0);
  struct Case {
    const char* what;
    // x and y are screen pixels and z is the depth; a negative z means the point is behind the
    // camera.
    Vector3 projected;
    bool onScreen;
    Vector3 position;
    // Counted from the +x direction, positive upwards: 0 is right, 90 up, 180 left.
    float degrees;
  };
  // Clamping keeps the direction from the centre. (1500, 750) is offset by (1000, 500), slope 0.5,
  // so at the side limit of 450 the rise is 225: (950, 475). (200, 100) behind is offset by (-300,
  // -150), mirrored to (300, 150), and ends in the same corner. (600, 1250) has slope 10; 450
  // sideways would need a rise of 4500, so the height stops at 225 and x moves 22.5. A marker on
  // screen keeps its point and depth, while one on the border gets depth 0.
  const Case cases[] = {
      {"on screen", {600, 300, 10}, true, {600, 300, 10}, 26.565f},
      {"right of the screen", {1500, 250, 10}, false, {950, 250, 0}, 0},
      {"up and right: clamped to the right edge", {1500, 750, 10}, false, {950, 475, 0}, 26.565f},
      {"behind the camera: mirrored through the centre", {200, 100, -5}, false, {950, 475, 0}, 26.565f},
      {"within the screen's rectangle but behind", {600, 300, -10}, false, {50, 25, 0}, -153.435f},
      {"left", {-1000, 250, 10}, false, {50, 250, 0}, 180},
      {"straight up", {500, 2000, 10}, false, {500, 475, 0}, 90},
      {"straight down", {500, -2000, 10}, false, {500, 25, 0}, -90},
      {"steeply up: the top edge", {600, 1250, 10}, false, {522.5f, 475, 0}, 84.289f},
      {"on the left edge is off screen", {0, 250, 10}, false, {50, 250, 0}, 180},
      {"on the right edge is off screen", {1000, 250, 10}, false, {950, 250, 0}, 0},
  };
  for (const Case& c : cases) {
    // Adds the row's name to any failure below, since all rows share the same check lines.
    SCOPED_TRACE(c.what);
    const OffScreenIndicator::Placement p = OffScreenIndicator::Place(c.projected, screen, centre, bounds);
    EXPECT_EQ(p.onScreen, c.onScreen);
    EXPECT_NEAR(p.position.x, c.position.x, 1e-3f);
    EXPECT_NEAR(p.position.y, c.position.y, 1e-3f);
    EXPECT_NEAR(p.position.z, c.position.z, 1e-3f);
    // Place returns radians, and kDegrees is 180 / pi.
    EXPECT_NEAR(p.angle * kDegrees, c.degrees, 1e-2f);
  }
}

TEST(OffScreenIndicatorPlacement, TheDistanceIsShownInWholeMetresRoundedDown) {
  EXPECT_EQ(OffScreenIndicator::DistanceText(12.7f), "12 m");
  EXPECT_EQ(OffScreenIndicator::DistanceText(0.4f), "0 m");
  EXPECT_EQ(OffScreenIndicator::DistanceText(0), "0 m");
  EXPECT_EQ(OffScreenIndicator::DistanceText(250), "250 m");
  // A negative distance gives empty text, not "-1 m".
  EXPECT_EQ(OffScreenIndicator::DistanceText(-1), "");
}

TEST(OffScreenIndicatorPlacement, AMarkerMovesOffAButtonTheShortestWayThatStaysOnScreen) {
  using Rect = OffScreenIndicator::ScreenRect;
  const Engine::Vector2 screen(1000, 500);
  const Engine::Vector2 markerMin(-40, -70), markerMax(40, 40);  // an image above its distance label
  const std::vector<Rect> powerUps = {{{20, 10}, {220, 220}}};
  struct Case {
    const char* what;
    Engine::Vector2 position;
    std::vector<Rect> buttons;
    Engine::Vector2 expected;
  };
  const Case cases[] = {
      {"clear of the button: unchanged", {500, 250}, powerUps, {500, 250}},
      {"over it near its top: up", {100, 200}, powerUps, {100, 290}},
      {"over it near its right: right (left and down would leave the screen)", {200, 120}, powerUps, {260, 120}},
      {"touching is not covering", {260, 100}, powerUps, {260, 100}},
      {"moved off one onto the next: off both",
       {100, 200},
       {{{20, 10}, {220, 220}}, {{0, 220}, {240, 300}}},
       {100, 370}},
  };
  for (const Case& c : cases) {
    const Engine::Vector2 kept = OffScreenIndicator::KeepClear(c.position, markerMin, markerMax, c.buttons, screen);
    EXPECT_NEAR(kept.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(kept.y, c.expected.y, 1e-3f) << c.what;
  }
}

class OffScreenIndicatorTest : public UiFixture {
 protected:
  // The camera is tagged and created before the indicator and is never handed to it; a later check
  // of Camera() shows that the indicator found it by itself. The character is made here but not
  // announced.
  OffScreenIndicatorTest() {
    Engine::Screen::SetResolution(1000, 500);
    Engine::SceneObject* cameraObject = world.CreateObject("Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<Engine::Camera>();  // at the origin, looking along +z
    indicator = world.CreateObject("OffScreenIndicator")->AddComponent<OffScreenIndicator>();
    marker = Engine::Resources::Load<Engine::Template>("Templates/UI/MachineIndicator");
    player = world.CreateObject("Player");
    // Sets the player apart from the camera: a goal at z = 10 is 12.7 m from the player but 10 m
    // from the camera, so the text tells which one was measured from.
    player->transform()->SetPosition({0, 0, -2.7f});
    character = player->AddComponent<Controller::Character::BaseCharacter>();
    Step();  // the screen centre and bounds
  }
  // The resolution is static and would carry over into later tests; a destructor restores it even
  // when a failed ASSERT ends the test early.
  ~OffScreenIndicatorTest() override { Engine::Screen::SetResolution(1920, 1080); }

  // Left out of the constructor because one test looks at a marker before any character is
  // attached.
  void Attach() {
    Toolkit::EventHandler::Execute<Controller::Character::BaseCharacter*>(
        Toolkit::CharacterEvents::OnLocalCharacterSpawned, character);
  }
  Engine::Transform* Goal(const Vector3& at) {
    Engine::Transform* t = world.CreateObject("Goal")->transform();
    t->SetPosition(at);
    return t;
  }
  static bool Shown(Engine::Transform* part) { return part->gameObject()->activeSelf(); }
  // Turns the +x axis by the arrow's rotation, so the result can be compared with the degrees of
  // the placement table: 0 points right, 90 up.
  static float ArrowDegrees(const Indicator* i) {
    const Vector3 forward = i->Arrow()->rotation() * Vector3(1, 0, 0);
    return std::atan2(forward.y, forward.x) * kDegrees;
  }

  Engine::Camera* camera = nullptr;
  OffScreenIndicator* indicator = nullptr;
  std::shared_ptr<Engine::Template> marker;
  Engine::SceneObject* player = nullptr;
  Controller::Character::BaseCharacter* character = nullptr;
};

TEST_F(OffScreenIndicatorTest, MarkersFollowTheCameraViewEveryFrame) {
  ASSERT_EQ(indicator->Camera(), camera);
  Attach();
  // Lies on the camera's axis, so it projects to the screen centre with its distance of 10 as the
  // depth.
  Engine::Transform* ahead = Goal({0, 0, 10});
  Indicator* a = indicator->SetTarget(ahead, {0, 0, 0}, marker);
  ASSERT_NE(a, nullptr);
  // Placed at once: on screen over the goal, at its depth.
  EXPECT_TRUE(Shown(a->Image()));
  EXPECT_FALSE(Shown(a->Arrow()));
  const Vector3 atGoal = a->transform()->position();
  EXPECT_NEAR(atGoal.x, 500, 1e-2f);
  EXPECT_NEAR(atGoal.y, 250, 1e-2f);
  EXPECT_NEAR(atGoal.z, 10, 1e-2f);
  EXPECT_EQ(a->Text()->text(), "12 m") << "12.7 m from the player";

  // Level with the camera and ten times as far aside as ahead, so it leaves the view sideways: the
  // middle of the right edge, with the arrow at 0 degrees.
  Indicator* right = indicator->SetTarget(Goal({100, 0, 10}), {0, 0, 0}, marker);
  // The goal's height 2 plus the offset 1 puts the point 3 above the camera and 10 behind it. With
  // no sideways part the direction is straight up.
  Indicator* behind = indicator->SetTarget(Goal({0, 2, -10}), {0, 1, 0}, marker);
  Step();
  EXPECT_FALSE(Shown(right->Image()));
  EXPECT_TRUE(Shown(right->Arrow()));
  EXPECT_NEAR(right->transform()->position().x, 950, 1e-2f);
  EXPECT_NEAR(right->transform()->position().y, 250, 1e-2f);
  EXPECT_NEAR(ArrowDegrees(right), 0, 1e-2f);
  EXPECT_TRUE(Shown(behind->Arrow()));
  EXPECT_NEAR(behind->transform()->position().x, 500, 1e-2f) << "above and behind: the top edge";
  EXPECT_NEAR(behind->transform()->position().y, 475, 1e-2f);
  EXPECT_NEAR(ArrowDegrees(behind), 90, 1e-2f);
  // The square root of 3 * 3 + 7.3 * 7.3 is 7.89, which is rounded down.
  EXPECT_EQ(behind->Text()->text(), "7 m") << "to the goal plus its offset: (0, 3, -10) from (0, 0, -2.7)";

  // The camera turns round: the goal ahead is now behind it and the one behind comes into view.
  camera->transform()->SetRotation(Engine::Euler(0, 180, 0));
  Step();
  EXPECT_TRUE(Shown(a->Arrow()));
  EXPECT_FALSE(Shown(a->Image()));
  EXPECT_TRUE(Shown(behind->Image()));
  EXPECT_NEAR(behind->transform()->position().x, 500, 1e-2f);
  // The exact height depends on the camera's field of view, which this test does not set, so just
  // the side of the centre is checked.
  EXPECT_GT(behind->transform()->position().y, 250) << "above the centre";

  // The player walks up to the goal.
  player->transform()->SetPosition({0, 0, 9.6f});
  Step();
  // 10 - 9.6 leaves 0.4 m. The goal is behind the camera by now, so this also shows that the text
  // is kept up to date for a marker on the border.
  EXPECT_EQ(a->Text()->text(), "0 m");
}

TEST_F(OffScreenIndicatorTest, AMarkerWhoseGoalIsGoneHidesAndNothingMovesWithoutAPlayer) {
  Engine::Transform* goal = Goal({100, 0, 10});
  Indicator* i = indicator->SetTarget(goal, {0, 0, 0}, marker);
  Step();
  EXPECT_EQ(i->Text()->text(), "") << "not placed before a character is attached";
  Attach();
  Step();
  EXPECT_TRUE(i->gameObject()->activeSelf());
  EXPECT_NEAR(i->transform()->position().x, 950, 1e-2f);

  Engine::Destroy(goal->gameObject());
  // Two frames, so the result does not depend on whether the indicator updates before or after the
  // goal disappears in the first one.
  Step(2);
  EXPECT_FALSE(i->gameObject()->activeSelf()) << "a marker pointing at nothing is hidden";
  EXPECT_EQ(indicator->Indicators().size(), 1u) << "it stays listed until removed";
}

TEST_F(OffScreenIndicatorTest, AStillViewWritesNothingAgainAndAnyChangeIsFollowed) {
  // The markers are placed under a HUD canvas, as the elevator mode's template holds them.
  Engine::SceneObject* hud = world.CreateObject("HUD");
  hud->AddComponent<Engine::Canvas>();
  indicator->transform()->SetParent(hud->transform(), false);
  // Anchors at (0, 0) and (1, 1) stretch the indicator's rectangle with the whole canvas.
  Engine::RectTransform::Of(indicator->gameObject())->SetAnchorMin({0, 0});
  Engine::RectTransform::Of(indicator->gameObject())->SetAnchorMax({1, 1});
  Attach();
  Indicator* ahead = indicator->SetTarget(Goal({1, 0, 10}), {0, 0, 0}, marker);
  // The height of 20 matters: a goal level with the camera would keep its arrow at 0 degrees when
  // the camera turns sideways, and the later check for a turned arrow would fail.
  Indicator* aside = indicator->SetTarget(Goal({100, 20, 10}), {0, 0, 0}, marker);
  Step();
  const Vector3 aheadAt = ahead->transform()->position();
  const Vector3 asideAt = aside->transform()->position();
  // Equal positions cannot show whether the same value was written again; the version can, so it
  // is recorded after one settling frame.
  const uint64_t aheadVersion = ahead->transform()->Version();
  const uint64_t arrowVersion = aside->Arrow()->Version();
  const std::string text = ahead->Text()->text();
  Step(3);
  EXPECT_EQ(ahead->transform()->Version(), aheadVersion) << "nothing moved: the marker is not written again";
  EXPECT_EQ(aside->Arrow()->Version(), arrowVersion) << "nor the arrow turned again";
  EXPECT_EQ(ahead->transform()->position(), aheadAt);
  EXPECT_EQ(aside->transform()->position(), asideAt);
  EXPECT_EQ(ahead->Text()->text(), text);

  // The camera turns a little: both markers follow, and the arrow points the new way.
  camera->transform()->SetRotation(Engine::Euler(0, 20, 0));
  Step();
  EXPECT_NE(ahead->transform()->position(), aheadAt);
  EXPECT_NE(aside->transform()->position(), asideAt);
  EXPECT_NE(aside->Arrow()->Version(), arrowVersion) << "the goal's direction from the centre turned";
  // The player walks: only the distance changes.
  player->transform()->SetPosition({0, 0, 5});
  Step();
  // From (0, 0, 5) to (1, 0, 10) is the square root of 26, about 5.1 m. The camera does not move
  // with the player.
  EXPECT_EQ(ahead->Text()->text(), "5 m");
}

// Off-screen markers drew over the power-up buttons at the bottom left. A button with a price tag below
// it stands where a goal's border point falls: the marker goes off the button and its tag instead.
TEST_F(OffScreenIndicatorTest, AMarkerKeepsClearOfTheButtonsOnScreen) {
  Engine::SceneObject* hud = world.CreateObject("HUD");
  hud->AddComponent<Engine::Canvas>()->m_ScaleMode = Engine::Canvas::ScaleMode::ConstantPixelSize;
  Engine::SceneObject* button = world.CreateObject("PowerUp", hud->transform());
  auto* rect = Engine::RectTransform::Of(button);
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0, 0});
  rect->SetAnchoredPosition({20, 60});
  rect->SetSizeDelta({200, 160});
  button->AddComponent<Engine::Image>();
  button->AddComponent<Engine::Button>();
  Engine::SceneObject* price = world.CreateObject("Price", button->transform());
  auto* priceRect = Engine::RectTransform::Of(price);
  priceRect->SetAnchorMin({0.5f, 0});
  priceRect->SetAnchorMax({0.5f, 0});
  priceRect->SetAnchoredPosition({0, -28});
  priceRect->SetSizeDelta({140, 44});
  price->AddComponent<Engine::Image>();
  Attach();

  // Left and a little down: the border point (50, 100) lies on the button.
  Indicator* i = indicator->SetTarget(Goal({-30, -10, 10}), {0, 0, 0}, marker);
  button->SetActive(false);
  Step();
  EXPECT_NEAR(i->transform()->position().x, 50, 0.5f);
  EXPECT_NEAR(i->transform()->position().y, 100, 0.5f);
  button->SetActive(true);
  Step();
  std::vector<OffScreenIndicator::ScreenRect> buttons;
  OffScreenIndicator::CollectButtonRects(buttons);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_NEAR(buttons[0].min.y, 60 - 28 - 22, 1e-3f) << "the price tag below the button counts";
  Engine::Vector3 corners[4];
  float low = 1e9f;
  for (Engine::Transform* part : {i->Arrow(), i->Text()->transform()}) {
    Engine::RectTransform::Of(part->gameObject())->GetWorldCorners(corners);
    low = std::min(low, corners[0].y);
    EXPECT_GE(corners[0].y, buttons[0].max.y - 1e-3f) << part->gameObject()->name() << " above the button";
  }
  EXPECT_NEAR(low, buttons[0].max.y, 0.5f) << "moved no further than needed";
}

TEST_F(OffScreenIndicatorTest, TheBorderFollowsTheScreenWhenItsSizeChanges) {
  EXPECT_EQ(indicator->ScreenBounds(), Vector3(450, 225, 0));
  Engine::Screen::SetResolution(800, 400);  // a full-screen toggle
  Step();
  EXPECT_EQ(indicator->ScreenCentre(), Vector3(400, 200, 0));
  EXPECT_EQ(indicator->ScreenBounds(), Vector3(360, 180, 0));
}

TEST_F(OffScreenIndicatorTest, AUiObjectMovedToAWorldPointLandsThereWhateverItsParentsDidSince) {
  Engine::SceneObject* canvasObject = world.CreateObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Engine::Canvas>();
  // In this mode m_ScaleFactor sets the canvas scale, which a later case halves.
  canvas->m_ScaleMode = Engine::Canvas::ScaleMode::ConstantPixelSize;
  auto* panel = Engine::RectTransform::Of(world.CreateObject("Panel", canvasObject->transform()));
  std::vector<Engine::SceneObject*> coins;
  for (int i = 0; i < 2; ++i) coins.push_back(world.CreateObject("Coin", panel->transform()));
  for (Engine::SceneObject* coin : coins) Engine::RectTransform::Of(coin);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The changes add up, as none is undone: the last row runs with the panel moved, resized, given
  // a new pivot, turned and doubled, on a canvas at half scale.
  const Case cases[] = {
      {"nothing", [] {}},
      {"the panel moved", [&] { panel->SetAnchoredPosition({120, -40}); }},
      {"the panel resized around its pivot", [&] { panel->SetSizeDelta({400, 30}); }},
      {"the panel's pivot", [&] { panel->m_Pivot = {0, 1}; }},
      {"the panel turned and scaled", [&] {
         panel->transform()->SetLocalRotation(Engine::Euler(0, 0, 30));
         panel->transform()->SetLocalScale(Vector3(2));
       }},
      {"the canvas scale", [&] { canvas->m_ScaleFactor = 0.5f; }},
      {"the screen", [] { Engine::Canvas::SetScreenSize({640, 480}); }},
  };
  // The first and last points are equal, so each case begins by asking for the point where the
  // coin was last put, although its parents have changed since. Skipping the write because the
  // requested point is the same would leave the coin in the wrong place.
  const Vector3 points[] = {{300, 200, 0}, {310, 180, 0}, {300, 200, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    for (const Vector3& p : points)
      for (Engine::SceneObject* coin : coins) {
        Framework::UI::UICoinAnimation::SetWorldPosition(coin, p);
        const Vector3 at = Framework::UI::UICoinAnimation::WorldPosition(coin);
        EXPECT_NEAR(at.x, p.x, 1e-3f);
        EXPECT_NEAR(at.y, p.y, 1e-3f);
      }
  }
  Engine::Canvas::SetScreenSize({1920, 1080});
}

}  // namespace
}  // namespace UiTest
