// Nicknames and the fake chat on the game's real Office floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ai/ChattingAI.h"
#include "ai/FrameworkNpcAgent.h"
#include "character/FrameworkCharacter.h"
#include "character/NpcCharacter.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavigationSystem.h"
#include "character/PlayerCharacter.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "framework/FrameworkData.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "lift/LiftMode.h"
#include "social/Chat.h"
#include "social/ChatStickerSet.h"
#include "social/FakeChat.h"
#include "social/NicknameDatabase.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"
#include "tests/lift/LiftTestWorld.h"

namespace LiftTest {
namespace {

using Framework::NicknameDatabase;
using Framework::AI::FrameworkNpcAgent;
using Framework::Character::FrameworkCharacter;
using Framework::Chatting::ChatMessagePtr;
using Framework::Chatting::FakeChat;

class SocialFloorTest : public LiftFixture {
 protected:
  void SetDeviceLanguage(const char* name) {
    auto system = std::make_shared<Engine::FakeSystemInfo>();
    system->language = name;
    Engine::Platform::Set(system);
  }
};

TEST_F(SocialFloorTest, OnARussianDeviceEveryCharacterIsNamedFromTheRussianList) {
  SetDeviceLanguage("Russian");
  Framework::FrameworkData::SetNickname("Игрок_Один");
  BootGame({"Maps/Office"});
  ASSERT_TRUE(StartFloor());
  const auto& russian = *NicknameDatabase::Nicknames().at(Engine::SystemLanguage::Russian);
  // The player and the five bots (the enemies carry no nickname).
  const std::vector<FrameworkCharacter*> characters = Engine::FindObjectsOfType<FrameworkCharacter>();
  ASSERT_EQ(characters.size(), Driver()->CurrentMatch()->Characters().size());
  ASSERT_EQ(characters.size(), 6u);
  int others = 0;
  for (FrameworkCharacter* character : characters) {
    const Framework::FakeNickname& nickname = character->FakeNickname();
    EXPECT_EQ(nickname.Language(), Engine::SystemLanguage::Russian) << character->name();
    if (character->BaseCharacter() == Player()) {
      EXPECT_EQ(nickname.Nickname(), "Игрок_Один") << "the player is named by the nickname field";
      continue;
    }
    ++others;
    EXPECT_NE(std::find(russian.begin(), russian.end(), nickname.Nickname()), russian.end())
        << character->name() << ": " << nickname.Nickname();
  }
  EXPECT_EQ(others, static_cast<int>(characters.size()) - 1);
}

/// An Office floor with the start scene's chat: a channel and the fake chat on it, and a record of
/// every message the channel carried and every one announced over a character.
class FakeChatTest : public LiftFixture {
 protected:
  struct Heard {
    std::string sender;
    std::string text;
    const Engine::SceneObject* over;  // the character it was announced on; null for the channel
  };

  void SetUp() override {
    Engine::NavigationSystem::Install();
    Engine::SceneObject* object = Engine::SceneObject::Create("Chat");
    Engine::SceneManager::DontDestroyOnLoad(object);
    chat = object->AddComponent<Framework::Chatting::GlobalChat>();
    fake = object->AddComponent<FakeChat>();
    fake->m_Chat = chat;
    fake->m_SendTimeRange = FloatMinMax(1000, 1000);  // the tests pick by hand unless they say
    chat->OnMessageReceived().Add(Engine::Delegate<void(ChatMessagePtr)>::Lambda(
        object, [this](ChatMessagePtr m) { heard.push_back({m->Sender(), m->Text(), nullptr}); }));
    BootGame({"Maps/Office"});
    ASSERT_TRUE(StartFloor());
    ListenToTheBots();
  }

  void ListenToTheBots() {
    bots.clear();
    for (const auto& ref : Driver()->CurrentMatch()->Characters())
      if (auto* agent = ref.Get() ? ref->GetComponent<FrameworkNpcAgent>() : nullptr) {
        bots.push_back(agent);
        Engine::SceneObject* over = agent->gameObject();
        Toolkit::EventHandler::Subscribe<ChatMessagePtr>(
            over, Toolkit::Events::OnFakeChatMessage,
            Engine::Delegate<void(ChatMessagePtr)>::Lambda(
                over, [this, over](ChatMessagePtr m) { heard.push_back({m->Sender(), m->Text(), over}); }));
      }
    ASSERT_EQ(bots.size(), 5u);
  }

  bool BotsStarted() {
    return StepUntil([&] {
      for (FrameworkNpcAgent* bot : bots)
        if (!bot->IsInitialized()) return false;
      return true;
    }, 5);
  }

  /// Picks until a bot is made to type; null if none was in 100 picks.
  FrameworkCharacter* PickABot() {
    for (int i = 0; i < 100; ++i)
      if (FrameworkCharacter* typist = fake->PickTypist()) return typist;
    return nullptr;
  }

  static bool IsTyping(const FrameworkCharacter* character) {
    const auto* agent = character->GetComponent<FrameworkNpcAgent>();
    return agent->CurrentAI() && agent->CurrentAI() == agent->ChattingAI();
  }

  static bool IsPhraseOrSticker(const FrameworkCharacter* from, const std::string& text) {
    const auto& phrases = *NicknameDatabase::Phrases().at(from->FakeNickname().Language());
    return std::find(phrases.begin(), phrases.end(), text) != phrases.end() ||
           Framework::Chatting::ChatMessage(from->FakeNickname().Nickname(), text).Sticker().has_value();
  }

  Framework::Chatting::Chat* chat = nullptr;
  FakeChat* fake = nullptr;
  std::vector<FrameworkNpcAgent*> bots;
  std::vector<Heard> heard;
};

TEST_F(FakeChatTest, APickedBotStandsTypingAndPostsInItsNameWhenItStops) {
  ASSERT_TRUE(BotsStarted());
  EXPECT_EQ(Framework::AI::IFakeChat::Current(), fake) << "the bots' chat behaviour reaches this chat";
  FrameworkCharacter* typist = PickABot();
  ASSERT_NE(typist, nullptr);
  EXPECT_TRUE(IsTyping(typist));
  EXPECT_TRUE(heard.empty()) << "nothing is posted while it types";

  // The bot's next behaviour change ends the typing: one message, on the channel and over the bot.
  typist->GetComponent<FrameworkNpcAgent>()->SetRandomType();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].over, nullptr);
  EXPECT_EQ(heard[1].over, typist->gameObject());
  for (const Heard& h : heard) {
    EXPECT_EQ(h.sender, typist->FakeNickname().Nickname());
    EXPECT_EQ(h.text, heard[0].text);
  }
  EXPECT_TRUE(IsPhraseOrSticker(typist, heard[0].text)) << heard[0].text;

  // Picked again while typing: it posts at once and types again.
  typist->GetComponent<FrameworkNpcAgent>()->SetAIType(typist->GetComponent<FrameworkNpcAgent>()->ChattingAI());
  FrameworkCharacter* again = nullptr;
  while (again != typist) {
    heard.clear();
    again = PickABot();
    ASSERT_NE(again, nullptr);
  }
  EXPECT_TRUE(IsTyping(typist));
  ASSERT_EQ(heard.size(), 2u) << "the stop of the first typing posted";
  EXPECT_EQ(heard[0].sender, typist->FakeNickname().Nickname());
}

TEST_F(FakeChatTest, OnlyBotsArePickedAndAboutOneMessageInFourIsASticker) {
  ASSERT_TRUE(BotsStarted());
  int nobody = 0;
  for (int i = 0; i < 600; ++i) {
    FrameworkCharacter* typist = fake->PickTypist();
    if (!typist) {
      ++nobody;
      continue;
    }
    EXPECT_NE(typist->BaseCharacter(), Player());
    EXPECT_NE(dynamic_cast<Controller::Character::NpcCharacter*>(typist->BaseCharacter()), nullptr);
  }
  // The player is one of six characters: about 100 picks of 600 choose nobody.
  EXPECT_NEAR(nobody, 100, 5 * std::sqrt(600.0 * (1.0 / 6) * (5.0 / 6)));

  heard.clear();
  FrameworkCharacter* from = bots[0]->GetComponent<FrameworkCharacter>();
  constexpr int kMessages = 2000;
  for (int i = 0; i < kMessages; ++i) fake->SendMessageFrom(from);
  ASSERT_EQ(heard.size(), 2u * kMessages) << "every message goes on the channel and over the bot";
  int stickers = 0;
  for (const Heard& h : heard) {
    if (h.over) continue;
    ASSERT_TRUE(IsPhraseOrSticker(from, h.text)) << h.text;
    stickers += Framework::Chatting::ChatMessage(h.sender, h.text).Sticker().has_value();
  }
  EXPECT_NEAR(stickers, kMessages / 4.0, 5 * std::sqrt(kMessages * 0.25 * 0.75));
}

TEST_F(FakeChatTest, ABlockedBotsMessagesAreDroppedFromThenOn) {
  ASSERT_TRUE(BotsStarted());
  FrameworkCharacter* blocked = bots[0]->GetComponent<FrameworkCharacter>();
  FrameworkCharacter* other = bots[1]->GetComponent<FrameworkCharacter>();
  ASSERT_NE(blocked->FakeNickname().Nickname(), other->FakeNickname().Nickname());
  fake->SendMessageFrom(blocked);
  ASSERT_EQ(heard.size(), 2u);

  // Blocked in another letter case: the list compares ignoring case.
  std::string upper = blocked->FakeNickname().Nickname();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  NicknameDatabase::Ban(upper);
  heard.clear();
  for (int i = 0; i < 50; ++i) fake->SendMessageFrom(blocked);
  EXPECT_TRUE(heard.empty()) << "neither on the channel nor over the bot";

  // It can still be made to type; its post is dropped when the typing ends.
  bots[0]->SetAIType(bots[0]->ChattingAI());
  bots[0]->SetRandomType();
  EXPECT_TRUE(heard.empty());
  fake->SendMessageFrom(other);
  EXPECT_EQ(heard.size(), 2u) << "the others still post";
}

TEST_F(FakeChatTest, AMatchEndedMidTypingLeavesNothingBehindAndTheNextFloorChatsAgain) {
  ASSERT_TRUE(BotsStarted());
  fake->m_SendTimeRange = FloatMinMax(0.5f, 0.5f);
  // Typing runs by itself now: wait for a bot that types.
  FrameworkCharacter* typist = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    for (FrameworkNpcAgent* bot : bots)
      if (IsTyping(bot->GetComponent<FrameworkCharacter>())) typist = bot->GetComponent<FrameworkCharacter>();
    return typist != nullptr;
  }, 20));
  Engine::Ref<FrameworkCharacter> typing = typist;
  const size_t scopes = Toolkit::EventHandler::ScopedObjectCount();

  heard.clear();
  Driver()->EndGame(false);
  StepSeconds(5);  // ten turns of the typing loop with no match
  EXPECT_FALSE(typing) << "the typing bot has despawned";
  EXPECT_TRUE(heard.empty()) << "nothing is posted in the name of a bot that is gone, nor between matches";
  EXPECT_EQ(fake->PickTypist(), nullptr);
  EXPECT_LT(Toolkit::EventHandler::ScopedObjectCount(), scopes) << "the bots' scoped subscriptions went with them";
  fake->SendMessageFrom(nullptr);
  EXPECT_TRUE(heard.empty());

  // The same loop goes on into the next floor, whose bots type and post.
  ASSERT_TRUE(StartFloor());
  ListenToTheBots();
  ASSERT_TRUE(StepUntil([&] { return heard.size() >= 2; }, 40));
  EXPECT_EQ(heard.front().over, nullptr);
  const bool fromANewBot = std::any_of(bots.begin(), bots.end(), [&](FrameworkNpcAgent* bot) {
    return bot->GetComponent<FrameworkCharacter>()->FakeNickname().Nickname() == heard.front().sender;
  });
  EXPECT_TRUE(fromANewBot) << heard.front().sender;
}

}  // namespace
}  // namespace LiftTest
