// The social layer at the window, scripted through SDL's own event queue on a real floor (a virtual
// display in CI), with a picture at each step for a person to look at ($LIFT_SOCIAL_SHOTS):
//
//   01-labels-bubble   three bots in front of the camera, each with its name over its head, one
//                      speaking in a bubble
//   02-chat            T opened the chat: lines in Arabic, Thai, Japanese and Russian from the game's
//                      own phrase tables, and the player typing (held keys do not walk)
//   03-stickers        the sticker picker, after a sticker was posted
//   04-blocked         the players window after one bot was blocked: its row and its label read
//                      "BLOCKED"
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <stb_image.h>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "character/FrameworkCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "social/Chat.h"
#include "social/NicknameDatabase.h"
#include "tests/support/GameTestSupport.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"
#include "ui/ChatBubble.h"
#include "ui/GameSettings.h"
#include "ui/NpcNickname.h"
#include "ui/UIChat.h"
#include "ui/UIChatMessage.h"
#include "ui/UIChatStickerPanel.h"
#include "ui/UIReportUserWindow.h"

namespace {
namespace fs = std::filesystem;
using Framework::Chatting::ChatMessage;

constexpr float kFrame = 1.0f / 30.0f;

class SocialWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs this under xvfb-run)";
    Lift::Testing::ResetGameStatics(Lift::Testing::StoredSettingsReset::Delete);
    const char* shots = std::getenv("LIFT_SOCIAL_SHOTS");
    shotDir = shots ? fs::path(shots) : fs::temp_directory_path() / ("lift-social-" + std::to_string(getpid()));
    const fs::path data = shotDir / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    options.dataDir = data.string();
    options.seed = 5;
    options.adFailureRate = 1;  // no house ad over the floor
    Engine::AssetIO::SetRoot(Lift::Testing::GameAssetsRoot());
    game = std::make_unique<Lift::Game>(options);
    ASSERT_TRUE(game->Boot());
    if (!Engine::Window::current()) GTEST_SKIP() << "no window could be opened";
    Framework::UI::GameSettings::Set(Framework::UI::GameSettings::Option::FrameCap,
                                     Framework::UI::GameSettings::kFrameCapOff);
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
    for (int i = 0; i < maxFrames && !done(); ++i) Frames();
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
  template <typename T> static T* FindComponent(const std::string& path) {
    Engine::SceneObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  /// A left click at the centre of a UI element, as the window reports one.
  void Click(const Engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    Engine::Vector3 c[4];
    Engine::RectTransform::Find(widget->gameObject())->GetWorldCorners(c);
    const int h = Engine::Window::current()->height();
    const int x = static_cast<int>((c[0].x + c[2].x) / 2), y = h - static_cast<int>((c[0].y + c[2].y) / 2);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
    Frames();
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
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
  /// Typed text as the window reports it: a key press with its text.
  void Type(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text.c_str(), sizeof(e.text.text));
    Push(e);
    Frames();
  }
  void Shot(const std::string& name) {
    const fs::path png = shotDir / (name + ".png");
    Engine::Screenshot::Capture(png.string());
    Frames();
    EXPECT_EQ(Engine::Screenshot::lastResult(), Engine::Screenshot::Result::Written) << png;
  }
  static Framework::GameMatch* Match() {
    auto* driver = Framework::FrameworkManager::Instance();
    return driver ? driver->CurrentMatch() : nullptr;
  }
  static std::vector<Framework::Character::FrameworkCharacter*> Bots() {
    std::vector<Framework::Character::FrameworkCharacter*> bots;
    for (const auto& ref : Match()->Characters())
      if (auto* c = ref.Get(); c && !dynamic_cast<Controller::Character::PlayerCharacter*>(c))
        if (auto* f = c->GetComponent<Framework::Character::FrameworkCharacter>()) bots.push_back(f);
    return bots;
  }
  /// The first phrase of a language's table, as a bot of that language would post it.
  static std::string PhraseIn(Engine::SystemLanguage language) {
    const auto& table = Framework::NicknameDatabase::Phrases();
    const auto it = table.find(language);
    return it != table.end() && it->second && !it->second->empty() ? it->second->front() : std::string();
  }
  static Engine::Text* LabelOf(const Framework::Character::FrameworkCharacter* bot) {
    auto* label = bot->gameObject()->GetComponentInChildren<Framework::Character::NpcNickname>(true);
    return label ? label->m_Text.Get() : nullptr;
  }

  Lift::CommandLine options;
  std::unique_ptr<Lift::Game> game;
  fs::path shotDir;
};

TEST_F(SocialWindow, NamesBubblesTheChatStickersAndABlockOnScreen) {
  Frames(10);
  Click(FindComponent<Engine::Component>("UI/MenuUI/MenuWindow/StartButton"));
  ASSERT_TRUE(FramesUntil([] { return Match() && Match()->IsActive(); }, 600)) << "START did not start a floor";
  Frames(10);
  auto* player = Match()->GetLocalPlayer();
  ASSERT_NE(player, nullptr);

  // Three bots stood in a row in front of the camera (the outer two clear of the players window), the
  // world held still for the pictures.
  Engine::Camera* camera = Engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const auto bots = Bots();
  ASSERT_GE(bots.size(), 3u);
  Engine::Vector3 ahead = camera->transform()->forward();
  ahead.y = 0;
  ahead = glm::normalize(ahead);
  const Engine::Vector3 side = glm::normalize(glm::cross(ahead, Engine::Vector3(0, 1, 0)));
  const Engine::Vector3 base = player->transform()->position() + ahead * 4.5f;
  auto standBots = [&] {
    for (int i = 0; i < 3; ++i) bots[i]->transform()->SetPosition(base + side * (4.6f * (i - 1)) + ahead * (0.8f * i));
  };
  standBots();
  Frames(2);
  Engine::Time::SetTimeScale(0);
  Frames(2);
  for (int i = 0; i < 3; ++i) {
    Engine::Text* label = LabelOf(bots[i]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), bots[i]->FakeNickname().Nickname());
    EXPECT_LT(camera->WorldToScreenPoint(bots[i]->transform()->position()).z, 12.0f);
  }
  const std::string russian = PhraseIn(Engine::SystemLanguage::Russian);
  Toolkit::EventHandler::Execute(bots[1]->gameObject(), Toolkit::Events::OnFakeChatMessage,
                                 Framework::Chatting::ChatMessagePtr(std::make_shared<const ChatMessage>(
                                     bots[1]->FakeNickname().Nickname(), russian + " :) how are you all doing")));
  Frames(3);
  Shot("01-labels-bubble");

  // Lines in four scripts from the phrase tables, then T opens the chat with the keyboard in its field.
  auto* chat = FindComponent<Framework::UI::Chatting::UIChat>("UI/GameUI/Chat");
  ASSERT_NE(chat, nullptr);
  const Engine::SystemLanguage languages[] = {Engine::SystemLanguage::Arabic, Engine::SystemLanguage::Thai,
                                              Engine::SystemLanguage::Japanese, Engine::SystemLanguage::Russian};
  for (size_t i = 0; i < 4; ++i) {
    const std::string phrase = PhraseIn(languages[i]);
    ASSERT_FALSE(phrase.empty()) << Engine::SystemLanguageName(languages[i]);
    chat->m_Chat->Send(std::make_shared<const ChatMessage>(bots[i % bots.size()]->FakeNickname().Nickname(), phrase));
  }
  Tap(SDL_SCANCODE_T);
  Frames(5);
  ASSERT_TRUE(chat->IsShowed()) << "T did not open the chat";
  EXPECT_FALSE(Engine::Input::cursorLocked()) << "the open chat frees the cursor";
  EXPECT_TRUE(chat->m_InputField->isFocused()) << "the keyboard is in the chat's field";
  // Typing a line with the movement keys held walks nobody.
  Engine::Time::SetTimeScale(1);
  const Engine::Vector3 before = player->transform()->position();
  Key(SDL_SCANCODE_W, true);
  Type("w");
  Frames(15);
  Key(SDL_SCANCODE_W, false);
  Type("ell played, everyone");
  Frames(3);
  EXPECT_LT(glm::length(player->transform()->position() - before), 0.05f) << "typing moved the character";
  EXPECT_EQ(chat->m_InputField->text(), "well played, everyone");
  Engine::Time::SetTimeScale(0);
  Shot("02-chat");
  Tap(SDL_SCANCODE_RETURN);
  Frames(3);
  ASSERT_FALSE(chat->Lines().empty());
  EXPECT_EQ(chat->Lines().back()->Message()->Text(), "well played, everyone");
  EXPECT_TRUE(chat->IsShowed()) << "Enter sends and keeps the chat open";
  Tap(SDL_SCANCODE_ESCAPE);
  Frames(3);
  EXPECT_FALSE(chat->IsShowed()) << "Escape did not close the chat";
  EXPECT_FALSE(FindComponent<Engine::Component>("UI/GameUI/PauseWindow")->gameObject()->activeInHierarchy())
      << "the Escape that closes the chat does not pause";

  // The HUD's buttons are clicked with the cursor held free (Alt), as a player does.
  Key(SDL_SCANCODE_LALT, true);
  Frames();
  // The sticker picker; a pick posts the sticker.
  auto* stickers = FindComponent<Framework::UI::Chatting::UIChatStickerPanel>("UI/GameUI/StickerPanel");
  ASSERT_NE(stickers, nullptr);
  Click(stickers->m_OpenCloseButton.Get());
  ASSERT_TRUE(stickers->m_Window->activeSelf()) << "STICKERS did not open the picker";
  const size_t lines = chat->Lines().size();
  Frames(2);  // the picker lays out its items as it first draws
  Click(stickers->Items().at(1));
  EXPECT_EQ(chat->Lines().size(), lines + 1) << "the picked sticker was not posted";
  Frames(3);
  Shot("03-stickers");
  Click(stickers->m_OpenCloseButton.Get());

  // The players window: block the first bot; its row and its label read "BLOCKED".
  auto* report = FindComponent<Framework::UI::Chatting::UIReportUserWindow>("UI/GameUI/ReportWindow");
  ASSERT_NE(report, nullptr);
  Click(FindComponent<Engine::Component>("UI/GameUI/PlayersButton"));
  ASSERT_TRUE(report->gameObject()->activeInHierarchy()) << "PLAYERS did not open the window";
  // Back in view after the walk of the typing step (the motors take the places in a running frame).
  Engine::Time::SetTimeScale(1);
  standBots();
  Frames(2);
  Engine::Time::SetTimeScale(0);
  Click(report->Rows().at(0)->m_BlockButton.Get());
  EXPECT_EQ(report->Rows().at(0)->m_NickNameText->text(), "BLOCKED");
  EXPECT_EQ(LabelOf(bots[0])->text(), "BLOCKED");
  EXPECT_TRUE(Framework::NicknameDatabase::IsNicknameBanned(bots[0]->FakeNickname().Nickname()));
  Frames(3);
  Shot("04-blocked");
  Key(SDL_SCANCODE_LALT, false);
}

}  // namespace
