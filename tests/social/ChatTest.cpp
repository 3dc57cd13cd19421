// The chat model: messages and stickers, the channel, the stored switches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/settings/StoredSettings.h"
#include "framework/StoredKeys.h"
#include "social/Chat.h"
#include "social/ChatMessage.h"
#include "social/ChatStickerSet.h"
#include "tests/social/SocialTestWorld.h"

namespace SocialTest {
namespace {

using Framework::Chatting::Chat;
using Framework::Chatting::ChatMessage;
using Framework::Chatting::ChatMessagePtr;
using Framework::Chatting::ChatSticker;
using Framework::Chatting::ChatStickerSet;

class ChatTest : public SocialFixture {};

TEST_F(ChatTest, AStickerMessageNamesAListedSticker) {
  ASSERT_NE(ChatStickerSet::Default().Find("Laugh"), nullptr) << "the game's set lists the sticker the cases use";
  const ChatMessage sent("Flaming_Penguin", ChatSticker{"Laugh"});
  EXPECT_EQ(sent.Text(), ":Laugh:");
  EXPECT_EQ(sent.Sender(), "Flaming_Penguin");
  EXPECT_EQ(sent.Sticker()->PicturePath(), "ChatStickers/Laugh");

  struct Case {
    const char* text;
    const char* sticker;  // null: plain text
  };
  for (const Case& c : std::vector<Case>{{":Laugh:", "Laugh"},
                                         {":ThumbsUp:", "ThumbsUp"},
                                         {":", nullptr},
                                         {"::", nullptr},
                                         {":::", nullptr},
                                         {":laugh:", nullptr},
                                         {": Laugh:", nullptr},
                                         {":Laugh", nullptr},
                                         {"Laugh", nullptr},
                                         {":NoSuchSticker:", nullptr},
                                         {":../Laugh:", nullptr},
                                         {"hi :Laugh: hi", nullptr}}) {
    ChatSticker sticker{"unchanged"};
    const bool found = ChatMessage(ChatMessage::kPlayerSender, c.text).TryGetSticker(sticker);
    EXPECT_EQ(found, c.sticker != nullptr) << c.text;
    EXPECT_EQ(sticker.Name, c.sticker ? c.sticker : "unchanged") << c.text;
  }
}

TEST_F(ChatTest, TheStickerSetKeepsPlainUniqueNames) {
  Engine::LogCapture log;
  ChatStickerSet set;
  set.SetResourcePath("ChatStickerSet");
  set.m_Stickers = {"Wave", "Wave", "", "../Secret", "a:b", "Smile_2", "Ünïcode"};
  set.OnLoaded();
  ASSERT_EQ(set.Stickers().size(), 2u);
  EXPECT_EQ(set.Stickers()[0].Name, "Wave");
  EXPECT_EQ(set.Stickers()[1].Name, "Smile_2");
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "ChatStickerSet.json: /m_Stickers/"), 5);
}

TEST_F(ChatTest, ThePlayersStickersAreTheGamesSet) {
  // Every listed sticker has its picture and round-trips through a message, so whatever a bot or the
  // player posts from the set shows as that sticker.
  const auto& stickers = ChatStickerSet::Default().Stickers();
  ASSERT_GE(stickers.size(), 8u);
  for (const ChatSticker& sticker : stickers) {
    EXPECT_TRUE(Engine::AssetIO::Exists("Resources/" + sticker.PicturePath() + ".png")) << sticker.Name << " has no picture";
    ChatSticker back;
    EXPECT_TRUE(ChatMessage("You", sticker).TryGetSticker(back)) << sticker.Name;
    EXPECT_EQ(back, sticker);
  }
}

TEST_F(ChatTest, AChannelPassesEachMessageToItsListenersInOrder) {
  Chat* chat = world.CreateObject("Chat")->AddComponent<Chat>();
  std::vector<std::string> heard;
  Engine::SceneObject* window = world.CreateObject("Window");
  chat->OnMessageReceived().Add(Engine::Delegate<void(ChatMessagePtr)>::Lambda(
      window, [&](ChatMessagePtr m) { heard.push_back("window:" + m->Sender() + ":" + m->Text()); }));
  Engine::SceneObject* bubble = world.CreateObject("Bubble");
  chat->OnMessageReceived().Add(Engine::Delegate<void(ChatMessagePtr)>::Lambda(
      bubble, [&](ChatMessagePtr m) { heard.push_back("bubble:" + m->Text()); }));

  const auto message = std::make_shared<const ChatMessage>("You", "<b>hi</b>");
  chat->Send(message);
  EXPECT_EQ(heard, (std::vector<std::string>{"window:You:<b>hi</b>", "bubble:<b>hi</b>"})) << "text passes as typed";

  // A listener that has gone is not called; a null message is refused.
  Engine::DestroyImmediate(bubble);
  heard.clear();
  Engine::LogCapture log;
  chat->Send(nullptr);
  chat->Send(std::make_shared<const ChatMessage>("MidnightWolf", "gg"));
  EXPECT_EQ(heard, (std::vector<std::string>{"window:MidnightWolf:gg"}));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Send was given no message"));
}

TEST_F(ChatTest, TheChatSwitchesAreStoredAsOneAndZero) {
  EXPECT_TRUE(Chat::IsChatEnabled());
  EXPECT_FALSE(Chat::IsChatFilterEnabled());
  EXPECT_FALSE(Engine::StoredSettings::HasKey(Framework::StoredKeys::IsChatEnabled)) << "reading stores nothing";
  Chat::SetIsChatEnabled(false);
  Chat::SetIsChatFilterEnabled(true);
  EXPECT_EQ(Engine::StoredSettings::GetInt(Framework::StoredKeys::IsChatEnabled, -1), 0);
  EXPECT_EQ(Engine::StoredSettings::GetInt(Framework::StoredKeys::IsChatFilterEnabled, -1), 1);
  EXPECT_FALSE(Chat::IsChatEnabled());
  EXPECT_TRUE(Chat::IsChatFilterEnabled());
  Engine::StoredSettings::SetInt(Framework::StoredKeys::IsChatEnabled, 2);
  EXPECT_FALSE(Chat::IsChatEnabled()) << "only a stored 1 is true";
}

}  // namespace
}  // namespace SocialTest
