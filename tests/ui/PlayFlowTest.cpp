// Who has the keys and the mouse, in the game's real start scene, played by a script of a person's
// inputs: the cursor is locked only while a floor is played with nothing over it (Alt frees it), Escape
// pauses (time stops) and backs out of windows, losing focus pauses, Enter presses the focused or the
// default button, the arrows, Tab and the gamepad move a visible focus, and the character takes no
// input while a window is over the match.
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "character/PlayerCharacter.h"
#include "character/PlayerInput.h"
#include "camera/CameraController.h"
#include "camera/FirstPerson.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/UserBindings.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/InputField.h"
#include "framework/Coins.h"
#include "framework/FrameworkManager.h"
#include "framework/GameComponents.h"
#include "framework/GameMatch.h"
#include "framework/MapManager.h"
#include "lift/LiftMap.h"
#include "lift/QteMiniGame.h"
#include "lift/Task.h"
#include "monetization/NoConnectionPopup.h"
#include "tests/ui/UiTestWorld.h"
#include "toolkit/EventHandler.h"
#include "ui/UIControlsText.h"
#include "ui/UIFinishWindow.h"
#include "ui/UIGiftListPopup.h"
#include "ui/UIKeyBindingRow.h"
#include "ui/UIManager.h"
#include "ui/UIPauseWindow.h"
#include "ui/UISettingsWindow.h"
#include "ui/UIWindowManager.h"

namespace UiTest {
namespace {

using Engine::Input;
using Engine::KeyCode;
using Framework::GameFinish;
using Toolkit::EventHandler;
using Toolkit::Events;
using namespace Framework::UI;

constexpr const char* kPause = "UI/GameUI/PauseWindow";
constexpr const char* kFinish = "UI/GameUI/FinishWindow";
constexpr const char* kSettings = "UI/Overlay/SettingsWindow";

class PlayFlowTest : public UiFixture {
 protected:
  PlayFlowTest() {
    Engine::Application::AddSystem(std::make_shared<Engine::InputSystem>());
    Input::AddSource(keys);
  }
  ~PlayFlowTest() override { Input::Reset(); }

  /// Down for one frame, then up for one (so two taps are two presses).
  void Tap(KeyCode key) {
    keys->TapKey(key);
    Step(2);
  }
  static Framework::GameMatch* Match() { return Driver()->CurrentMatch(); }
  static Controller::Character::PlayerInput* PlayerInput() {
    auto* player = Match() ? Match()->GetLocalPlayer() : nullptr;
    return player ? player->GetComponent<Controller::Character::PlayerInput>() : nullptr;
  }
  static bool Shown(const char* path) { return Find(path) && Find(path)->activeInHierarchy(); }
  static UIBaseWindow* Top() { return UIWindowManager::Instance()->TopWindow(); }
  bool PlayFloor() {
    LoadGame({"Maps/TestSingleMachine"});
    Step();
    return StartFloorFromMenu() && (Step(2), true);
  }
  /// The floor ends as `finish` (the mode's own end: the finish window over the match).
  void Finish(GameFinish finish) {
    EventHandler::Execute(Events::OnGameFinished, finish);
    EventHandler::Execute(Events::OnMatchPaused, true);
    Step();
  }

  std::shared_ptr<Engine::ScriptedInputSource> keys = std::make_shared<Engine::ScriptedInputSource>();
};

TEST_F(PlayFlowTest, TheCursorIsLockedOnlyWhilePlayingWithNothingOverTheFloor) {
  LoadGame({"Maps/TestSingleMachine"});
  Step(2);
  EXPECT_FALSE(Input::cursorLocked()) << "the menu";
  ASSERT_TRUE(StartFloorFromMenu());
  Step(2);
  EXPECT_TRUE(Input::cursorLocked()) << "playing looks around";

  keys->PressKey(KeyCode::LeftAlt);
  Step(2);
  EXPECT_FALSE(Input::cursorLocked()) << "Alt held frees the cursor for the HUD's buttons";
  ASSERT_NE(PlayerInput(), nullptr);
  EXPECT_FALSE(PlayerInput()->blockedByUi()) << "and the character can still walk";
  keys->ReleaseKey(KeyCode::LeftAlt);
  keys->PressMouseButton(2);
  Step(2);
  EXPECT_FALSE(Input::cursorLocked()) << "so does the middle mouse button";
  keys->ReleaseMouseButton(2);
  Step(2);
  EXPECT_TRUE(Input::cursorLocked());

  Finish(GameFinish::Lose);
  EXPECT_FALSE(Input::cursorLocked()) << "the finish window takes clicks";
  EXPECT_TRUE(PlayerInput()->blockedByUi());
  keys->SetAxis("Vertical", 1);
  keys->MoveMouse({40, 0});
  Step();
  EXPECT_EQ(PlayerInput()->GetAxisRaw("Vertical"), 0) << "keys held behind the finish window walk nobody";
  EXPECT_EQ(PlayerInput()->GetAxisRaw("Mouse X"), 0) << "and turn no camera";
  keys->ClearAxis("Vertical");
}

TEST_F(PlayFlowTest, EscapePausesTheGameAndBacksOutOfTheSettingsOverIt) {
  ASSERT_TRUE(PlayFloor());
  auto* pause = FindComponent<UIPauseWindow>(kPause);
  ASSERT_NE(pause, nullptr);
  Tap(KeyCode::Escape);
  ASSERT_TRUE(Shown(kPause));
  EXPECT_TRUE(pause->IsPaused());
  EXPECT_EQ(Engine::Time::timeScale(), 0);
  const float at = Engine::Time::time();
  Step(30);
  EXPECT_EQ(Engine::Time::time(), at) << "game time stands while paused";
  EXPECT_FALSE(Input::cursorLocked());
  EXPECT_TRUE(PlayerInput()->blockedByUi());

  // Settings over the pause menu: still paused; Escape closes it back to the pause menu.
  ASSERT_TRUE(Press(std::string(kPause) + "/Panel/SettingsButton"));
  ASSERT_TRUE(Shown(kSettings));
  EXPECT_FALSE(Shown(kPause)) << "one window at a time";
  EXPECT_EQ(Top(), FindComponent<UIBaseWindow>(kSettings));
  Step(5);
  EXPECT_EQ(Engine::Time::time(), at);
  Tap(KeyCode::Escape);
  EXPECT_FALSE(Shown(kSettings));
  EXPECT_TRUE(Shown(kPause)) << "closing the settings comes back to the pause menu";
  EXPECT_TRUE(pause->IsPaused());

  // Escape again resumes, once: the same press does not open the menu again.
  Tap(KeyCode::Escape);
  EXPECT_FALSE(Shown(kPause));
  EXPECT_EQ(Engine::Time::timeScale(), 1);
  Step(3);
  EXPECT_GT(Engine::Time::time(), at);
  EXPECT_TRUE(Input::cursorLocked());
  EXPECT_FALSE(PlayerInput()->blockedByUi());

  // Exit to menu abandons the floor as lost and lets time run.
  Tap(KeyCode::Escape);
  ASSERT_TRUE(Press(std::string(kPause) + "/Panel/ExitButton"));
  EXPECT_EQ(Match(), nullptr);
  EXPECT_EQ(Engine::Time::timeScale(), 1);
  EXPECT_TRUE(Shown("UI/MenuUI/MenuWindow"));
}

TEST_F(PlayFlowTest, LosingFocusPausesAndComingBackWaitsForResume) {
  ASSERT_TRUE(PlayFloor());
  Engine::Application::SetFocused(false);
  Step();
  EXPECT_TRUE(Shown(kPause)) << "the countdown must not run while the player is away";
  EXPECT_EQ(Engine::Time::timeScale(), 0);
  Engine::Application::SetFocused(true);
  Step(3);
  EXPECT_TRUE(Shown(kPause)) << "coming back does not resume by itself";
  ASSERT_TRUE(Press(std::string(kPause) + "/Panel/ResumeButton"));
  EXPECT_EQ(Engine::Time::timeScale(), 1);

  // A focus lost and regained between two frames still pauses.
  Engine::Application::SetFocused(false);
  Engine::Application::SetFocused(true);
  Step();
  EXPECT_TRUE(Shown(kPause));
}

struct DefaultCase {
  GameFinish finish;
  const char* pressed;  // the button Enter presses
};

class FinishKeysTest : public PlayFlowTest, public ::testing::WithParamInterface<DefaultCase> {};

// Enter presses Next after a win and Restart after a loss; either starts a new floor.
TEST_P(FinishKeysTest, EnterPressesTheDefaultButton) {
  ASSERT_TRUE(PlayFloor());
  Finish(GetParam().finish);
  auto* finish = FindComponent<UIFinishWindow>(kFinish);
  ASSERT_EQ(Top(), finish);
  bool pressed = false;
  auto* button = FindComponent<Engine::Button>(std::string(kFinish) + "/" + GetParam().pressed);
  button->onClick.Add(Engine::Delegate<void()>::Lambda(nullptr, [&] { pressed = true; }));
  Framework::GameMatch* ended = Match();
  Tap(KeyCode::Return);
  EXPECT_TRUE(pressed);
  ASSERT_TRUE(StepUntil([&] { return Match() && Match() != ended && Match()->IsActive(); }, 10)) << "a new floor";
  EXPECT_FALSE(finish->IsOpened());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, FinishKeysTest,
                         ::testing::Values(DefaultCase{GameFinish::Win, "NextButton"},
                                           DefaultCase{GameFinish::Lose, "RestartButton"}),
                         [](const auto& info) { return info.param.finish == GameFinish::Win ? "Win" : "Lose"; });

TEST_F(PlayFlowTest, ArrowsTabAndThePadMoveAFocusThatEnterPressesAndEscapeClosesTheFinishWindow) {
  ASSERT_TRUE(PlayFloor());
  Finish(GameFinish::Lose);
  auto button = [](const char* name) { return FindComponent<Engine::Button>(std::string(kFinish) + "/" + name); };
  EXPECT_EQ(Engine::UiSystem::selected(), nullptr) << "no focus mark before the keys are used";
  Tap(KeyCode::RightArrow);
  EXPECT_EQ(Engine::UiSystem::selected(), button("RestartButton")) << "the first move shows the default button";
  Tap(KeyCode::RightArrow);
  EXPECT_EQ(Engine::UiSystem::selected(), button("NextButton"));
  Tap(KeyCode::RightArrow);
  EXPECT_EQ(Engine::UiSystem::selected(), button("NextButton")) << "nothing further right";
  keys->PressGamepadButton(Engine::GamepadButton::DPadLeft);
  Step();
  keys->ReleaseGamepadButton(Engine::GamepadButton::DPadLeft);
  Step();
  EXPECT_EQ(Engine::UiSystem::selected(), button("RestartButton")) << "the D-pad moves it too";
  keys->SetGamepadAxis(Engine::GamepadAxis::LeftX, -1);
  Step();
  keys->SetGamepadAxis(Engine::GamepadAxis::LeftX, 0);
  Step();
  EXPECT_EQ(Engine::UiSystem::selected(), button("CloseButton")) << "and the stick";
  Tap(KeyCode::Tab);
  EXPECT_EQ(Engine::UiSystem::selected(), button("RestartButton")) << "Tab: the next in reading order";

  // Held, a direction repeats after a pause.
  keys->PressKey(KeyCode::RightArrow);
  Step();
  EXPECT_EQ(Engine::UiSystem::selected(), button("NextButton"));
  keys->PressKey(KeyCode::LeftArrow);  // both held: a change of direction moves at once
  keys->ReleaseKey(KeyCode::RightArrow);
  Step();
  EXPECT_EQ(Engine::UiSystem::selected(), button("RestartButton"));
  StepSeconds(UIWindowManager::kRepeatDelay + UIWindowManager::kRepeatInterval / 2);
  EXPECT_EQ(Engine::UiSystem::selected(), button("CloseButton")) << "the held key repeated";
  keys->ReleaseKey(KeyCode::LeftArrow);
  Step();

  // Escape is Close: after a loss the floor ends as lost and the menu comes back.
  Tap(KeyCode::Escape);
  EXPECT_EQ(Match(), nullptr);
  EXPECT_TRUE(Shown("UI/MenuUI/MenuWindow"));
  EXPECT_FALSE(Shown(kPause)) << "the Escape that closed the window does not pause anything";
  EXPECT_EQ(Engine::UiSystem::selected(), nullptr) << "the focus went with its window";
}

TEST_F(PlayFlowTest, TheGamepadPlaysTheMenuAndPausesWithStart) {
  LoadGame({"Maps/TestSingleMachine"});
  Step(2);
  keys->PressGamepadButton(Engine::GamepadButton::A);  // the menu's default button: START
  Step();
  keys->ReleaseGamepadButton(Engine::GamepadButton::A);
  ASSERT_TRUE(StepUntil([] { return Match() && Match()->IsActive(); }, 10));
  Step(2);
  keys->PressGamepadButton(Engine::GamepadButton::Start);
  Step();
  keys->ReleaseGamepadButton(Engine::GamepadButton::Start);
  Step();
  EXPECT_TRUE(Shown(kPause)) << "Start pauses";
  keys->PressGamepadButton(Engine::GamepadButton::B);
  Step();
  keys->ReleaseGamepadButton(Engine::GamepadButton::B);
  Step();
  EXPECT_FALSE(Shown(kPause)) << "B backs out";
  EXPECT_EQ(Engine::Time::timeScale(), 1);
}

// Behind the pause menu the HUD's keys do nothing: the power-up key buys nothing until play goes on.
TEST_F(PlayFlowTest, ThePowerUpKeyBuysNothingBehindThePauseMenu) {
  ASSERT_TRUE(PlayFloor());
  Step(30);  // on its feet
  const int coins = Framework::Coins::Value();
  Tap(KeyCode::Escape);
  ASSERT_TRUE(Shown(kPause));
  Tap(KeyCode::Alpha1);
  EXPECT_EQ(Framework::Coins::Value(), coins) << "a power-up was bought behind the pause menu";
  Tap(KeyCode::Escape);
  ASSERT_FALSE(Shown(kPause));
  Tap(KeyCode::Alpha1);
  EXPECT_LT(Framework::Coins::Value(), coins) << "the key buys again once play goes on";
}

// The mini-game's key and the view key are HUD keys as well: behind the pause menu they neither end
// the mini-game nor switch the view; once play goes on they do again.
TEST_F(PlayFlowTest, TheMiniGameAndViewKeysDoNothingBehindThePauseMenu) {
  ASSERT_TRUE(PlayFloor());
  Step(30);
  auto* qte = Engine::FindObjectOfType<Framework::Tasks::QteMiniGame>(true);
  auto* components = Framework::GameComponents::Instance();
  auto* camera = components ? components->CameraController() : nullptr;
  ASSERT_NE(qte, nullptr);
  ASSERT_NE(camera, nullptr);
  auto* map = dynamic_cast<Framework::Lift::LiftMap*>(Framework::Maps::MapManager::Instance()->CurrentMap());
  ASSERT_TRUE(map && !map->Tasks().empty());
  Framework::Tasks::Task* task = map->Tasks()[0].Get();
  auto firstPerson = [&] { return dynamic_cast<Controller::Camera::FirstPerson*>(camera->ViewType()) != nullptr; };
  struct Case {
    KeyCode key;
    std::function<void()> arm;
    std::function<bool()> acted;
  };
  bool viewBefore = false;
  const Case cases[] = {
      {KeyCode::E,
       [&] {
         // The player works the floor's machine until its panel shows the mini-game.
         task->Interact(Match()->GetLocalPlayer());
         for (int frame = 0; frame < 600 && !qte->IsActive(); ++frame) Step();
         ASSERT_TRUE(qte->IsActive());
       },
       [&] { return !qte->IsActive(); }},
      {KeyCode::V, [&] { viewBefore = firstPerson(); }, [&] { return firstPerson() != viewBefore; }},
  };
  for (const Case& c : cases) {
    c.arm();
    Tap(KeyCode::Escape);
    ASSERT_TRUE(Shown(kPause));
    Tap(c.key);
    EXPECT_FALSE(c.acted()) << KeyCodeName(c.key) << " acted behind the pause menu";
    Tap(KeyCode::Escape);
    ASSERT_FALSE(Shown(kPause));
    Tap(c.key);
    EXPECT_TRUE(c.acted()) << KeyCodeName(c.key) << " does nothing once play goes on";
  }
}

// The pause menu and the no-connection popup both stop the game: whichever closes first, the game
// stays still until the other closes too (the connection is there, so the popup closes itself in the
// frame after it opens).
TEST_F(PlayFlowTest, ThePauseMenuAndTheConnectionPopupEachHoldTheGameStill) {
  ASSERT_TRUE(PlayFloor());
  auto* popup = Engine::FindObjectOfType<Monetization::NoConnectionPopup>(true);
  ASSERT_NE(popup, nullptr);

  Tap(KeyCode::Escape);
  ASSERT_TRUE(Shown(kPause));
  popup->Show();
  Step(2);
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_EQ(Engine::Time::timeScale(), 0) << "the popup closing ran the game behind the pause menu";
  Tap(KeyCode::Escape);
  ASSERT_FALSE(Shown(kPause));
  EXPECT_EQ(Engine::Time::timeScale(), 1);

  popup->Show();
  keys->TapKey(KeyCode::Escape);  // the pause menu opens in the frame the popup closes
  Step(2);
  ASSERT_TRUE(Shown(kPause));
  EXPECT_FALSE(popup->IsOpened());
  Tap(KeyCode::Escape);
  ASSERT_FALSE(Shown(kPause));
  EXPECT_EQ(Engine::Time::timeScale(), 1) << "resuming after the popup left the game frozen";
}

// Tab reaches the nickname field and Enter starts its edit, as a click does.
TEST_F(PlayFlowTest, EnterOnTheFocusedNicknameFieldStartsItsEdit) {
  LoadGame();
  Step(2);
  auto* field = FindComponent<Engine::InputField>(kNicknameField);
  ASSERT_NE(field, nullptr);
  for (int i = 0; i < 8 && Engine::UiSystem::selected() != field; ++i) Tap(KeyCode::Tab);
  ASSERT_EQ(Engine::UiSystem::selected(), field) << "Tab never reached the nickname field";
  Tap(KeyCode::Return);
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(Match(), nullptr) << "Enter on the field is not START";
}

// The gift list over the menu: closed by its X, by a click anywhere around it and by Escape; a match
// starting closes it for good; a window opened over the menu closes it rather than showing under it.
TEST_F(PlayFlowTest, TheGiftListClosesEveryWayAndNeverOutlivesTheMenu) {
  LoadGame({"Maps/TestSingleMachine"});
  Step();
  auto* popup = FindComponent<UIGiftListPopup>("UI/MenuUI/GiftList");
  ASSERT_NE(popup, nullptr);
  auto open = [&] {
    EXPECT_TRUE(Press("UI/MenuUI/GiftButton"));
    EXPECT_TRUE(popup->IsOpened());
    EXPECT_EQ(Top(), popup);
  };
  open();
  EXPECT_EQ(popup->transform()->GetSiblingIndex(), static_cast<int>(popup->transform()->parent()->childCount()) - 1)
      << "drawn over the rest of the menu";
  ASSERT_TRUE(Press("UI/MenuUI/GiftList/Panel/CloseButton"));
  EXPECT_FALSE(popup->IsOpened());

  // A click on the START button or the nickname field while the list is up lands on the list (its
  // panel, or the backdrop around it), never on what lies under it.
  open();
  for (const char* covered : {kStartButton, kNicknameField}) {
    Engine::Vector3 c[4];
    Engine::RectTransform::Find(Find(covered))->GetWorldCorners(c);
    Engine::Graphic* hit = Engine::UiSystem::Raycast({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    ASSERT_NE(hit, nullptr) << covered;
    bool inList = false;
    for (Engine::Transform* t = hit->transform(); t; t = t->parent()) inList = inList || t == popup->transform();
    EXPECT_TRUE(inList) << covered << " is hit through the list: " << hit->gameObject()->name();
  }
  {
    Engine::Vector3 c[4];
    Engine::RectTransform::Find(Find(kStartButton))->GetWorldCorners(c);
    EXPECT_EQ(Engine::UiSystem::Raycast({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2})->gameObject()->name(), "Backdrop");
  }
  ASSERT_TRUE(Press("UI/MenuUI/GiftList/Backdrop"));
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_EQ(Driver()->CurrentMatch(), nullptr) << "the click outside started nothing";

  open();
  Tap(KeyCode::Escape);
  EXPECT_FALSE(popup->IsOpened()) << "Escape closes the list";
  EXPECT_TRUE(Shown("UI/MenuUI/MenuWindow")) << "and only the list";

  open();
  FindComponent<UISettingsWindow>(kSettings)->Show(false);
  EXPECT_FALSE(popup->IsOpened()) << "a window opened over the menu closes the list instead of lying under it";
  ASSERT_TRUE(Press(std::string(kSettings) + "/Panel/CloseButton"));

  open();
  Driver()->StartGame();
  ASSERT_TRUE(StepUntil([] { return Match() && Match()->IsActive(); }, 10));
  EXPECT_FALSE(popup->IsOpened());
  ASSERT_TRUE(Press(kExitButton));
  Step();
  EXPECT_TRUE(Shown("UI/MenuUI/MenuWindow"));
  EXPECT_FALSE(Shown("UI/MenuUI/GiftList")) << "the list does not come back with the menu";
}

std::string FileText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(PlayFlowTest, AKeyReboundInTheSettingsIsStoredRestoredAfterARestartAndReset) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lift-rebind-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Engine::Platform::SetDataDirectory(dir);
  LoadGame();
  Step();
  ASSERT_TRUE(Press("UI/MenuUI/MenuWindow/SettingsButton"));
  const std::string rows = std::string(kSettings) + "/Panel/KeyBindings/";
  auto* jump = FindComponent<UIKeyBindingRow>(rows + "Jump");
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(jump->m_KeysText->text(), "Space");
  EXPECT_EQ(FindComponent<UIKeyBindingRow>(rows + "VerticalPlus")->m_KeysText->text(), "W / Up");
  EXPECT_EQ(FindComponent<UIKeyBindingRow>(rows + "Interact")->m_KeysText->text(), "E / Right click");

  // Escape gives up waiting, and does not close the window with it.
  ASSERT_TRUE(Press(rows + "Jump/Keys"));
  EXPECT_EQ(jump->m_KeysText->text(), UIKeyBindingRow::kWaitingText);
  Tap(KeyCode::Escape);
  EXPECT_FALSE(jump->IsWaiting());
  EXPECT_EQ(jump->m_KeysText->text(), "Space");
  EXPECT_TRUE(Shown(kSettings));

  ASSERT_TRUE(Press(rows + "Jump/Keys"));
  Tap(KeyCode::J);
  EXPECT_FALSE(jump->IsWaiting());
  EXPECT_EQ(jump->m_KeysText->text(), "J");
  EXPECT_EQ(Input::bindings().FindButton("Jump")->keys, std::vector<KeyCode>{KeyCode::J});
  ASSERT_TRUE(Press(rows + "VerticalPlus/Keys"));
  Tap(KeyCode::I);
  EXPECT_EQ(Input::bindings().FindAxis("Vertical")->positive, (std::vector<KeyCode>{KeyCode::I, KeyCode::UpArrow}))
      << "the first key changes, the arrow stays";
  keys->PressKey(KeyCode::J);
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Jump")) << "in force at once";
  keys->ReleaseKey(KeyCode::J);
  const std::string controls = UIControlsText::Compose(Input::Device::KeyboardMouse, true);
  EXPECT_NE(controls.find("<b>J</b> jump"), std::string::npos) << controls;
  EXPECT_NE(controls.find("<b>I A S D</b> walk"), std::string::npos) << controls;
  const std::string stored = FileText(Engine::UserBindings::PathIn(dir));
  EXPECT_NE(stored.find("\"J\""), std::string::npos) << stored;

  // A new run of the game reads the player's file: the rows show the keys chosen.
  RestartEngine();
  Input::AddSource(keys);
  Engine::Platform::SetDataDirectory(dir);
  Engine::UserBindings::Load(dir);
  LoadGame();
  Step();
  EXPECT_EQ(Input::bindings().FindButton("Jump")->keys, std::vector<KeyCode>{KeyCode::J});
  ASSERT_TRUE(Press("UI/MenuUI/MenuWindow/SettingsButton"));
  EXPECT_EQ(FindComponent<UIKeyBindingRow>(rows + "Jump")->m_KeysText->text(), "J");

  ASSERT_TRUE(Press(std::string(kSettings) + "/Panel/ResetKeysButton"));
  Step();
  EXPECT_EQ(Input::bindings().FindButton("Jump")->keys, std::vector<KeyCode>{KeyCode::Space});
  EXPECT_EQ(FindComponent<UIKeyBindingRow>(rows + "Jump")->m_KeysText->text(), "Space");
  EXPECT_EQ(FindComponent<UIKeyBindingRow>(rows + "VerticalPlus")->m_KeysText->text(), "W / Up");
  EXPECT_EQ(FileText(Engine::UserBindings::PathIn(dir)).find("Jump"), std::string::npos) << "the file forgets them";
  std::filesystem::remove_all(dir);
}

// The controls list names the pad's buttons once the pad is what the player uses.
TEST_F(PlayFlowTest, TheControlsListFollowsTheDeviceInUse) {
  ASSERT_TRUE(PlayFloor());
  auto* text = FindComponent<Engine::Text>("UI/GameUI/ControlsHint/Text");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->enabled()) << "shown on the first floor";
  EXPECT_NE(text->text().find("<b>Space</b> jump"), std::string::npos) << text->text();
  keys->PressGamepadButton(Engine::GamepadButton::X);
  Step(2);
  keys->ReleaseGamepadButton(Engine::GamepadButton::X);
  EXPECT_NE(text->text().find("<b>A</b> jump"), std::string::npos) << text->text();
  EXPECT_NE(text->text().find("<b>Start</b> pause"), std::string::npos) << text->text();
  keys->TapKey(KeyCode::E);
  Step(2);
  EXPECT_NE(text->text().find("<b>Esc</b> pause"), std::string::npos) << text->text();
}

}  // namespace
}  // namespace UiTest
