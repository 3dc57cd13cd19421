// The device layer in a real window (a virtual display in CI): the UI drawn by ImGui over the 3D pass
// and read back as PNGs, clicks and window events pushed through SDL's own queue.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stb_image.h>
#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/device/SdlDevices.h"
#include "engine/data/AssetIO.h"
#include "engine/render/ForwardRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OutsideText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/imgui/ImGuiUiRenderer.h"
#include "tests/support/EngineTestWorld.h"

namespace Engine::Testing {
namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  /// Colour at a screen point (pixels from the bottom-left), 0..1.
  Vector3 At(Vector2 p) const {
    const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
    const int y = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
    const uint8_t* c = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return Vector3(c[0], c[1], c[2]) / 255.0f;
  }
  /// Pixels in a screen rectangle (lower-left corner and size) whose colour passes `test`.
  template <typename Test>
  int Count(Vector2 lo, Vector2 size, Test&& test) const {
    int n = 0;
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(lo.y + size.y); ++y)
      for (int x = static_cast<int>(lo.x); x < static_cast<int>(lo.x + size.x); ++x) n += test(At({x + 0.5f, y + 0.5f}));
    return n;
  }
  /// Pixels brighter than `level` on every channel.
  int Bright(Vector2 lo, Vector2 size, float level) const {
    return Count(lo, size, [level](Vector3 c) { return c.x > level && c.y > level && c.z > level; });
  }
};

Picture ReadPng(const std::string& path) {
  Picture p;
  int channels = 0;
  stbi_set_flip_vertically_on_load(0);
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (data) p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
  stbi_image_free(data);
  return p;
}

void ExpectColour(const Vector3& actual, const Color& expected, float tolerance = 0.03f) {
  EXPECT_NEAR(actual.x, expected.r, tolerance);
  EXPECT_NEAR(actual.y, expected.g, tolerance);
  EXPECT_NEAR(actual.z, expected.b, tolerance);
}

class UiWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<EngineTestWorld>();
    WindowSettings s;
    s.title = "Lift UI test";
    s.width = 640;
    s.height = 360;
    s.vsync = false;
    {
      LogCapture quiet;  // no display: the reason is logged, the test skips
      window = Window::Create(s);
    }
    if (!window) GTEST_SKIP() << "no display or no OpenGL 3.3";
    renderer = std::make_shared<ForwardRenderer>(window);
    ASSERT_TRUE(renderer->ready());
    Application::AddSystem(renderer);
    Application::AddSystem(std::make_shared<InputSystem>());
    Application::AddSystem(std::make_shared<UiSystem>());
    Application::AddSystem(std::make_shared<AudioSystem>());
    devices = SdlDevices::Install(*renderer, {});
    ASSERT_TRUE(devices);
    ASSERT_TRUE(devices->ui());
    canvas = world->CreateObject("Canvas")->AddComponent<Canvas>();
    canvas->m_ReferenceResolution = {1920, 1080};  // a third of it on this window
  }
  void TearDown() override {
    world.reset();  // shuts the systems down: the devices before the renderer closes the window
    devices.reset();
    renderer.reset();
    window.reset();
    Canvas::SetScreenSize({1920, 1080});
  }

  // An element placed in reference units from the canvas's lower-left corner.
  RectTransform* Place(const char* name, Component* parent, Vector2 pos, Vector2 size) {
    RectTransform* rt = RectTransform::Of(world->CreateObject(name, parent->transform()));
    rt->m_AnchorMin = rt->m_AnchorMax = rt->m_Pivot = {0, 0};
    rt->m_AnchoredPosition = pos;
    rt->m_SizeDelta = size;
    return rt;
  }
  Image* Panel(const char* name, Component* parent, Vector2 pos, Vector2 size, Color c) {
    auto* image = Place(name, parent, pos, size)->gameObject()->AddComponent<Image>();
    image->SetColor(c);
    return image;
  }
  Text* Label(Component* parent, const std::string& text, int size, bool bold = false,
              TextAnchor align = TextAnchor::MiddleCenter, Color c = Color::White()) {
    RectTransform* rt = RectTransform::Of(world->CreateObject("Label", parent->transform()));
    rt->m_AnchorMin = {0, 0};
    rt->m_AnchorMax = {1, 1};
    rt->m_SizeDelta = {0, 0};
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->m_FontSize = size;
    t->m_FontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t->SetAlignment(align);
    t->SetColor(c);
    t->SetRaycastTarget(false);
    return t;
  }
  Button* MakeButton(const char* name, Component* parent, Vector2 pos, Vector2 size, Color c, const char* text) {
    Image* image = Panel(name, parent, pos, size, c);
    auto* b = image->gameObject()->AddComponent<Button>();
    b->m_TargetGraphic = image;
    Label(image, text, 60, true);
    return b;
  }
  Picture Shoot(const std::string& name) {
    const char* dir = std::getenv("LIFT_UI_SCREENSHOTS");
    const std::string path = (dir ? std::string(dir) + "/" : ::testing::TempDir()) + name;
    std::filesystem::remove(path);
    world->Step(2);
    EXPECT_TRUE(Screenshot::Capture(path));
    world->Step(1);
    EXPECT_EQ(Screenshot::lastResult(), Screenshot::Result::Written);
    std::printf("[ screenshot ] %s\n", path.c_str());
    return ReadPng(path);
  }
  // Pushes a mouse event at a screen point (pixels from the bottom-left) into SDL's queue.
  void Mouse(Uint32 type, Vector2 at) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(at.x), y = static_cast<int>(window->height() - at.y);
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window->sdlWindow());
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(window->sdlWindow());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  void WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window->sdlWindow());
    e.window.event = event;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<EngineTestWorld> world;
  std::shared_ptr<Engine::Window> window;
  std::shared_ptr<ForwardRenderer> renderer;
  std::shared_ptr<SdlDevices> devices;
  Canvas* canvas = nullptr;
};

const Color kGreen{0.26f, 0.63f, 0.28f, 1};

TEST_F(UiWindowTest, AButtonAndItsTextAreDrawnWhereTheLayoutPutsThem) {
  // 600 x 240 reference units from (660, 420): pixels (220, 140) to (420, 220) on this window.
  MakeButton("Start", canvas, {660, 420}, {600, 240}, kGreen, "START");
  const Picture pic = Shoot("ui_button.png");
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 360);
  ExpectColour(pic.At({228, 146}), kGreen);       // inside the button, clear of its label
  ExpectColour(pic.At({412, 214}), kGreen);
  ExpectColour(pic.At({210, 180}), Color::Black());  // just outside it: the cleared screen
  ExpectColour(pic.At({430, 180}), Color::Black());
  ExpectColour(pic.At({320, 130}), Color::Black());
  // The label: white glyphs in the middle of the button, none at its ends.
  EXPECT_GT(pic.Bright({270, 165}, {100, 30}, 0.9f), 80);
  EXPECT_EQ(pic.Bright({222, 142}, {30, 76}, 0.9f), 0);
}

TEST_F(UiWindowTest, ClicksOnTheUiPressButtonsAndNotTheGame) {
  Button* start = MakeButton("Start", canvas, {660, 420}, {600, 240}, kGreen, "START");
  int clicks = 0;
  start->onClick.Add(Signal<>::Handler::Lambda(nullptr, [&] { ++clicks; }));
  world->Step(2);

  Mouse(SDL_MOUSEMOTION, {320, 180});
  Mouse(SDL_MOUSEBUTTONDOWN, {320, 180});
  world->Step();
  EXPECT_FALSE(Input::GetMouseButton(0));  // the UI's press
  Mouse(SDL_MOUSEBUTTONUP, {320, 180});
  world->Step();
  EXPECT_EQ(clicks, 1);

  // Off the UI the press is the game's.
  Mouse(SDL_MOUSEMOTION, {50, 50});
  Mouse(SDL_MOUSEBUTTONDOWN, {50, 50});
  world->Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Mouse(SDL_MOUSEBUTTONUP, {50, 50});
  world->Step();
  EXPECT_EQ(clicks, 1);
}

// A 2 x 2 picture (red, green over blue, white) shown the right way up, whole and filled half way.
TEST_F(UiWindowTest, ImagesShowTheirPictureTheRightWayUp) {
  const auto root = std::filesystem::temp_directory_path() / ("lift-ui-pictures-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "Resources/UI");
  const std::vector<uint8_t> bottomUp = {0, 0, 255, 255, 255, 255, 255, 255,   // bottom row: blue, white
                                         255, 0, 0, 255, 0, 255, 0, 255};      // top row: red, green
  ASSERT_TRUE(Screenshot::WritePng((root / "Resources/UI/Quads.png").string(), 2, 2, bottomUp));
  const std::filesystem::path assets = AssetIO::Root();
  AssetIO::SetRoot(root);
  RegisterRenderTypes();
  Image* whole = Panel("Whole", canvas, {660, 420}, {600, 240}, Color::White());  // pixels (220, 140) 200 x 80
  whole->SetSprite("UI/Quads");
  Image* half = Panel("Half", canvas, {660, 120}, {600, 240}, Color::White());  // pixels (220, 40) 200 x 80
  half->SetSprite("UI/Quads");
  half->SetType(Image::Type::Filled);
  half->SetFillMethod(Image::FillMethod::Horizontal);
  half->SetFillAmount(0.5f);
  const Picture pic = Shoot("ui_pictures.png");
  AssetIO::SetRoot(assets);
  std::filesystem::remove_all(root);

  // Texel centres sit a quarter in from each edge.
  ExpectColour(pic.At({270, 200}), Color(1, 0, 0, 1));
  ExpectColour(pic.At({370, 200}), Color(0, 1, 0, 1));
  ExpectColour(pic.At({270, 160}), Color(0, 0, 1, 1));
  ExpectColour(pic.At({370, 160}), Color(1, 1, 1, 1));
  ExpectColour(pic.At({270, 100}), Color(1, 0, 0, 1));  // the filled half keeps the picture's left half
  ExpectColour(pic.At({270, 60}), Color(0, 0, 1, 1));
  ExpectColour(pic.At({370, 100}), Color::Black());    // and shows nothing of the right
}

class QuitWatcher : public Component {
  ENGINE_TYPE(QuitWatcher)
 public:
  void OnApplicationQuit() override { ++*quits; }
  int* quits = nullptr;
};

// What another connection to the store file reads (only committed values).
int CommittedInt(const std::filesystem::path& file, const char* key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

TEST_F(UiWindowTest, FocusPausesTheAudioCommitsTheStoreAndClosingTheWindowQuits) {
  const auto dir = std::filesystem::temp_directory_path() / ("lift-ui-store-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(StoredSettings::Open(dir));
  world->Step();
  StoredSettings::SetInt("Coins", 7);  // no frame has ended: not committed yet
  EXPECT_NE(CommittedInt(StoredSettings::FilePath(), "Coins"), 7);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  world->Step();
  EXPECT_TRUE(Audio::paused());
  EXPECT_EQ(CommittedInt(StoredSettings::FilePath(), "Coins"), 7);
  StoredSettings::Close();
  std::filesystem::remove_all(dir);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  world->Step();
  EXPECT_FALSE(Audio::paused());

  int quits = 0;
  world->CreateObject("Watcher")->AddComponent<QuitWatcher>()->quits = &quits;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  world->Step();
  EXPECT_TRUE(Application::quitRequested());
  Application::Shutdown();
  EXPECT_EQ(quits, 1);
}

// A menu like the game's, for a person to look at (the PNG's path is printed), with a few checks.
TEST_F(UiWindowTest, TextInEveryScriptIsShapedAndDrawnWhereItWasMeasured) {
  Panel("Background", canvas, {0, 0}, {1920, 1080}, Color(0.09f, 0.11f, 0.16f, 1))->SetRaycastTarget(false);
  struct Row {
    const char* language;
    const char* text;
    TextAnchor align;
  };
  const Row rows[] = {
      {"Arabic", "مرحبا بك في اللعبة، هيا نلعب معا", TextAnchor::MiddleRight},
      {"Thai", "สวัสดีครับ เล่นด้วยกันไหม", TextAnchor::MiddleLeft},
      {"Japanese", "こんにちは、一緒に遊ぼう", TextAnchor::MiddleLeft},
      {"Korean", "안녕하세요 같이 놀아요", TextAnchor::MiddleLeft},
      {"Chinese", "你好，我们一起玩吧", TextAnchor::MiddleLeft},
      {"Russian", "Привет, как дела? Поехали!", TextAnchor::MiddleLeft},
  };
  const float rowHeight = 140, top = 1040, textLeft = 520, textWidth = 1340;
  std::vector<Text*> texts;
  for (size_t i = 0; i < std::size(rows); ++i) {
    const float y = top - rowHeight * static_cast<float>(i + 1);
    Label(Place("Language", canvas, {60, y}, {420, rowHeight}), rows[i].language, 54, true, TextAnchor::MiddleLeft,
          Color(1, 0.84f, 0.29f, 1));
    texts.push_back(Label(Place("Line", canvas, {textLeft, y}, {textWidth, rowHeight}), rows[i].text, 72, false, rows[i].align));
  }
  // A hostile name below them, cleaned and shown as plain text: its tags show, nothing turns red, and
  // the override it carried cannot turn the rest of the line around.
  Text* hostile = Label(Place("Hostile", canvas, {60, 40}, {1800, 120}),
                        OutsideText::Nickname("<color=#FF0000>Adm\u202Enib</color>"), 60, false, TextAnchor::MiddleLeft);
  hostile->m_RichText = false;

  const Picture pic = Shoot("ui_scripts.png");
  ASSERT_EQ(pic.width, 640);
  const float scale = 640.0f / 1920.0f;
  auto bright = [](Vector3 c) { return c.x > 0.6f && c.y > 0.6f && c.z > 0.6f; };
  for (size_t i = 0; i < std::size(rows); ++i) {
    // Ink columns of the line, in pixels.
    const float y0 = (top - rowHeight * static_cast<float>(i + 1)) * scale;
    int first = -1, last = -1;
    for (int x = static_cast<int>(textLeft * scale); x < static_cast<int>((textLeft + textWidth) * scale); ++x) {
      if (pic.Count({static_cast<float>(x), y0}, {1, rowHeight * scale}, bright) > 0) {
        if (first < 0) first = x;
        last = x;
      }
    }
    ASSERT_GE(first, 0) << rows[i].language << ": nothing drawn";
    // The ink spans what the layout measured (the measurer is the renderer's shaper), less the space
    // the first and last glyphs leave beside their ink (wide for CJK punctuation).
    const float measured = texts[i]->preferredWidth() * scale;
    const float ink = static_cast<float>(last - first + 1);
    EXPECT_LE(ink, measured + 2) << rows[i].language;
    EXPECT_GE(ink, measured * 0.95f - 2) << rows[i].language;
    if (rows[i].align == TextAnchor::MiddleRight)
      EXPECT_NEAR(static_cast<float>(last + 1), (textLeft + textWidth) * scale, 4.0f) << rows[i].language;
    else EXPECT_NEAR(static_cast<float>(first), textLeft * scale, 4.0f) << rows[i].language;
  }
  EXPECT_EQ(hostile->text(), "<color=#FF0000>Admnib</c");
  EXPECT_GT(pic.Count({20, 13}, {600, 40}, bright), 100);
  EXPECT_EQ(pic.Count({20, 13}, {600, 40}, [](Vector3 c) { return c.x > 0.5f && c.y < 0.3f && c.z < 0.3f; }), 0);
}

TEST_F(UiWindowTest, AMenuCanvas) {
  // Behind everything; it takes no hits, so touches on it reach the touch controls.
  Panel("Background", canvas, {0, 0}, {1920, 1080}, Color(0.09f, 0.11f, 0.16f, 1))->SetRaycastTarget(false);
  Label(Place("TitleBox", canvas, {560, 800}, {800, 220}), "LIFT", 170, true, TextAnchor::MiddleCenter,
                      Color(1, 0.84f, 0.29f, 1));
  Label(Place("Tagline", canvas, {360, 700}, {1200, 90}),
        "Repair <b>every machine</b>, then reach the <color=#FF7043>elevator</color>!", 48);

  Image* fieldBack = Panel("Nickname", canvas, {660, 540}, {600, 110}, Color(0.15f, 0.2f, 0.22f, 1));
  auto* field = fieldBack->gameObject()->AddComponent<InputField>();
  field->m_TargetGraphic = fieldBack;
  field->m_TextComponent = Label(fieldBack, "", 54);
  field->m_Placeholder = Label(fieldBack, "Enter your nickname", 54, false, TextAnchor::MiddleCenter, Color(1, 1, 1, 0.4f));
  field->SetText("Жора_77");

  MakeButton("Start", canvas, {710, 330}, {500, 160}, kGreen, "START");

  Image* coins = Panel("Coins", canvas, {1500, 940}, {380, 110}, Color(0.22f, 0.28f, 0.31f, 1));
  Panel("Icon", coins, {20, 15}, {80, 80}, Color(1, 0.76f, 0.03f, 1));
  Label(Place("Value", coins, {110, 0}, {250, 110}), "2500", 60, true);

  Image* loading = Panel("BarBack", canvas, {460, 120}, {1000, 40}, Color(1, 1, 1, 0.15f));
  Image* bar = Panel("Bar", loading, {0, 0}, {1000, 40}, Color(1, 0.84f, 0.29f, 1));
  bar->SetType(Image::Type::Filled);
  bar->SetFillMethod(Image::FillMethod::Horizontal);
  bar->SetFillAmount(0.6f);

  Image* timer = Panel("Timer", canvas, {100, 880}, {150, 150}, Color(0.4f, 0.8f, 1, 1));
  timer->SetType(Image::Type::Filled);
  timer->SetFillMethod(Image::FillMethod::Radial360);
  timer->m_FillOrigin = 2;  // from the top, clockwise
  timer->SetFillAmount(0.7f);

  Image* box = Panel("SoundBox", canvas, {100, 330}, {90, 90}, Color(0.2f, 0.25f, 0.3f, 1));
  auto* sound = box->gameObject()->AddComponent<Toggle>();
  sound->m_TargetGraphic = box;
  sound->m_Graphic = Panel("Tick", box, {20, 20}, {50, 50}, Color(0.4f, 0.9f, 0.4f, 1));
  Label(Place("SoundLabel", canvas, {200, 330}, {250, 90}), "Sound", 48, false, TextAnchor::MiddleLeft);

  // A gift list: a clipped scroll view over five items.
  Image* list = Panel("Gifts", canvas, {1480, 200}, {380, 600}, Color(0.1f, 0.1f, 0.15f, 0.95f));
  auto* scroll = list->gameObject()->AddComponent<ScrollRect>();
  RectTransform* content = RectTransform::Of(world->CreateObject("Content", list->transform()));
  content->m_AnchorMin = {0, 1};
  content->m_AnchorMax = {1, 1};
  content->m_Pivot = {0.5f, 1};
  content->m_SizeDelta = {0, 900};
  scroll->m_Content = content;
  for (int i = 0; i < 5; ++i) {
    Image* item = Panel("Gift", content, {20, 900 - 180.0f * (i + 1)}, {340, 160},
                        i % 2 ? Color(0.56f, 0.14f, 0.67f, 1) : Color(0.35f, 0.2f, 0.6f, 1));
    Label(item, "Gift " + std::to_string(i + 1) + "  <b>+" + std::to_string(50 * (i + 1)) + "</b>", 44);
  }

  const Picture pic = Shoot("ui_menu.png");
  ASSERT_EQ(pic.width, 640);
  // The title's gold glyphs are in its box, and the button's green where it was put.
  EXPECT_GT(pic.Count({187, 267}, {266, 73}, [](Vector3 c) { return c.x > 0.8f && c.y > 0.6f && c.z < 0.45f; }), 300);
  ExpectColour(pic.At({240, 112}), kGreen);
  // The bar is filled to 60 %: gold at 50 %, the dim back at 80 %.
  EXPECT_GT(pic.At({153 + 0.5f * 333, 46}).x, 0.8f);
  EXPECT_LT(pic.At({153 + 0.8f * 333, 46}).x, 0.5f);
  // The fifth gift is scrolled out of the view and clipped: below the list there is only background.
  ExpectColour(pic.At({560, 10}), Color(0.09f, 0.11f, 0.16f, 1));

  // The same screen while playing with touch: the stick and the ability buttons show.
  Input::SetCursorLocked(true);
  devices->touch().FingerDown(7, {100, 100});
  devices->touch().FingerMove(7, {120, 115});
  const Picture touch = Shoot("ui_touch.png");
  const TouchControls& tc = devices->touch();
  const Vector2 jump = tc.ButtonCenter(tc.layout().buttons[0]);
  EXPECT_GT(touch.At(jump).x, pic.At(jump).x + 0.1f);  // a lighter disc over the menu
  devices->touch().FingerUp(7);
  Input::SetCursorLocked(false);
}

}  // namespace
}  // namespace Engine::Testing
