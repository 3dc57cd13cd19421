// SDL's codes as the engine reads them, and the keyboard-and-mouse source fed with SDL events (made
// here by hand: no window or SDL video is needed).
#include <gtest/gtest.h>

#include <set>

#include "engine/input/Input.h"
#include "engine/input/sdl/SdlInputMaps.h"
#include "engine/input/sdl/SdlKeyboardMouse.h"
#include "tests/engine/input/InputFixture.h"

namespace Engine::Testing {
namespace {

namespace Maps = SdlInputMaps;

TEST(SdlInputMapsTest, ControllerButtonsAndAxesMapToTheBindingsNames) {
  struct Button {
    SDL_GameControllerButton sdl;
    const char* name;
  };
  const Button buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, "A"},
      {SDL_CONTROLLER_BUTTON_B, "B"},
      {SDL_CONTROLLER_BUTTON_X, "X"},
      {SDL_CONTROLLER_BUTTON_Y, "Y"},
      {SDL_CONTROLLER_BUTTON_BACK, "Back"},
      {SDL_CONTROLLER_BUTTON_GUIDE, "Guide"},
      {SDL_CONTROLLER_BUTTON_START, "Start"},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, "LeftStick"},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "RightStick"},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "LeftShoulder"},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RightShoulder"},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "DPadUp"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "DPadDown"},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "DPadLeft"},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "DPadRight"},
  };
  for (const Button& b : buttons) {
    const auto ours = Maps::Button(b.sdl);
    ASSERT_TRUE(ours) << b.name;
    EXPECT_STREQ(GamepadButtonName(*ours), b.name);
  }
  EXPECT_FALSE(Maps::Button(SDL_CONTROLLER_BUTTON_MISC1));  // no binding name for it

  struct Axis {
    SDL_GameControllerAxis sdl;
    const char* name;
    int16_t raw;
    float value;
  };
  const Axis axes[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, "LeftX", 32767, 1},         {SDL_CONTROLLER_AXIS_LEFTX, "LeftX", -32768, -1},
      {SDL_CONTROLLER_AXIS_LEFTY, "LeftY", 32767, -1},        // SDL: pushed down is positive
      {SDL_CONTROLLER_AXIS_RIGHTY, "RightY", -16384, 0.5f},   {SDL_CONTROLLER_AXIS_RIGHTX, "RightX", 0, 0},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, "LeftTrigger", 32767, 1},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "RightTrigger", -20, 0},
  };
  for (const Axis& a : axes) {
    const auto ours = Maps::Axis(a.sdl);
    ASSERT_TRUE(ours) << a.name;
    EXPECT_STREQ(GamepadAxisName(*ours), a.name);
    EXPECT_NEAR(Maps::AxisValue(*ours, a.raw), a.value, 1e-4f) << a.name << " " << a.raw;
  }
}

TEST(SdlInputMapsTest, EveryKeyCodeHasAKeyAndMouseButtonsAreNumbered) {
  std::set<KeyCode> reached;
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
    if (auto k = Maps::Key(static_cast<SDL_Scancode>(s))) {
      EXPECT_TRUE(reached.insert(*k).second) << KeyCodeName(*k);  // one key per code
    }
  for (int k = 1; k < kKeyCodeCount; ++k) {
    const auto key = static_cast<KeyCode>(k);
    const bool mouse = key >= KeyCode::Mouse0 && key <= KeyCode::Mouse4;
    EXPECT_EQ(reached.count(key) == 1, !mouse) << KeyCodeName(key);
  }
  struct Case {
    SDL_Scancode sdl;
    KeyCode key;
  };
  const Case keys[] = {{SDL_SCANCODE_W, KeyCode::W},         {SDL_SCANCODE_0, KeyCode::Alpha0},
                       {SDL_SCANCODE_1, KeyCode::Alpha1},    {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
                       {SDL_SCANCODE_F12, KeyCode::F12},     {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
                       {SDL_SCANCODE_GRAVE, KeyCode::BackQuote}, {SDL_SCANCODE_RETURN, KeyCode::Return}};
  for (const Case& c : keys) EXPECT_EQ(Maps::Key(c.sdl), c.key) << KeyCodeName(c.key);
  EXPECT_EQ(Maps::MouseButton(SDL_BUTTON_LEFT), 0);
  EXPECT_EQ(Maps::MouseButton(SDL_BUTTON_RIGHT), 1);
  EXPECT_EQ(Maps::MouseButton(SDL_BUTTON_MIDDLE), 2);
  EXPECT_EQ(Maps::MouseButton(SDL_BUTTON_X2), 4);

  // A 640 x 360 window shown on a 1280 x 720 drawable: points double, y flips.
  const auto m = Maps::ScreenMapping::For(640, 360, 1280, 720);
  EXPECT_EQ(m.ToScreen(10, 20), Vector2(20, 680));
  EXPECT_EQ(m.ToScreenDelta(3, 4), Vector2(6, -8));
}

class SdlKeyboardMouseTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    source->SetScreenMapping(Maps::ScreenMapping::For(800, 600, 800, 600));
    source->SetHooks({
        .pointerOverUi = [this](Vector2 p) { return p.x < 100; },  // a UI strip down the left side
        .uiWantsKeyboard = [this] { return typing; },
        .usedKeyboardOrMouse = [this] { ++used; },
        .setRelativeMouse = [this](bool on) { relative.push_back(on); },
    });
    Input::AddSource(source);
  }
  void Send(SDL_Event e) { source->HandleEvent(e); }
  void Key(SDL_Scancode s, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = s;
    e.key.repeat = repeat;
    Send(e);
  }
  void Button(int x, int y, bool down, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    Send(e);
  }
  void Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    Send(e);
  }
  void Step() {
    source->StartEventFrame();
    world.Step();
  }

  std::shared_ptr<SdlKeyboardMouse> source = std::make_shared<SdlKeyboardMouse>();
  bool typing = false;
  int used = 0;
  std::vector<bool> relative;
};

TEST_F(SdlKeyboardMouseTest, KeysAndMouseReachTheGame) {
  Key(SDL_SCANCODE_SPACE, true);
  Motion(400, 100, 10, -4);
  world.Step();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_EQ(Input::mousePosition(), Vector3(400, 500, 0));  // y up from the bottom
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 10 * 0.1f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), 4 * 0.1f);
  Key(SDL_SCANCODE_SPACE, true, true);  // key repeat: nothing new
  world.Step();
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0);  // motion lasts one frame
  Key(SDL_SCANCODE_SPACE, false);
  Button(400, 300, true);
  world.Step();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_TRUE(Input::GetButtonDown("Push"));  // the left mouse button
  EXPECT_GT(used, 0);
}

TEST_F(SdlKeyboardMouseTest, TheUiComesFirst) {
  // A press on the UI is the UI's: the game sees no button, and dragging does not turn the camera.
  Button(50, 300, true);
  Motion(80, 300, 30, 0);
  world.Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0);
  EXPECT_TRUE(source->pointer().pressed);
  EXPECT_EQ(source->pointer().pressPosition, Vector2(50, 300));
  Button(80, 300, false);
  Step();
  EXPECT_FALSE(source->pointer().down);

  // Away from the UI the game has the press, and the UI still hears it (a click away ends an edit).
  Button(400, 300, true);
  Motion(420, 300, 20, 0);
  world.Step();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 2);
  EXPECT_TRUE(source->pointer().down);
  Button(420, 300, false);

  // The wheel over the UI scrolls the UI only.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1;
  Motion(50, 200, 0, 0);
  Step();
  Send(wheel);
  world.Step();
  EXPECT_EQ(source->pointer().scroll, Vector2(0, 1));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));

  // Typing into a field: keys are not the game's; what was held lets go.
  Key(SDL_SCANCODE_W, true);
  world.Step();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  typing = true;
  Key(SDL_SCANCODE_A, true);
  world.Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST_F(SdlKeyboardMouseTest, CursorLockAndFocus) {
  Input::SetCursorLocked(true);
  world.Step();
  EXPECT_EQ(relative, std::vector<bool>{true});
  EXPECT_FALSE(source->pointer().present);
  Button(50, 300, true);  // over the UI strip, but the UI has no pointer while looking around
  Motion(60, 300, 10, 0);
  world.Step();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 1);

  // Losing focus lets go of everything and frees the mouse; regaining it locks it again.
  Key(SDL_SCANCODE_LSHIFT, true);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(focus);
  world.Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
  EXPECT_EQ(relative, (std::vector<bool>{true, false}));
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Send(focus);
  world.Step();
  EXPECT_EQ(relative, (std::vector<bool>{true, false, true}));
  Input::SetCursorLocked(false);
  world.Step();
  EXPECT_EQ(relative.back(), false);
}

}  // namespace
}  // namespace Engine::Testing
