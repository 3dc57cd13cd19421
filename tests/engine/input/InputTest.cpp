#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/input/InputFixture.h"

namespace Engine::Testing {
namespace {

using InputTest = InputFixture;

struct Edges {
  bool held, down, up;
  bool operator==(const Edges&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Edges& e) {
  return o << "{held " << e.held << ", down " << e.down << ", up " << e.up << "}";
}
Edges Button(const char* name) { return {Input::GetButton(name), Input::GetButtonDown(name), Input::GetButtonUp(name)}; }
Edges Key(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }

TEST_F(InputTest, DownAndUpLastExactlyOneFrame) {
  // Each way of pressing, then the state over the following frames.
  struct Case {
    const char* what;
    std::function<void(ScriptedInputSource&)> press;
    std::function<void(ScriptedInputSource&)> releaseAfterFrame2;  // may be empty
    std::function<Edges()> read;
  };
  const Edges off{false, false, false}, down{true, true, false}, held{true, false, false}, up{false, false, true};
  const std::vector<Case> cases = {
      {"tapped button", [](auto& p) { p.TapButton("Jump"); }, nullptr, [] { return Button("Jump"); }},
      {"pressed button", [](auto& p) { p.PressButton("Crouch"); }, [](auto& p) { p.ReleaseButton("Crouch"); },
       [] { return Button("Crouch"); }},
      {"tapped key, read as a key", [](auto& p) { p.TapKey(KeyCode::Space); }, nullptr,
       [] { return Key(KeyCode::Space); }},
      {"tapped key, read through its binding", [](auto& p) { p.TapKey(KeyCode::Space); }, nullptr,
       [] { return Button("Jump"); }},
      {"held key through a second binding key", [](auto& p) { p.PressKey(KeyCode::LeftControl); },
       [](auto& p) { p.ReleaseKey(KeyCode::LeftControl); }, [] { return Button("Crouch"); }},
      {"mouse button bound to a button", [](auto& p) { p.PressMouseButton(0); },
       [](auto& p) { p.ReleaseMouseButton(0); }, [] { return Button("Push"); }},
      {"gamepad button", [](auto& p) { p.PressGamepadButton(GamepadButton::Start); },
       [](auto& p) { p.ReleaseGamepadButton(GamepadButton::Start); }, [] { return Button("Pause"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input::Reset();
    pad->ReleaseAll();
    Input::AddSource(pad);
    c.press(*pad);
    EXPECT_EQ(c.read(), off);  // nothing until the next frame takes the state
    world.Step();
    EXPECT_EQ(c.read(), down);
    world.Step();
    if (c.releaseAfterFrame2) {
      EXPECT_EQ(c.read(), held);
      world.Step();
      EXPECT_EQ(c.read(), held);
      c.releaseAfterFrame2(*pad);
      world.Step();
    }
    EXPECT_EQ(c.read(), up);
    world.Step();
    EXPECT_EQ(c.read(), off);
  }
}

TEST_F(InputTest, StateIsTheSameThroughoutAFrame) {
  // A press made mid-frame (by game code or the autopilot) shows from the next frame on, not at once.
  world.Step();
  pad->PressButton("Interact");
  EXPECT_FALSE(Input::GetButton("Interact"));
  world.Step();
  EXPECT_TRUE(Input::GetButtonDown("Interact"));
}

TEST_F(InputTest, TimedHoldReleasesAfterItsTime) {
  pad->HoldButton("Sprint", 0.25f);  // 15 frames of 1/60 s
  int heldFrames = 0, upFrames = 0;
  for (int i = 0; i < 30; ++i) {
    world.Step();
    heldFrames += Input::GetButton("Sprint");
    upFrames += Input::GetButtonUp("Sprint");
  }
  EXPECT_NEAR(heldFrames, 15, 1);
  EXPECT_EQ(upFrames, 1);
}

TEST_F(InputTest, KeyAxisRampsWithSensitivityAndFallsWithGravity) {
  // Horizontal: D / A, sensitivity 3 and gravity 3 per second, snap on.
  pad->PressKey(KeyCode::D);
  world.StepBy(0.1f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
  world.StepBy(0.1f);
  world.StepBy(0.2f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1);  // reaches 1 and stays there

  pad->ReleaseKey(KeyCode::D);
  world.StepBy(0.1f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7f, 1e-5f);

  // Snap: the opposite key starts from 0, not from 0.7.
  pad->PressKey(KeyCode::LeftArrow);
  world.StepBy(0.1f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);

  // Both directions held cancel out.
  pad->PressKey(KeyCode::RightArrow);
  world.StepBy(0.1f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);

  // The vertical axis has its own keys.
  pad->ReleaseAll();
  pad->PressKey(KeyCode::S);
  world.StepBy(0.5f);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1);
  EXPECT_EQ(Input::GetAxis("Vertical"), -1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(InputTest, MouseGamepadAndScriptedAxes) {
  pad->MoveMouse({10, -5});
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);  // 10 px * 0.1
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -0.5f);
  world.Step();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);  // a delta lasts one frame

  // Gamepad: below the dead zone reads 0; above it the rest is rescaled to 0..1.
  struct Case {
    float stick, expected;
  };
  for (Case c : {Case{0.1f, 0}, Case{0.19f, 0}, Case{0.595f, 0.5f}, Case{-1, -1}}) {
    pad->SetGamepadAxis(GamepadAxis::LeftY, c.stick);
    world.Step();
    EXPECT_NEAR(Input::GetAxis("Vertical"), c.expected, 1e-5f) << c.stick;
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), c.expected, 1e-5f) << c.stick;
  }
  pad->SetGamepadAxis(GamepadAxis::LeftY, 0);

  // A scripted named value is used as is; the largest magnitude of all inputs wins.
  pad->SetAxis("Vertical", 0.6f);
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.6f);
  pad->PressKey(KeyCode::W);
  world.StepBy(0.1f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.6f);  // keys still ramping: 0.3 < 0.6
  pad->ClearAxis("Vertical");
  pad->ReleaseKey(KeyCode::W);
  world.StepBy(1);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
}

TEST_F(InputTest, MousePositionAndMouseKeys) {
  pad->SetMousePosition({320, 200});
  pad->TapMouseButton(1);
  world.Step();
  EXPECT_EQ(Input::mousePosition(), Vector3(320, 200, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse1));  // the same button under its key code
  EXPECT_TRUE(Input::anyKeyDown());
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::anyKey());
  // The pointer stays where it was when no source reports a position.
  Input::RemoveSource(pad);
  world.Step();
  EXPECT_EQ(Input::mousePosition(), Vector3(320, 200, 0));
  EXPECT_FALSE(Input::GetMouseButton(7));  // out of range: false, no crash
}

TEST_F(InputTest, UnknownNamesReadNothingAndAreLoggedOnce) {
  LogCapture log;
  pad->PressButton("Fly");
  world.Step();
  EXPECT_FALSE(Input::GetButton("Fly"));
  EXPECT_FALSE(Input::GetButtonDown("Fly"));
  EXPECT_EQ(Input::GetAxis("Wobble"), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "'Fly'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "'Wobble'"), 1);
}

TEST_F(InputTest, ResetInputAxesStopsTheDrift) {
  pad->PressKey(KeyCode::D);
  world.StepBy(0.2f);
  pad->ReleaseKey(KeyCode::D);
  Input::ResetInputAxes();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  world.Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);  // no gravity tail
}

TEST_F(InputTest, TheEndOfARunLetsGoOfEverything) {
  pad->PressButton("Sprint");
  world.Step();
  ASSERT_TRUE(Input::GetButton("Sprint"));
  EngineTestWorld::ResetEngine();  // Application::Shutdown: the input system shuts down
  EXPECT_TRUE(Input::sources().empty());
  EXPECT_FALSE(Input::GetButton("Sprint"));
}

}  // namespace
}  // namespace Engine::Testing
