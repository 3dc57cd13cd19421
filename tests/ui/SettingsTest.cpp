// The settings window and the options behind it: the slider's logic, the stored options (defaults on a
// first start, kept across a restart, clamped when stored out of range), each option applied live (the
// mixer, the look axes, the main camera, the frame rate), and the window in the start scene opening
// from the menu's Settings button and closing back to the menu window.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/imgui/ImGuiUi.h"
#include "tests/ui/UiTestWorld.h"
#include "ui/GameSettings.h"
#include "ui/UIMenuWindow.h"
#include "ui/UISettingsWindow.h"
#include "ui/UIWindowManager.h"

namespace UiTest {
namespace {

using Framework::UI::GameSettings;
using Option = GameSettings::Option;

/// The look settings live in the input's state, which the game's reset leaves alone.
class SettingsFixture : public UiFixture {
 protected:
  // The base constructor has already built the world and registered the game when this runs, and
  // the destructor's reset comes before the base tears the engine down.
  SettingsFixture() { Engine::Input::Reset(); }
  ~SettingsFixture() override { Engine::Input::Reset(); }
};

// ---- Slider ----

class SliderTest : public SettingsFixture {
 protected:
  SliderTest() {
    slider = world.CreateObject("Slider")->AddComponent<Engine::Slider>();
    // Records each announced value in order, so a test can check both that a change was announced
    // and which value went out.
    slider->onValueChanged.Add(
        Engine::Delegate<void(float)>::Lambda(nullptr, [this](float v) { heard.push_back(v); }));
  }
  Engine::Slider* slider = nullptr;
  std::vector<float> heard;
};

TEST_F(SliderTest, ValuesStayBetweenTheLimitsAndRoundWhenWhole) {
  struct Case {
    float lo, hi;
    bool whole;
    float set, expected;
  };
  // Expecting 43 for 42.5 rules out rounding half to even, which would give 42. NaN compares false
  // with everything, so a clamp made of plain comparisons could let it through; its row expects
  // the lower limit.
  const Case cases[] = {
      {0, 100, false, 42.5f, 42.5f}, {0, 100, false, -3, 0},    {0, 100, false, 250, 100},
      {0, 100, true, 42.5f, 43},     {0, 100, true, 42.4f, 42}, {100, 0, false, 50, 50},  // reversed limits
      {100, 0, false, 150, 100},     {0.5f, 2.5f, true, 0.6f, 1},                         // stays inside
      {0, 10, false, NAN, 0},
  };
  for (const Case& c : cases) {
    // The limits go straight into the fields rather than through SetRange, so a reversed pair such
    // as 100..0 reaches the slider as it stands.
    slider->m_MinValue = c.lo;
    slider->m_MaxValue = c.hi;
    slider->m_WholeNumbers = c.whole;
    // Each row first makes the same far too low request, so a value left by the row before cannot
    // pass for this row's result.
    slider->SetValueWithoutNotify(-1000);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.lo << ".." << c.hi << " whole " << c.whole << " set " << c.set;
  }
}

TEST_F(SliderTest, TellsItsListenersOnlyOfChanges) {
  // SetRange can notify too, as the last step here relies on. The list checked below starts with
  // 4, so this first call must leave the value unchanged.
  slider->SetRange(0, 10);
  slider->SetValue(4);
  slider->SetValue(4);
  slider->SetValue(40);  // clamps to 10
  slider->SetValue(12);  // still 10: no change
  slider->SetValueWithoutNotify(2);
  // Five calls leave two entries: the repeated 4, the 12 that clamps to the 10 already held, and
  // the silent 2 add nothing.
  EXPECT_EQ(heard, (std::vector<float>{4, 10}));
  EXPECT_FLOAT_EQ(slider->value(), 2);

  slider->SetRange(5, 10);  // the value moves up to the new minimum, and says so
  EXPECT_EQ(heard.back(), 5);
}

TEST_F(SliderTest, NormalizedPositionMapsOntoTheLimits) {
  slider->SetRange(10, 500);
  slider->SetWholeNumbers(true);
  // Halfway along 10..500 is 10 + 0.5 * 490 = 255, already whole, so rounding does not move it and
  // the position reads back as 0.5.
  slider->SetNormalizedValue(0.5f);
  EXPECT_FLOAT_EQ(slider->value(), 255);
  EXPECT_NEAR(slider->normalizedValue(), 0.5f, 1e-6f);
  // Without a clamp, position 2 would land at 10 + 2 * 490 = 990.
  slider->SetNormalizedValue(2);
  EXPECT_FLOAT_EQ(slider->value(), 500);
  // With equal limits the position would be 0 / 0, so a fixed answer of 0 is expected instead of
  // NaN.
  slider->SetRange(3, 3);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0) << "equal limits";
}

// ---- Stored options ----

class GameSettingsTest : public SettingsFixture {};

/// What each option's value does once applied, read back from where it went.
float AppliedValue(Option option) {
  switch (option) {
    case Option::MasterVolume: return Engine::Audio::masterVolume() * 100;
    case Option::MusicVolume: return Engine::Audio::Volume(Engine::AudioChannel::Music) * 100;
    case Option::EffectsVolume: return Engine::Audio::Volume(Engine::AudioChannel::Effects) * 100;
    case Option::MouseSensitivity: return Engine::Input::lookSensitivity() * 100;
    case Option::StickSensitivity: return Engine::Input::stickLookSensitivity() * 100;
    case Option::InvertY: return Engine::Input::invertY() ? 1 : 0;
    case Option::FieldOfView: return Engine::Camera::main() ? Engine::Camera::main()->fieldOfView() : -1;
    case Option::Vsync: return -1;  // the window's; there is none headless
    case Option::FrameCap: {
      // Auto and Off leave the application without a target: the window caps by the display (Auto).
      const int fps = Engine::Application::targetFrameRate();
      return fps > 0 ? static_cast<float>(fps) : -1;
    }
  }
  return -1;
}

TEST_F(GameSettingsTest, AFirstStartAppliesTheDefaults) {
  Engine::Camera* camera = world.CreateObject("Camera")->AddComponent<Engine::Camera>();
  camera->SetFieldOfView(90);
  Engine::Audio::SetMasterVolume(0.1f);
  Engine::Input::SetInvertY(true);
  Engine::Application::SetTargetFrameRate(24);

  world.CreateObject("Settings")->AddComponent<GameSettings>();

  const std::vector<std::pair<Option, float>> expected = {
      {Option::MasterVolume, 100}, {Option::MusicVolume, 80},      {Option::EffectsVolume, 100},
      {Option::MouseSensitivity, 100}, {Option::StickSensitivity, 100}, {Option::InvertY, 0},
      {Option::FieldOfView, 60},   {Option::FrameCap, GameSettings::kFrameCapDisplay},
  };
  for (const auto& [option, value] : expected) {
    EXPECT_EQ(GameSettings::Get(option), static_cast<int>(value)) << GameSettings::SpecOf(option).key;
    EXPECT_FLOAT_EQ(AppliedValue(option), value) << GameSettings::SpecOf(option).key;
  }
  EXPECT_EQ(GameSettings::Get(Option::Vsync), 1);
  EXPECT_EQ(Engine::Application::targetFrameRate(), -1) << "no cap of the player's";
}

TEST_F(GameSettingsTest, EveryOptionAppliesAtOnceAndIsStoredUnderItsKey) {
  world.CreateObject("Camera")->AddComponent<Engine::Camera>();
  const std::vector<std::pair<Option, int>> changes = {
      {Option::MasterVolume, 35},  {Option::MusicVolume, 0},      {Option::EffectsVolume, 64},
      {Option::MouseSensitivity, 250}, {Option::StickSensitivity, 40}, {Option::InvertY, 1},
      {Option::FieldOfView, 95},   {Option::FrameCap, 144},
  };
  // No GameSettings object is created in this test, so Set has to apply and store a value without
  // one.
  for (const auto& [option, value] : changes) {
    EXPECT_EQ(GameSettings::Set(option, value), value);
    EXPECT_FLOAT_EQ(AppliedValue(option), static_cast<float>(value)) << GameSettings::SpecOf(option).key;
    // The fallback of -1 matches none of the values set, so a missing key cannot pass. With a
    // fallback of 0 the music volume row would pass even if nothing had been stored.
    EXPECT_EQ(Engine::StoredSettings::GetInt(GameSettings::SpecOf(option).key, -1), value);
  }
  // The loop takes its keys from SpecOf and would still pass after a key was renamed. The
  // spelled-out key catches that, since a rename would lose the values players have already
  // stored.
  EXPECT_EQ(Engine::StoredSettings::GetInt("Settings.MasterVolume", -1), 35) << "the documented key";
}

TEST_F(GameSettingsTest, StoredValuesSurviveARestartAndOutOfRangeOnesAreClamped) {
  struct Case {
    Option option;
    int stored, kept;
  };
  const Case cases[] = {
      {Option::MasterVolume, 55, 55},     {Option::MasterVolume, 140, 100},  {Option::MusicVolume, -20, 0},
      {Option::MouseSensitivity, 0, 10},  {Option::StickSensitivity, 9000, 500}, {Option::InvertY, 7, 1},
      {Option::FieldOfView, 20, 50},      {Option::FieldOfView, 170, 110},   {Option::Vsync, -1, 0},
      {Option::FrameCap, 12, 30},         {Option::FrameCap, -5, -1},         {Option::FrameCap, 1000, 300},
      {Option::FrameCap, 75, 75},
  };
  for (const Case& c : cases) {
    const char* key = GameSettings::SpecOf(c.option).key;
    Engine::StoredSettings::SetInt(key, c.stored);
    RestartEngine();
    Engine::LogCapture log;
    world.CreateObject("Camera")->AddComponent<Engine::Camera>();
    world.CreateObject("Settings")->AddComponent<GameSettings>();
    EXPECT_EQ(GameSettings::Get(c.option), c.kept) << key << " stored " << c.stored;
    EXPECT_EQ(Engine::StoredSettings::GetInt(key), c.kept) << key << ": stored back clamped";
    if (c.option != Option::Vsync) {
      EXPECT_FLOAT_EQ(AppliedValue(c.option), static_cast<float>(c.kept)) << key;
    }
    EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, key), c.stored != c.kept) << key << ": reported when clamped";
  }
}

TEST_F(GameSettingsTest, SensitivityScalesTheLookAxesAndInvertFlipsOnlyY) {
  // The dead zones are 0 so that a stick at 0.5 arrives as exactly 0.5. The binding's own 0.1
  // scales only the mouse: 10 pixels give 1, while the stick's 0.5 stays 0.5 at 100 percent.
  Engine::InputBindings bindings;
  bindings.SetAxis({.name = "Look X", .mouse = Engine::MouseAxis::X, .gamepad = Engine::GamepadAxis::RightX,
                    .sensitivity = 0.1f, .deadZone = 0});
  bindings.SetAxis({.name = "Look Y", .mouse = Engine::MouseAxis::Y, .gamepad = Engine::GamepadAxis::RightY,
                    .sensitivity = 0.1f, .deadZone = 0});
  bindings.SetAxis({.name = "Move", .gamepad = Engine::GamepadAxis::LeftX, .deadZone = 0});
  Engine::Input::SetBindings(bindings);
  auto source = std::make_shared<Engine::ScriptedInputSource>();
  Engine::Input::AddSource(source);

  struct Case {
    int mouse, stick, invert;
    float lookX, lookY, stickY, move;
  };
  // Mouse motion of (10, 20) pixels, then the right stick half up and the left stick half right.
  const Case cases[] = {
      {100, 100, 0, 1, 2, 0.5f, 0.5f},
      {250, 100, 0, 2.5f, 5, 0.5f, 0.5f},
      {50, 200, 1, 0.5f, -1, -1, 0.5f},  // the move stick is neither scaled nor flipped
  };
  // Third row traced: X is 10 * 0.1 * 0.5 = 0.5. Y is 20 * 0.1 * 0.5 = 1, flipped to -1. The right
  // stick gives 0.5 * 2 = 1, also flipped to -1, and Move stays at 0.5.
  for (const Case& c : cases) {
    GameSettings::Set(Option::MouseSensitivity, c.mouse);
    GameSettings::Set(Option::StickSensitivity, c.stick);
    GameSettings::Set(Option::InvertY, c.invert);
    // Lets go of the sticks the previous row left deflected, so this frame's look axes come from
    // the mouse alone.
    source->ReleaseAll();
    source->MoveMouse({10, 20});
    Engine::Input::BeginFrame(kFrameStep);
    EXPECT_FLOAT_EQ(Engine::Input::GetAxis("Look X"), c.lookX) << "mouse " << c.mouse;
    EXPECT_FLOAT_EQ(Engine::Input::GetAxis("Look Y"), c.lookY) << "mouse " << c.mouse << " invert " << c.invert;

    source->SetGamepadAxis(Engine::GamepadAxis::RightY, 0.5f);
    source->SetGamepadAxis(Engine::GamepadAxis::LeftX, 0.5f);
    // A second frame without new mouse motion: the earlier movement must have dropped out, or Look
    // Y would still carry it on top of the stick.
    Engine::Input::BeginFrame(kFrameStep);
    EXPECT_FLOAT_EQ(Engine::Input::GetAxis("Look Y"), c.stickY) << "stick " << c.stick << " invert " << c.invert;
    EXPECT_FLOAT_EQ(Engine::Input::GetAxis("Move"), c.move);
  }
}

// ---- The window in the start scene ----

inline constexpr const char* kSettingsButton = "UI/MenuUI/MenuWindow/SettingsButton";
inline constexpr const char* kSettingsWindow = "UI/Overlay/SettingsWindow";
inline constexpr const char* kMenuWindow = "UI/MenuUI/MenuWindow";
inline constexpr const char* kPanel = "UI/Overlay/SettingsWindow/Panel/";

class SettingsWindowTest : public SettingsFixture {
 protected:
  Framework::UI::UISettingsWindow* Window() { return FindComponent<Framework::UI::UISettingsWindow>(kSettingsWindow); }
  // Each option has a row under the panel named after it, with its control as a child, so
  // "MasterVolume" leads to "Panel/MasterVolume/Slider".
  static Engine::Slider* SliderAt(const std::string& row) {
    return FindComponent<Engine::Slider>(std::string(kPanel) + row + "/Slider");
  }
  static Engine::Toggle* ToggleAt(const std::string& row) {
    return FindComponent<Engine::Toggle>(std::string(kPanel) + row + "/Toggle");
  }
};

TEST_F(SettingsWindowTest, OpensFromTheMenuAndClosesBackToIt) {
  LoadGame();
  Step();
  Engine::SceneObject* menu = Find(kMenuWindow);
  // Find also reaches inactive objects, which is how the window can be looked up while it is still
  // closed.
  Engine::SceneObject* settings = Find(kSettingsWindow);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(settings->activeSelf()) << "closed until asked for";

  ASSERT_TRUE(Press(kSettingsButton));
  EXPECT_TRUE(settings->activeSelf());
  EXPECT_TRUE(Window()->IsOpened());
  EXPECT_FALSE(menu->activeSelf()) << "one window open at a time";

  ASSERT_TRUE(Press(std::string(kPanel) + "CloseButton"));
  EXPECT_FALSE(settings->activeSelf());
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_EQ(Framework::UI::UIWindowManager::Instance()->CurrentWindow(),
            FindComponent<Framework::UI::UIMenuWindow>(kMenuWindow));

  // Starting a game from the menu still works after a visit to the settings.
  EXPECT_TRUE(StartFloorFromMenu());
}

TEST_F(SettingsWindowTest, ControlsShowTheStoredValuesAndApplyChangesLive) {
  Engine::StoredSettings::SetInt("Settings.MusicVolume", 30);
  Engine::StoredSettings::SetInt("Settings.InvertY", 1);
  LoadGame();
  Step();
  ASSERT_TRUE(Press(kSettingsButton));
  EXPECT_FLOAT_EQ(SliderAt("MusicVolume")->value(), 30);
  EXPECT_FLOAT_EQ(SliderAt("MasterVolume")->value(), 100);
  EXPECT_TRUE(ToggleAt("InvertY")->isOn());
  EXPECT_TRUE(ToggleAt("Vsync")->isOn());
  EXPECT_EQ(FindComponent<Engine::Text>(std::string(kPanel) + "FrameCap/Value")->text(), "Auto");
  EXPECT_EQ(FindComponent<Engine::Text>(std::string(kPanel) + "MusicVolume/Value")->text(), "30 %");
  EXPECT_EQ(FindComponent<Engine::Text>(std::string(kPanel) + "FieldOfView/Value")->text(), "60\u00b0");

  SliderAt("MasterVolume")->SetValue(40);
  EXPECT_FLOAT_EQ(Engine::Audio::masterVolume(), 0.4f);
  SliderAt("EffectsVolume")->SetNormalizedValue(0.25f);
  EXPECT_FLOAT_EQ(Engine::Audio::Volume(Engine::AudioChannel::Effects), 0.25f);
  SliderAt("MouseSensitivity")->SetValue(300);
  EXPECT_FLOAT_EQ(Engine::Input::lookSensitivity(), 3);
  ASSERT_TRUE(ToggleAt("InvertY")->Click());
  EXPECT_FALSE(Engine::Input::invertY());
  SliderAt("FieldOfView")->SetValue(100);
  ASSERT_NE(Engine::Camera::main(), nullptr);
  EXPECT_FLOAT_EQ(Engine::Camera::main()->fieldOfView(), 100);
  SliderAt("FrameCap")->SetValue(0);
  EXPECT_EQ(FindComponent<Engine::Text>(std::string(kPanel) + "FrameCap/Value")->text(), "Off") << "still a choice";
  SliderAt("FrameCap")->SetValue(10);  // below the lowest cap: 30
  EXPECT_EQ(Engine::Application::targetFrameRate(), 30);
  EXPECT_FLOAT_EQ(SliderAt("FrameCap")->value(), 30);
  Step();  // every slider's label follows its value within the frame
  EXPECT_EQ(FindComponent<Engine::Text>(std::string(kPanel) + "FrameCap/Value")->text(), "30");
  EXPECT_EQ(FindComponent<Engine::Text>(std::string(kPanel) + "MasterVolume/Value")->text(), "40 %");
  EXPECT_EQ(Engine::StoredSettings::GetInt("Settings.FrameCap"), 30);

  // A new run of the game starts with what was chosen, and the match's camera gets the field of view.
  RestartEngine();
  LoadGame();
  Step();
  EXPECT_FLOAT_EQ(Engine::Audio::masterVolume(), 0.4f);
  EXPECT_FLOAT_EQ(Engine::Input::lookSensitivity(), 3);
  EXPECT_EQ(Engine::Application::targetFrameRate(), 30);
  ASSERT_TRUE(StartFloorFromMenu());
  ASSERT_NE(Engine::Camera::main(), nullptr);
  EXPECT_FLOAT_EQ(Engine::Camera::main()->fieldOfView(), 100);
}

TEST_F(SettingsWindowTest, APointerHeldOnASliderDragsItsValue) {
  LoadGame();
  Step();
  ASSERT_TRUE(Press(kSettingsButton));
  Engine::ImGuiUiSettings uiSettings;
  uiSettings.scanAssetsForGlyphs = false;
  Engine::ImGuiUi ui(uiSettings);
  const Engine::Vector2 screen{1920, 1080};
  ui.Frame({}, screen, kFrameStep);  // lays the canvases out for this screen

  Engine::Slider* volume = SliderAt("MasterVolume");
  // Corners 0 and 1 are the bottom and top of the left edge and corner 2 lies on the right edge,
  // so their differences give the track's width and its middle height.
  Engine::Vector3 corners[4];
  Engine::RectTransform::Find(volume->gameObject())->GetWorldCorners(corners);
  const float left = corners[0].x, width = corners[2].x - corners[0].x;
  const float y = (corners[0].y + corners[1].y) / 2;
  // With no width, all the pointer positions computed from it would fall on one point and the drag
  // would prove nothing.
  ASSERT_GT(width, 0);

  Engine::PointerState pointer;
  pointer.present = true;
  pointer.Press({left + width * 0.25f, y});
  ui.Frame(pointer, screen, kFrameStep);
  EXPECT_FLOAT_EQ(volume->value(), 25) << "the press puts the knob under the pointer";
  EXPECT_FLOAT_EQ(Engine::Audio::masterVolume(), 0.25f);

  // `down` stays set from the press until it is cleared by hand, so this frame counts as a drag
  // and not as a new press.
  pointer.NextFrame();
  pointer.position = {left + width * 2, y};  // past the track's end: the top
  ui.Frame(pointer, screen, kFrameStep);
  EXPECT_FLOAT_EQ(volume->value(), 100);

  pointer.NextFrame();
  pointer.position = {left + width * 0.6f, y};
  // The position still counts in the frame of the release: the value goes from 100 to 60 although
  // the button is already up.
  pointer.down = false;
  pointer.released = true;
  ui.Frame(pointer, screen, kFrameStep);
  EXPECT_FLOAT_EQ(volume->value(), 60);

  pointer.NextFrame();
  pointer.present = true;
  pointer.position = {left + width * 0.1f, y};  // moving without holding changes nothing
  const ImDrawData* drawn = ui.Frame(pointer, screen, kFrameStep);
  EXPECT_FLOAT_EQ(volume->value(), 60);
  EXPECT_EQ(Engine::StoredSettings::GetInt("Settings.MasterVolume"), 60);

  // The filled part of the track ends at the value: its right corners lie there, inside the track.
  const float at = left + width * 0.6f;
  const float top = screen.y - corners[1].y, bottom = screen.y - corners[0].y;  // ImGui's y runs down
  int fillCorners = 0;
  // Counts vertices within 0.01 pixel of the value's x and strictly between the track's top and
  // bottom, so those lying on the track's own edges are left out.
  for (int l = 0; l < drawn->CmdListsCount; ++l)
    for (const ImDrawVert& v : drawn->CmdLists[l]->VtxBuffer)
      if (std::abs(v.pos.x - at) < 0.01f && v.pos.y > top && v.pos.y < bottom) ++fillCorners;
  // A lower bound, since anything else drawn with a vertex at that x is counted as well.
  EXPECT_GE(fillCorners, 2);
}

}  // namespace
}  // namespace UiTest
