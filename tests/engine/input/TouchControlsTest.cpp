// The on-screen touch controls: which finger does what, the stick's reading, the look pad, the ability
// buttons, and when they take fingers at all.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "tests/engine/input/InputFixture.h"

namespace Engine::Testing {
namespace {

class TouchControlsTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    touch->SetScreenSize({1000, 500});  // stick radius 0.1 x 500 = 50 px; dead zone 10 %
    touch->SetPointerOverUi([this](Vector2 p) { return p.y > 450; });  // a bar of UI along the top
    Input::AddSource(touch);
    Input::SetCursorLocked(true);  // playing
  }
  std::shared_ptr<TouchControls> touch = std::make_shared<TouchControls>();
};

TEST_F(TouchControlsTest, StickReadingHasADeadZoneAndIsCappedAtOne) {
  struct Case {
    Vector2 offset;  // pixels from where the thumb landed
    Vector2 value;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}},    {{4, 0}, {0, 0}},         // inside the dead zone (5 px)
      {{50, 0}, {1, 0}},   {{0, -50}, {0, -1}},       // full deflection
      {{27.5f, 0}, {0.5f, 0}},                         // half way between the dead zone and the edge
      {{300, 0}, {1, 0}},  {{60, 80}, {0.6f, 0.8f}},  // past the edge: the direction at length 1
  };
  for (const Case& c : cases) {
    const Vector2 v = touch->StickValue(c.offset);
    EXPECT_NEAR(v.x, c.value.x, 1e-4f) << c.offset.x << ", " << c.offset.y;
    EXPECT_NEAR(v.y, c.value.y, 1e-4f) << c.offset.x << ", " << c.offset.y;
  }
}

TEST_F(TouchControlsTest, FingersDriveTheStickTheLookPadAndTheButtons) {
  const Vector2 jump = touch->ButtonCenter(touch->layout().buttons[0]);
  ASSERT_EQ(touch->layout().buttons[0].button, "Jump");
  touch->FingerDown(1, {200, 200});  // left half: the stick
  touch->FingerMove(1, {200, 250});  // up by a full radius
  touch->FingerDown(2, {700, 250});  // right half: the look pad
  touch->FingerMove(2, {720, 245});
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 20 * 0.1f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -5 * 0.1f);
  world.Step();  // the look pad gives motion, not a position: nothing moved this frame
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);  // the stick stays where the thumb is

  touch->FingerDown(3, jump);
  world.Step();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(touch->ButtonHeld("Jump"));
  touch->FingerUp(3);
  touch->FingerUp(1);
  world.Step();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);

  // A second thumb on the stick's half does nothing while the first holds it.
  touch->FingerDown(4, {100, 100});
  touch->FingerDown(5, {300, 300});
  touch->FingerMove(5, {350, 300});
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_TRUE(touch->stick().held);
  EXPECT_EQ(touch->stick().origin, Vector2(100, 100));
}

TEST_F(TouchControlsTest, TheUiGetsItsFingersFirstAndAllOfThemInMenus) {
  touch->FingerDown(1, {200, 480});  // on the UI bar, in the stick's half
  EXPECT_TRUE(touch->pointer().pressed);
  EXPECT_TRUE(touch->pointer().down);
  EXPECT_FALSE(touch->stick().held);
  touch->FingerUp(1);
  EXPECT_TRUE(touch->pointer().released);
  EXPECT_FALSE(touch->pointer().present);  // a lifted finger hovers over nothing
  touch->StartEventFrame();
  EXPECT_FALSE(touch->pointer().released);

  // In a menu the controls hide and every finger is the UI's pointer.
  Input::SetCursorLocked(false);
  EXPECT_FALSE(touch->shown());
  touch->FingerDown(2, {200, 200});
  EXPECT_TRUE(touch->pointer().down);
  EXPECT_FALSE(touch->stick().held);
  touch->FingerUp(2);
  // Playing again: shown while touch is what the player uses; a key or mouse hides them.
  Input::SetCursorLocked(true);
  EXPECT_TRUE(touch->shown());
  touch->NoteOtherInput();
  EXPECT_FALSE(touch->shown());
  touch->FingerDown(3, {200, 200});
  EXPECT_TRUE(touch->shown());
  EXPECT_TRUE(touch->stick().held);
}

}  // namespace
}  // namespace Engine::Testing
