// A newcomer's first minutes at the window, scripted: the whole game boots in a real window (a virtual
// display in CI), and the session clicks and types through SDL's own event queue, the way the window's
// events reach the game, while screenshots are taken at each step:
//
//   01-menu         the menu                       click START
//   02-floor        a floor being played            hold W (the character walks), Escape
//   03-pause        the pause menu, time stopped    click RESUME; the window loses focus: paused again
//   04-finish       the countdown ran out           keys held do nothing; click RESTART
//   05-restarted    a new floor                     Escape, click SETTINGS
//   06-settings     the settings window             click the Invert Y toggle
//   07-settings-on  the toggle shows it is on       close, resume
//
// The pictures are checked where they must differ between steps (the START button, the pause panel,
// the finish window, the toggle's box), and they are kept in $LIFT_SESSION_SHOTS for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <stb_image.h>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "character/PlayerCharacter.h"
#include "character/SkinManager.h"
#include "character/SkinData.h"
#include "character/FrameworkCharacter.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformNotice.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "lift/LiftMode.h"
#include "lift/UITimer.h"
#include "tests/support/GameTestSupport.h"
#include "ui/GameSettings.h"
#include "ui/UIBaseWindow.h"
#include "ui/UIManager.h"
#include "ui/UIPauseWindow.h"
#include "engine/ui/Image.h"
#include "ui/shop/UISkinShopScrollItem.h"
#include "framework/SaveManager.h"
#include "framework/Coins.h"
#include "engine/render/Camera.h"
#include "engine/core/Log.h"

namespace {
namespace fs = std::filesystem;
using Framework::UI::GameSettings;

constexpr float kFrame = 1.0f / 8.0f;  // game time per frame: the countdown ends in a few hundred frames

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  /// Mean colour of a rectangle in screen pixels (origin bottom-left), 0..255 per channel.
  Engine::Vector3 Mean(Engine::Vector2 lo, Engine::Vector2 hi) const {
    Engine::Vector3 sum(0);
    int n = 0;
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
      for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const unsigned char* p = &rgb[(static_cast<size_t>(height - 1 - y) * width + x) * 3];
        sum += Engine::Vector3(p[0], p[1], p[2]);
        ++n;
      }
    return n ? sum / static_cast<float>(n) : sum;
  }
};

Picture Read(const fs::path& png) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &channels, 3);
  if (data) p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
  stbi_image_free(data);
  return p;
}

float Distance(Engine::Vector3 a, Engine::Vector3 b) { return glm::length(a - b); }

class WindowSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs this under xvfb-run)";
    Lift::Testing::ResetGameStatics(Lift::Testing::StoredSettingsReset::Delete);
    const char* shots = std::getenv("LIFT_SESSION_SHOTS");
    shotDir = shots ? fs::path(shots) : fs::temp_directory_path() / ("lift-session-" + std::to_string(getpid()));
    // Each case starts from a fresh data folder; the pictures of every case stay side by side.
    const fs::path data = shotDir / ("data-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(data);
    fs::create_directories(data);
    options.dataDir = data.string();
    options.seed = 3;
    // No house ads: the launch ad would cover the window at the steps this session clicks and checks
    // (the monetization tests and their screenshots show the ads).
    options.adFailureRate = 1;
    Engine::AssetIO::SetRoot(Lift::Testing::GameAssetsRoot());
    game = std::make_unique<Lift::Game>(options);
    ASSERT_TRUE(game->Boot());
    if (!Engine::Window::current()) GTEST_SKIP() << "no window could be opened";
    // Frames as fast as they come: the session's clock is its own (kFrame per frame), not the display's.
    GameSettings::Set(GameSettings::Option::FrameCap, GameSettings::kFrameCapOff);
  }
  void TearDown() override {
    if (game) game->Shutdown();
    game.reset();
    Lift::Testing::ResetGameStatics(Lift::Testing::StoredSettingsReset::Keep);
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) Engine::Application::Tick(kFrame);
  }
  bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames();
    }
    return done();
  }

  static Engine::SceneObject* Find(const std::string& path) {
    const size_t slash = path.find('/');
    for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes())
      for (Engine::SceneObject* root : scene->GetRootGameObjects()) {
        if (root->name() != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return root;
        if (Engine::Transform* t = root->transform()->Find(std::string_view(path).substr(slash + 1))) return t->gameObject();
      }
    return nullptr;
  }
  /// A UI element's centre in the window's coordinates (points from the top-left, as SDL reports them).
  static SDL_Point WindowPointOf(const std::string& path) {
    Engine::SceneObject* o = Find(path);
    Engine::RectTransform* rt = o ? Engine::RectTransform::Find(o) : nullptr;
    EXPECT_TRUE(rt) << path;
    if (!rt) return {0, 0};
    Engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    const int h = Engine::Window::current()->height();
    return {static_cast<int>((c[0].x + c[2].x) / 2), h - static_cast<int>((c[0].y + c[2].y) / 2)};
  }
  /// The element's rectangle on screen (pixels from the bottom-left), for reading a screenshot there.
  static std::pair<Engine::Vector2, Engine::Vector2> ScreenRectOf(const std::string& path) {
    Engine::RectTransform* rt = Engine::RectTransform::Find(Find(path));
    Engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    return {{c[0].x, c[0].y}, {c[2].x, c[2].y}};
  }

  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  /// A left click as the window reports one: the pointer moves there, the button goes down, then up.
  void Click(const std::string& path) {
    const SDL_Point at = WindowPointOf(path);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = at.x;
    e.motion.y = at.y;
    Push(e);
    Frames();
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    Push(e);
    Frames();
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Push(e);
    Frames();
  }
  void Key(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    Push(e);
  }
  void Tap(SDL_Scancode key) {
    Key(key, true);
    Frames();
    Key(key, false);
    Frames();
  }
  void Focus(bool focused) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = SDL_GetWindowID(Engine::Window::current()->sdlWindow());
    Push(e);
    Frames();
  }
  Picture Shot(const std::string& name) {
    const fs::path png = shotDir / (name + ".png");
    Engine::Screenshot::Capture(png.string());
    Frames();
    EXPECT_EQ(Engine::Screenshot::lastResult(), Engine::Screenshot::Result::Written) << png;
    return Read(png);
  }

  static Framework::GameMatch* Match() {
    auto* driver = Framework::FrameworkManager::Instance();
    return driver ? driver->CurrentMatch() : nullptr;
  }
  static bool Shown(const std::string& path) {
    Engine::SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  static Engine::Vector3 PlayerPosition() {
    Framework::GameMatch* m = Match();
    auto* player = m ? m->GetLocalPlayer() : nullptr;
    return player ? player->transform()->position() : Engine::Vector3(0);
  }

  Lift::CommandLine options;
  std::unique_ptr<Lift::Game> game;
  fs::path shotDir;
};

TEST_F(WindowSession, ANewcomerPlaysRestartsPausesAndChangesASetting) {
  const std::string start = "UI/MenuUI/MenuWindow/StartButton";
  const std::string pausePanel = "UI/GameUI/PauseWindow/Panel";
  const std::string finish = "UI/GameUI/FinishWindow";
  const std::string invertY = "UI/Overlay/SettingsWindow/Panel/InvertY/Toggle";
  auto* ui = Framework::UI::UIManager::Instance();
  ASSERT_TRUE(ui);

  Frames(10);
  const Picture menu = Shot("01-menu");
  EXPECT_FALSE(Engine::Input::cursorLocked()) << "the menu has a free cursor";

  // START by a click: a floor starts, and looking around locks the cursor.
  Click(start);
  ASSERT_TRUE(FramesUntil([] { return Match() && Match()->IsActive(); }, 600)) << "START did not start a floor";
  Frames(20);
  EXPECT_TRUE(Engine::Input::cursorLocked()) << "playing looks around with the mouse";
  const Engine::Vector3 before = PlayerPosition();
  Key(SDL_SCANCODE_W, true);
  Frames(20);
  Key(SDL_SCANCODE_W, false);
  Frames(5);
  EXPECT_GT(glm::length(PlayerPosition() - before), 0.3f) << "W walks the character";
  const Picture floor = Shot("02-floor");
  const auto [startLo, startHi] = ScreenRectOf(start);
  EXPECT_GT(Distance(menu.Mean(startLo, startHi), floor.Mean(startLo, startHi)), 20.0f)
      << "the START button is not on the floor's picture";

  // Escape: the pause menu, game time stopped, the cursor free.
  Tap(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(Shown(pausePanel)) << "Escape did not open the pause menu";
  const float pausedAt = Engine::Time::time();
  Frames(20);
  EXPECT_EQ(Engine::Time::time(), pausedAt) << "game time runs on in the pause menu";
  EXPECT_FALSE(Engine::Input::cursorLocked());
  const Picture paused = Shot("03-pause");
  const auto [panelLo, panelHi] = ScreenRectOf(pausePanel);
  EXPECT_GT(Distance(floor.Mean(panelLo, panelHi), paused.Mean(panelLo, panelHi)), 20.0f)
      << "the pause panel does not show";
  Click("UI/GameUI/PauseWindow/Panel/ResumeButton");
  EXPECT_FALSE(Shown(pausePanel)) << "RESUME did not close the pause menu";
  Frames(5);
  EXPECT_GT(Engine::Time::time(), pausedAt) << "time does not run again after RESUME";
  EXPECT_TRUE(Engine::Input::cursorLocked());

  // The window loses focus: paused; back, and resumed by Escape.
  Focus(false);
  Frames(2);
  EXPECT_TRUE(Shown(pausePanel)) << "losing focus did not pause the game";
  Focus(true);
  Tap(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(Shown(pausePanel)) << "Escape did not resume";

  // The countdown runs out: the finish window, with a free cursor and a character that stays put.
  ASSERT_TRUE(FramesUntil([&] { return Shown(finish); }, 3000)) << "the floor did not end";
  Frames(10);
  EXPECT_FALSE(Engine::Input::cursorLocked()) << "the finish window's buttons need the cursor";
  const Engine::Vector3 atFinish = PlayerPosition();
  Key(SDL_SCANCODE_W, true);
  Frames(15);
  Key(SDL_SCANCODE_W, false);
  Frames(2);
  EXPECT_LT(glm::length(PlayerPosition() - atFinish), 0.05f) << "the character walks behind the finish window";
  const Picture finished = Shot("04-finish");
  const auto [finishLo, finishHi] = ScreenRectOf(finish);
  EXPECT_GT(Distance(paused.Mean(finishLo, finishHi), finished.Mean(finishLo, finishHi)), 10.0f);

  // RESTART by a click: a new floor starts.
  Framework::GameMatch* ended = Match();
  Click(finish + "/RestartButton");
  ASSERT_TRUE(FramesUntil([&] { return Match() && Match() != ended && Match()->IsActive(); }, 600))
      << "RESTART did not start a new floor";
  EXPECT_FALSE(Shown(finish));
  Frames(20);
  const Picture restarted = Shot("05-restarted");
  EXPECT_GT(Distance(restarted.Mean(finishLo, finishHi), finished.Mean(finishLo, finishHi)), 10.0f)
      << "the finish window still shows on the new floor";

  // Pause, Settings, the Invert Y toggle clicked: its box shows the change.
  Tap(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(Shown(pausePanel));
  Click("UI/GameUI/PauseWindow/Panel/SettingsButton");
  ASSERT_TRUE(Shown(invertY)) << "SETTINGS did not open the settings window";
  const bool wasOn = GameSettings::Get(GameSettings::Option::InvertY) != 0;
  const Picture settingsBefore = Shot(wasOn ? "06-settings-on" : "06-settings-off");
  Click(invertY);
  EXPECT_NE(GameSettings::Get(GameSettings::Option::InvertY) != 0, wasOn) << "the toggle did not change the option";
  const Picture settingsAfter = Shot(wasOn ? "07-settings-off" : "07-settings-on");
  const auto [toggleLo, toggleHi] = ScreenRectOf(invertY);
  EXPECT_GT(Distance(settingsBefore.Mean(toggleLo, toggleHi), settingsAfter.Mean(toggleLo, toggleHi)), 20.0f)
      << "the Invert Y toggle looks the same on and off";
  Click("UI/Overlay/SettingsWindow/Panel/CloseButton");
  EXPECT_TRUE(Shown(pausePanel)) << "closing the settings did not come back to the pause menu";
  EXPECT_EQ(Engine::Time::timeScale(), 0.0f) << "the game ran on while the settings were open";
  Click("UI/GameUI/PauseWindow/Panel/ResumeButton");
  EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

// A gamepad alone, SDL's virtual joystick standing in for a real pad: A on the menu presses START,
// Start pauses and B resumes, and when the countdown has run out A presses the finish window's
// default button (Restart after a loss), and a new floor starts.
TEST_F(WindowSession, APadAlonePlaysFromTheMenuThroughTheFinishWindowToARestart) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Lift test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(index)) << "the virtual pad has no game controller mapping";
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Frames(5);  // the game opens the pad it was told of
  auto press = [&](SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED);
    Frames(2);
    SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED);
    Frames(2);
  };

  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(FramesUntil([] { return Match() && Match()->IsActive(); }, 600)) << "A on the menu did not start a floor";
  Frames(10);
  press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(Shown("UI/GameUI/PauseWindow")) << "Start did not pause";
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Shown("UI/GameUI/PauseWindow")) << "B did not resume";
  EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

  // The newcomer's session waits out the whole countdown; here its last seconds are enough.
  Framework::Lift::LiftMode* mode = nullptr;
  ASSERT_TRUE(Match()->TryGetMode(mode));
  ASSERT_TRUE(mode->m_Timer);
  mode->m_Timer->SetValue(std::min(mode->m_Timer->Value(), 3));
  EXPECT_TRUE(FramesUntil([] { return Shown("UI/GameUI/FinishWindow"); }, 3000)) << "the floor did not end";
  Frames(5);
  Framework::GameMatch* ended = Match();
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(FramesUntil([&] { return Match() && Match() != ended && Match()->IsActive(); }, 600))
      << "A on the finish window did not restart";
  Shot("08-pad-restarted");
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
}

// A store that can be read but not written (a newer file format than this game writes) keeps its
// values for the run; the player at the window is told once that progress will not be saved, and a
// store that saves tells nothing.
TEST(WindowStoreNotice, AStoreThatCannotSaveIsToldInTheWindowOnce) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs this under xvfb-run)";
  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "a store that saves" : "a store that cannot be written");
    Lift::Testing::ResetGameStatics(Lift::Testing::StoredSettingsReset::Delete);
    const fs::path data = fs::temp_directory_path() / ("lift-store-notice-" + std::to_string(getpid()));
    fs::remove_all(data);
    ASSERT_TRUE(Engine::StoredSettings::Open(data));
    Engine::StoredSettings::SetInt("Coins", 12345);
    Engine::StoredSettings::Close();
    if (!writable) {
      // The header's write version says a newer format: SQLite opens the file for reading only.
      std::fstream file(data / "settings.db", std::ios::in | std::ios::out | std::ios::binary);
      file.seekp(18);
      file.put(3);
    }
    Lift::CommandLine options;
    options.dataDir = data.string();
    options.seed = 3;
    options.adFailureRate = 1;
    Engine::AssetIO::SetRoot(Lift::Testing::GameAssetsRoot());
    auto game = std::make_unique<Lift::Game>(options);
    ASSERT_TRUE(game->Boot());
    if (!Engine::Window::current()) GTEST_SKIP() << "no window could be opened";
    Engine::Application::Tick(kFrame);
    const Engine::PlatformNotice* notice = Engine::PlatformNotice::Current();
    if (writable) {
      EXPECT_EQ(notice, nullptr) << notice->text();
    } else {
      ASSERT_NE(notice, nullptr) << "the player was not told";
      EXPECT_EQ(notice->text(), Lift::Game::kNotSavingNotice);
      EXPECT_EQ(Engine::StoredSettings::GetInt("Coins", 0), 12345) << "the readable values are used";
    }
    game->Shutdown();
    game.reset();
    Lift::Testing::ResetGameStatics(Lift::Testing::StoredSettingsReset::Keep);
    fs::remove_all(data);
  }
}

// The shop at the window: the menu's SHOP button, the list with the icons the engine rendered from each
// skin and their prices, the preview turned by a mouse drag, the skin that costs the whole wallet bought
// with a click (the wallet ends at 0) and selected, the menu showing it, and the next floor, where the
// player wears it (the log names it), the bots wear others, and the first-person eye is at head height.
//
//   shop-1-list            the shop: icons and prices         drag on the preview
//   shop-2-preview-turned  the same skin, turned               click the skin costing the wallet
//   shop-3-bought          bought and selected, wallet at 0    CLOSE
//   shop-4-menu-selected   the menu with the bought skin       START
//   shop-5-floor-skins     the floor from outside              V
//   shop-6-first-person    the first-person view
TEST_F(WindowSession, ABuyerSpendsTheWholeWalletOnASkinAndWearsItOnTheNextFloor) {
  using Framework::Skins::SkinManager;
  const std::string shopPath = "UI/MenuUI/ShopWindow";
  const std::string preview = shopPath + "/Preview";
  Engine::LogCapture log(false);
  Frames(10);

  const int wallet = Framework::Coins::Value();
  std::shared_ptr<Framework::Skins::SkinData> wanted;
  for (const auto& skin : SkinManager::Instance()->Skins())
    if (skin->Price() == wallet && !skin->IsBuyed()) wanted = skin;
  ASSERT_TRUE(wanted) << "the catalogue has a skin priced at the starting wallet (" << wallet << ")";

  Click("UI/MenuUI/MenuWindow/ShopButton");
  ASSERT_TRUE(Shown(shopPath)) << "SHOP did not open the shop";
  Frames(5);
  for (const auto& skin : SkinManager::Instance()->Skins())
    EXPECT_TRUE(skin->IconSprite()) << skin->Name() << " has no icon rendered from its model";
  const Picture listed = Shot("shop-1-list");

  // The list's item for a skin, and where it is on screen.
  auto itemOf = [](const std::string& name) -> Framework::UI::Shop::UISkinShopScrollItem* {
    for (auto* item : Engine::FindObjectsOfType<Framework::UI::Shop::UISkinShopScrollItem>(false))
      if (item->Skin() && item->Skin()->Name() == name) return item;
    return nullptr;
  };
  auto* item = itemOf(wanted->Name());
  ASSERT_TRUE(item);
  {
    // Each icon shows a figure: a good part of its square differs from the bare item background.
    Engine::Vector3 c[4];
    Engine::RectTransform::Find(item->gameObject())->GetWorldCorners(c);
    const Engine::Vector3 background = listed.Mean({c[0].x + 2, c[1].y - 8}, {c[0].x + 10, c[1].y - 2});
    Engine::RectTransform::Find(item->m_IconImage.Get()->gameObject())->GetWorldCorners(c);
    int figure = 0, all = 0;
    for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[1].y); ++y)
      for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x, ++all)
        if (Distance(listed.Mean({float(x), float(y)}, {float(x + 1), float(y + 1)}), background) > 30) ++figure;
    EXPECT_GT(figure, all / 40) << "the icon is nearly empty: " << figure << " of " << all << " pixels";
  }

  // A drag on the preview turns the model about its up axis.
  Engine::Transform* model = Find("ShopStage/ShopCamera/Model")->transform()->GetChild(0);
  ASSERT_TRUE(model);
  const Engine::Quaternion before = model->localRotation();
  const SDL_Point at = WindowPointOf(preview);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = at.x;
  e.motion.y = at.y;
  Push(e);
  Frames();
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = at.x;
  e.button.y = at.y;
  Push(e);
  Frames();
  for (int i = 1; i <= 12; ++i) {
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = at.x + 15 * i;
    e.motion.y = at.y;
    e.motion.xrel = 15;
    Push(e);
    Frames();
  }
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_RELEASED;
  e.button.x = at.x + 180;
  e.button.y = at.y;
  Push(e);
  Frames(3);
  const float turned = glm::degrees(glm::angle(glm::inverse(before) * model->localRotation()));
  EXPECT_GT(turned, 20.0f) << "the drag did not turn the preview";
  const Picture turnedShot = Shot("shop-2-preview-turned");
  const auto [previewLo, previewHi] = ScreenRectOf(preview);
  EXPECT_GT(Distance(listed.Mean(previewLo, previewHi), turnedShot.Mean(previewLo, previewHi)), 0.5f)
      << "the preview looks the same turned";

  // The skin that costs the whole wallet: one click buys and selects it.
  {
    Engine::Vector3 c[4];
    Engine::RectTransform::Find(item->gameObject())->GetWorldCorners(c);
    const int h = Engine::Window::current()->height();
    const SDL_Point p{static_cast<int>((c[0].x + c[2].x) / 2), h - static_cast<int>((c[0].y + c[2].y) / 2)};
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = p.x;
    e.motion.y = p.y;
    Push(e);
    Frames();
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = p.x;
    e.button.y = p.y;
    Push(e);
    Frames();
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Push(e);
    Frames(3);
  }
  EXPECT_EQ(Framework::Coins::Value(), 0) << "the wallet paid the whole price";
  EXPECT_TRUE(wanted->IsBuyed());
  EXPECT_EQ(Framework::SaveManager::SavedPlayerSkin(), wanted->Name()) << "buying selects";
  Shot("shop-3-bought");

  Click(shopPath + "/CloseButton");
  ASSERT_TRUE(Shown("UI/MenuUI/MenuWindow")) << "CLOSE did not bring the menu back";
  Frames(5);
  Engine::Transform* menuModel = Find("ShopStage/MenuCamera/Model")->transform();
  ASSERT_TRUE(menuModel && menuModel->childCount() == 1);
  EXPECT_EQ(menuModel->GetChild(0)->name(), wanted->Name()) << "the menu shows the selected skin";
  Shot("shop-4-menu-selected");

  Click("UI/MenuUI/MenuWindow/StartButton");
  ASSERT_TRUE(FramesUntil([] { return Match() && Match()->IsActive(); }, 600)) << "START did not start a floor";
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "the player wears the skin '" + wanted->Name() + "'"));
  std::vector<std::string> worn;
  for (const auto& c : Match()->Characters()) {
    auto* character = c.Get();
    auto* framework = character ? character->GetComponent<Framework::Character::FrameworkCharacter>() : nullptr;
    if (!framework) continue;
    if (character == Match()->GetLocalPlayer()) {
      EXPECT_EQ(framework->SkinName(), wanted->Name()) << "the player wears the bought skin";
    } else {
      EXPECT_NE(framework->SkinName(), wanted->Name()) << "a bot wears the player's skin";
      worn.push_back(framework->SkinName());
    }
  }
  EXPECT_GE(worn.size(), 1u);
  std::sort(worn.begin(), worn.end());
  EXPECT_EQ(std::adjacent_find(worn.begin(), worn.end()), worn.end()) << "two bots wear the same skin";
  Frames(20);
  Shot("shop-5-floor-skins");

  // First person: the eye sits at head height (not at the feet or knees) from the first frame in it.
  Tap(SDL_SCANCODE_V);
  Engine::Camera* eye = Engine::Camera::main();
  ASSERT_TRUE(eye);
  const float eyeHeight = eye->transform()->position().y - PlayerPosition().y;
  EXPECT_GT(eyeHeight, 1.3f) << "the first-person eye is " << eyeHeight << " m above the feet";
  EXPECT_LT(eyeHeight, 2.1f);
  Frames(10);
  Shot("shop-6-first-person");
}

}  // namespace
