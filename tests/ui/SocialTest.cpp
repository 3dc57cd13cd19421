// The social layer on screen in the real start scene and floor: the names over the bots' heads, the
// speech bubbles, the chat window with its lines, block and report (from a line and from the players
// window), the sticker picker, and a block that outlives a restart of the game.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "character/BaseCharacter.h"
#include "character/FrameworkCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldCanvas.h"
#include "engine/ui/imgui/UiGeometry.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "social/Chat.h"
#include "social/ChatStickerSet.h"
#include "social/FakeChat.h"
#include "social/NicknameDatabase.h"
#include "tests/ui/UiTestWorld.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"
#include "ui/ChatBubble.h"
#include "ui/NpcNickname.h"
#include "ui/UIChat.h"
#include "ui/UIChatMessage.h"
#include "ui/UIChatStickerPanel.h"
#include "ui/UIManager.h"
#include "ui/UIReportUserWindow.h"

namespace UiTest {
namespace {

using Framework::Character::ChatBubble;
using Framework::Character::FrameworkCharacter;
using Framework::Character::NpcNickname;
using Framework::Chatting::ChatMessage;
using Framework::Chatting::ChatMessagePtr;
using Framework::UI::Chatting::UIChat;
using Framework::UI::Chatting::UIChatMessage;
using Framework::UI::Chatting::UIChatStickerPanel;
using Framework::UI::Chatting::UIReportUserWindow;

constexpr const char* kChat = "UI/GameUI/Chat";
constexpr const char* kChatButton = "UI/GameUI/ChatButton";
constexpr const char* kStickers = "UI/GameUI/StickerPanel";
constexpr const char* kReportWindow = "UI/GameUI/ReportWindow";
constexpr const char* kPlayersButton = "UI/GameUI/PlayersButton";

std::vector<std::string> g_Blocked;
void CountBlocked(std::string nickname) { g_Blocked.push_back(std::move(nickname)); }

ChatMessagePtr Message(const std::string& sender, const std::string& text) {
  return std::make_shared<const ChatMessage>(sender, text);
}

class SocialTest : public UiFixture {
 protected:
  void StartFloor() {
    ASSERT_NE(LoadGame(), nullptr);
    Step();
    // Every run of the game draws the same nicknames from here on.
    Engine::Random::InitState(1234);
    ASSERT_TRUE(StartFloorFromMenu());
    Step(2);
  }
  static UIChat* Chat() { return FindComponent<UIChat>(kChat); }
  static Framework::Chatting::Chat* Channel() { return Chat() ? Chat()->m_Chat.Get() : nullptr; }
  static std::vector<FrameworkCharacter*> Bots() {
    std::vector<FrameworkCharacter*> bots;
    for (const auto& ref : Driver()->CurrentMatch()->Characters())
      if (auto* c = ref.Get(); c && !dynamic_cast<Controller::Character::PlayerCharacter*>(c))
        if (auto* f = c->GetComponent<FrameworkCharacter>()) bots.push_back(f);
    return bots;
  }
  static std::string NameOf(const FrameworkCharacter* c) { return c->FakeNickname().Nickname(); }
  static Engine::Text* LabelOf(const FrameworkCharacter* bot) {
    auto* label = bot->gameObject()->GetComponentInChildren<NpcNickname>(true);
    return label ? label->m_Text.Get() : nullptr;
  }
  static ChatBubble* BubbleOf(const Engine::Component* character) {
    return character->gameObject()->GetComponentInChildren<ChatBubble>(true);
  }
  static std::vector<std::string> LineSenders() {
    std::vector<std::string> senders;
    for (UIChatMessage* line : Chat()->Lines()) senders.push_back(line->Message()->Sender());
    return senders;
  }
  static bool Shown(const Engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
};

TEST(ChatBubbleWrapTest, TextWrapsAtEighteenCharactersBetweenWords) {
  struct Case {
    const char* what;
    std::string text;
    std::string wrapped;
  };
  const Case cases[] = {
      // 5 + 1 + 5 + 1 + 2 = 14; adding the 4-letter word would need 14 + 4 + 1 = 19 > 18.
      {"five words", "apple grape go kiwi banana", "apple grape go\nkiwi banana"},
      {"one word", "hey", "hey"},
      {"a word longer than a line stands alone, uncut", "ok supercalifragilistic yes", "ok\nsupercalifragilistic\nyes"},
      {"double spaces keep their empty piece", "a  b", "a  b"},
      {"characters, not bytes (Cyrillic is two bytes each)", "Привет как дела у тебя", "Привет как дела у\nтебя"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ChatBubble::WrapText(c.text, 18), c.wrapped) << c.what;
}

TEST_F(SocialTest, EveryBotCarriesItsNameAndTheLabelsStandOverTheirHeadsOnScreen) {
  StartFloor();
  const auto bots = Bots();
  ASSERT_FALSE(bots.empty());
  Engine::Camera* camera = Engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  int placed = 0;
  for (const FrameworkCharacter* bot : bots) {
    Engine::Text* label = LabelOf(bot);
    ASSERT_NE(label, nullptr) << NameOf(bot);
    EXPECT_EQ(label->text(), NameOf(bot));
    EXPECT_FALSE(label->m_RichText) << "a name is shown as typed";
    const Engine::Canvas* canvas = label->rectTransform()->canvas()->rootCanvas();
    ASSERT_EQ(canvas->m_RenderMode, Engine::Canvas::RenderMode::WorldSpace);
    // Above the head, and where the camera sees it the label lands above the bot's feet on screen.
    EXPECT_GT(canvas->transform()->position().y, bot->transform()->position().y + 1.8f);
    const auto p = Engine::PlaceWorldCanvas(*canvas, Engine::UiGeometry::ViewOf(*camera));
    if (!p.drawn()) continue;
    ++placed;
    EXPECT_GT(p.pivot.y, camera->WorldToScreenPoint(bot->transform()->position()).y);
  }
  // The player's own character has a bubble but no name label.
  auto* player = Driver()->CurrentMatch()->GetLocalPlayer();
  EXPECT_EQ(player->gameObject()->GetComponentInChildren<NpcNickname>(true), nullptr);
  EXPECT_NE(BubbleOf(player), nullptr);
  EXPECT_GT(placed, 0) << "some bot is in view at the start";
}

TEST_F(SocialTest, ALabelHidesWhileItsBotIsDeadAndReadsBlockedOnlyForItsExactName) {
  StartFloor();
  FrameworkCharacter* bot = Bots().front();
  Engine::Text* label = LabelOf(bot);
  ASSERT_TRUE(Shown(label));
  Toolkit::EventHandler::Execute<Engine::Vector3, Engine::Vector3, Engine::SceneObject*>(
      bot->gameObject(), Toolkit::CharacterEvents::OnCharacterDeath, Engine::Vector3(0), Engine::Vector3(0), nullptr);
  EXPECT_FALSE(Shown(label));
  Toolkit::EventHandler::Execute(bot->gameObject(), Toolkit::CharacterEvents::OnCharacterRevive);
  EXPECT_TRUE(Shown(label));

  // The same name in other letters is blocked in the list, but the label waits for the next start.
  std::string shouted = NameOf(bot);
  std::transform(shouted.begin(), shouted.end(), shouted.begin(), [](unsigned char c) { return std::toupper(c); });
  ASSERT_NE(shouted, NameOf(bot)) << "a name with lower-case letters";
  Framework::NicknameDatabase::Ban(shouted);
  EXPECT_EQ(label->text(), NameOf(bot));
  Framework::NicknameDatabase::Ban(NameOf(bot));  // already blocked (ignoring case): nothing happens
  EXPECT_EQ(label->text(), NameOf(bot));
}

TEST_F(SocialTest, ABubbleShowsTheLatestMessageForTwoAndAHalfSeconds) {
  StartFloor();
  FrameworkCharacter* bot = Bots().front();
  ChatBubble* bubble = BubbleOf(bot);
  ASSERT_NE(bubble, nullptr);
  EXPECT_FALSE(Shown(bubble)) << "hidden until a message comes";

  Toolkit::EventHandler::Execute(bot->gameObject(), Toolkit::Events::OnFakeChatMessage, Message(NameOf(bot), "hi"));
  ASSERT_TRUE(Shown(bubble));
  EXPECT_TRUE(Shown(bubble->m_Text.Get()));
  EXPECT_FALSE(bubble->m_StickerSprite->enabled());
  // A short line still gets a bubble at least 1 wide and 1 high: one line is 1 + 0.1 high.
  EXPECT_NEAR(bubble->BubbleSize().x, 1.0f, 1e-5f);
  EXPECT_NEAR(bubble->BubbleSize().y, 1.1f, 1e-5f);

  // A longer line two seconds later replaces it and starts the time again.
  StepSeconds(2.0f);
  const std::string line = "where are you from my friend";
  Toolkit::EventHandler::Execute(bot->gameObject(), Toolkit::Events::OnFakeChatMessage, Message(NameOf(bot), line));
  EXPECT_EQ(bubble->m_Text->text(), ChatBubble::WrapText(line, 18));
  EXPECT_NEAR(bubble->BubbleSize().y, 0.4f + 1.1f, 1e-4f) << "two lines";
  EXPECT_GE(bubble->BubbleSize().x, 1.0f);
  EXPECT_NEAR(bubble->BubbleSize().x, std::max(1.0f, bubble->GetWidth(bubble->m_Text->text()) + 0.3f), 1e-4f);
  StepSeconds(2.0f);
  EXPECT_TRUE(Shown(bubble)) << "4 s after the first message, 2 s after the second";
  StepSeconds(0.75f);
  EXPECT_FALSE(Shown(bubble));

  // A sticker: its picture on a bubble 0.3 wider and 0.1 taller than the picture.
  const auto& stickers = Framework::Chatting::ChatStickerSet::Default().Stickers();
  ASSERT_FALSE(stickers.empty());
  Toolkit::EventHandler::Execute(bot->gameObject(), Toolkit::Events::OnFakeChatMessage,
                                 ChatMessagePtr(std::make_shared<const ChatMessage>(NameOf(bot), stickers.front())));
  ASSERT_TRUE(Shown(bubble));
  EXPECT_TRUE(bubble->m_StickerSprite->enabled());
  EXPECT_FALSE(Shown(bubble->m_Text.Get()));
  EXPECT_NEAR(bubble->BubbleSize().x, 128 / 100.0f + 0.3f, 1e-4f);
  EXPECT_NEAR(bubble->BubbleSize().y, 128 / 100.0f + 0.1f, 1e-4f);
}

TEST_F(SocialTest, TheChatListsMessagesLightsTheIconWhileClosedAndSendsThePlayersLine) {
  StartFloor();
  UIChat* chat = Chat();
  ASSERT_NE(chat, nullptr);
  ASSERT_FALSE(chat->IsShowed());
  Engine::SceneObject* icon = chat->m_NewMessageIcon.Get();
  EXPECT_FALSE(icon->activeSelf());
  Channel()->Send(Message("Hikari", "こんにちは"));
  EXPECT_TRUE(icon->activeSelf()) << "a message while the chat is closed";
  ASSERT_TRUE(Press(kChatButton));
  EXPECT_TRUE(chat->IsShowed());
  EXPECT_FALSE(icon->activeSelf()) << "opening the chat clears it";

  // The player's line: sent on the channel as "You", the field cleared, the player's bubble shows it.
  ASSERT_TRUE(chat->m_InputField->Submit("  hello <b>all</b>  "));
  ASSERT_EQ(LineSenders(), (std::vector<std::string>{"Hikari", "You"}));
  UIChatMessage* mine = chat->Lines().back();
  EXPECT_EQ(mine->Message()->Text(), "  hello <b>all</b>  ") << "sent as typed";
  EXPECT_EQ(chat->m_InputField->text(), "");
  EXPECT_FALSE(Shown(mine->m_BlockButton.Get())) << "nothing to block on the player's own line";
  EXPECT_FALSE(Shown(mine->m_ReportButton.Get()));
  EXPECT_TRUE(Shown(chat->Lines().front()->m_BlockButton.Get()));
  // Neither the name nor the line is read as markup: tags typed by the player show as typed.
  EXPECT_EQ(mine->m_SenderText->text(), "You: ");
  EXPECT_FALSE(mine->m_SenderText->m_RichText);
  EXPECT_EQ(mine->m_MessageText->text(), "  hello <b>all</b>  ");
  EXPECT_FALSE(mine->m_MessageText->m_RichText);
  ChatBubble* bubble = BubbleOf(Driver()->CurrentMatch()->GetLocalPlayer());
  ASSERT_TRUE(Shown(bubble));
  EXPECT_EQ(bubble->m_Text->text(), ChatBubble::WrapText("  hello <b>all</b>  ", 18));

  // Blank lines are not sent, nor lines of nothing but characters the cleaning removes (a direction
  // override, a zero-width space).
  for (const char* blank : {"", "   ", "\t", "\u3000", "\u202E", "\u200B "}) chat->Send(blank);
  EXPECT_EQ(chat->Lines().size(), 2u);
}

TEST_F(SocialTest, BlockingFromALineRemovesThatSendersLinesAndLabelsItBlocked) {
  StartFloor();
  const auto bots = Bots();
  ASSERT_GE(bots.size(), 2u);
  const std::string a = NameOf(bots[0]), b = NameOf(bots[1]);
  for (const std::string& who : {a, b, a}) Channel()->Send(Message(who, "hey"));
  ASSERT_EQ(Chat()->Lines().size(), 3u);
  ASSERT_TRUE(Press(kChatButton));

  Chat()->Lines().front()->m_ReportButton->Click();  // reporting blocks too
  Step();
  EXPECT_EQ(LineSenders(), std::vector<std::string>{b});
  EXPECT_TRUE(Framework::NicknameDatabase::IsNicknameBanned(a));
  EXPECT_EQ(LabelOf(bots[0])->text(), NpcNickname::kBlockedText);
  EXPECT_EQ(LabelOf(bots[1])->text(), b);
}

TEST_F(SocialTest, ThePlayersWindowListsTheBotsAndBlocksFromARow) {
  StartFloor();
  auto* window = FindComponent<UIReportUserWindow>(kReportWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(Shown(window));
  ASSERT_TRUE(Press(kPlayersButton));
  ASSERT_TRUE(Shown(window));
  const auto bots = Bots();
  const auto rows = window->Rows();
  ASSERT_EQ(rows.size(), bots.size()) << "every character but the player";
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->m_NickNameText->text(), NameOf(bots[i]));
    EXPECT_TRUE(rows[i]->m_BlockButton->IsInteractable());
  }

  const std::string name = NameOf(bots[2]);
  Channel()->Send(Message(name, "first"));
  g_Blocked.clear();
  const Engine::Delegate<void(std::string)> counter(&CountBlocked);
  Toolkit::EventHandler::Subscribe(Toolkit::Events::OnChatUserBlocked, counter);
  rows[2]->m_BlockButton->Click();
  Step();
  EXPECT_EQ(rows[2]->m_NickNameText->text(), NpcNickname::kBlockedText);
  EXPECT_FALSE(rows[2]->m_BlockButton->IsInteractable());
  EXPECT_TRUE(rows[2]->m_ReportButton->IsInteractable()) << "the other button keeps its state";
  EXPECT_EQ(LabelOf(bots[2])->text(), NpcNickname::kBlockedText) << "the label over that bot at once";
  EXPECT_TRUE(Chat()->Lines().empty());
  EXPECT_EQ(Framework::NicknameDatabase::BannedNicknames(), std::vector<std::string>{name});

  // Again with the other button: nothing more is stored, but its lines go again.
  Channel()->Send(Message(name, "second"));
  rows[2]->m_ReportButton->Click();
  Step();
  EXPECT_TRUE(Chat()->Lines().empty());
  EXPECT_EQ(Framework::NicknameDatabase::BannedNicknames(), std::vector<std::string>{name});
  EXPECT_EQ(g_Blocked, std::vector<std::string>{name}) << "published once, for the first block only";
  Toolkit::EventHandler::Unsubscribe(Toolkit::Events::OnChatUserBlocked, counter);
}

TEST_F(SocialTest, TheStickerPickerPostsStickersAndTakesTurnsWithTheChat) {
  StartFloor();
  auto* panel = FindComponent<UIChatStickerPanel>(kStickers);
  ASSERT_NE(panel, nullptr);
  const auto items = panel->Items();
  ASSERT_EQ(items.size(), Framework::Chatting::ChatStickerSet::Default().Stickers().size());
  ASSERT_TRUE(Press(kChatButton));
  ASSERT_TRUE(Chat()->IsShowed());
  panel->m_OpenCloseButton->Click();
  EXPECT_TRUE(panel->m_Window->activeSelf());
  EXPECT_FALSE(Chat()->IsShowed()) << "opening the picker closes the chat";

  items[1]->m_Button->Click();
  Step();
  ASSERT_EQ(Chat()->Lines().size(), 1u);
  UIChatMessage* line = Chat()->Lines().front();
  EXPECT_EQ(line->Message()->Text(), ":" + items[1]->Sticker().Name + ":");
  EXPECT_TRUE(line->m_MessageImage->gameObject()->activeSelf());
  EXPECT_EQ(line->m_MessageImage->sprite(), items[1]->Sticker().PicturePath());
  EXPECT_TRUE(panel->m_Window->activeSelf()) << "the picker stays open";

  Chat()->ShowOrHide(true);
  EXPECT_FALSE(panel->m_Window->activeSelf()) << "opening the chat closes the picker";
}

TEST_F(SocialTest, ABlockedNameStaysBlockedAfterARestartAndItsMessagesNeverReachTheChat) {
  StartFloor();
  const std::string name = NameOf(Bots()[1]);
  ASSERT_TRUE(Press(kPlayersButton));
  FindComponent<UIReportUserWindow>(kReportWindow)->Rows()[1]->m_BlockButton->Click();
  ASSERT_TRUE(Framework::NicknameDatabase::IsNicknameBanned(name));

  RestartEngine(/*keepStore=*/true);
  StartFloor();
  EXPECT_TRUE(Framework::NicknameDatabase::IsNicknameBanned(name)) << "the stored list survived";
  // The same seed draws the same nicknames: the blocked bot is back, and blocked everywhere.
  const auto bots = Bots();
  const auto it = std::find_if(bots.begin(), bots.end(), [&](auto* b) { return NameOf(b) == name; });
  ASSERT_NE(it, bots.end()) << name;
  const size_t i = static_cast<size_t>(it - bots.begin());
  EXPECT_EQ(LabelOf(*it)->text(), NpcNickname::kBlockedText);
  auto* row = FindComponent<UIReportUserWindow>(kReportWindow)->Rows()[i];
  EXPECT_EQ(row->m_NickNameText->text(), NpcNickname::kBlockedText);
  EXPECT_FALSE(row->m_BlockButton->IsInteractable());
  EXPECT_FALSE(row->m_ReportButton->IsInteractable());

  // Its made-up messages, stickers and phrases alike, never reach the chat; another bot's do.
  Framework::Chatting::FakeChat* fake = Framework::UI::UIManager::Instance()->FakeChat();
  ASSERT_NE(fake, nullptr);
  for (int n = 0; n < 20; ++n) fake->SendMessageFrom(*it);
  EXPECT_TRUE(Chat()->Lines().empty());
  FrameworkCharacter* other = bots[(i + 1) % bots.size()];
  fake->SendMessageFrom(other);
  EXPECT_EQ(LineSenders(), std::vector<std::string>{NameOf(other)});
}

}  // namespace
}  // namespace UiTest
