// The bots' idle-time behaviours on the real Office floor: the stuck check and the recovery that
// jumps a bot out of a corner, the power-up attempts, the jumps and crouches of the walking
// behaviours, running after the nearest character, and typing a chat message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AntiStackAI.h"
#include "ai/ChattingAI.h"
#include "ai/CrouchAI.h"
#include "ai/FollowCharacterAI.h"
#include "ai/IFakeChat.h"
#include "ai/IdleAI.h"
#include "ai/JumpAI.h"
#include "ai/TaskAI.h"
#include "character/CharacterAbilities.h"
#include "character/FrameworkCharacter.h"
#include "character/Health.h"
#include "character/JumpPowerUp.h"
#include "character/MovementAbilities.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "framework/NetworkManager.h"
#include "lift/Task.h"
#include "tests/ai/BotFixture.h"

namespace LiftTest {
namespace {

using Controller::Character::CharacterAbilities;
using Framework::AI::AntiStackAI;
using Framework::AI::BaseAI;

float Now() { return Framework::NetworkManager::GetTime(); }

/// The behaviour component of exactly this class (JumpAI, not the AntiStackAI derived from it).
template <typename T>
T* Exactly(LiftNpcAgent* agent) {
  for (BaseAI* ai : agent->GetComponents<BaseAI>())
    if (std::string(ai->TypeName()) == T::kTypeName) return static_cast<T*>(ai);
  return nullptr;
}

/// Of four open places of the floor, the one farthest from the bot's machine: a long walk.
Vector3 FarFromMachine(LiftNpcAgent* agent) {
  const Vector3 machine = agent->CurrentTask()->transform()->position();
  Vector3 best(0, 0, 0);
  for (const Vector3& at : {Vector3(-16, 0.05f, -16), Vector3(16, 0.05f, 16), Vector3(-16, 0.05f, 16), Vector3(16, 0.05f, -16)})
    if (Flat(at, machine) > Flat(best, machine)) best = at;
  return best;
}

// ---- Stuck check and recovery ----

struct StuckCase {
  const char* name;
  bool checkStack;
};

class StuckBotTest : public BotTest, public testing::WithParamInterface<StuckCase> {};

// The nook between the elevator's left wall and the north wall, shut by a crate the navmesh knows
// nothing of: the bot's path leads straight into the crate, so walking alone never gets it out.
TEST_P(StuckBotTest, BotPushedIntoACornerIsFreedByTheRecoveryJump) {
  LiftNpcAgent* agent = OneBot(false);
  if (!GetParam().checkStack)
    for (BaseAI* ai : agent->GetComponents<BaseAI>()) ai->m_CheckStack = false;
  ASSERT_TRUE(WaitInitialized(agent));
  PutAt(agent->Character(), Vector3(-2.9f, 0.05f, 19.6f));
  Engine::SceneObject* crate = Engine::SceneObject::Create("Crate");
  crate->transform()->SetPosition(Vector3(-4.8f, 0.35f, 18.25f));
  crate->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(0.4f, 0.7f, 3.6f));

  AntiStackAI* recovery = agent->AntiStackAI();
  ASSERT_NE(recovery, nullptr) << "the bot template carries the recovery behaviour";
  bool recovered = false, endedFree = false;
  Vector3 recoveryStart;
  StepUntil(
      [&] {
        if (agent->CurrentAI() == recovery) {
          recovered = true;
          recoveryStart = recovery->StartPosition();
        } else if (recovered && !endedFree) {
          endedFree = Flat(agent->transform()->position(), recoveryStart) >= 1.9f;
        }
        return endedFree && agent->transform()->position().z < 16;
      },
      12);
  const Vector3 at = agent->transform()->position();
  if (GetParam().checkStack) {
    EXPECT_TRUE(recovered) << "the stuck check hands the bot to the recovery";
    EXPECT_TRUE(endedFree) << "the recovery ends once the bot is 2 m from where it began";
    EXPECT_LT(at.z, 16) << "the bot is over the crate and out of the nook";
  } else {
    EXPECT_FALSE(recovered);
    EXPECT_GT(at.x, -4.6f) << "without the check the bot presses against the crate for ever";
  }
}

INSTANTIATE_TEST_SUITE_P(Office, StuckBotTest,
                         testing::Values(StuckCase{"Checked", true}, StuckCase{"Unchecked", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BotTest, RecoveryEndsWhenAPushCarriesTheBotTwoMetresAway) {
  LiftNpcAgent* agent = OneBot(false);
  ASSERT_TRUE(WaitInitialized(agent));
  agent->SetAIType(agent->AntiStackAI());
  Step();
  ASSERT_EQ(agent->CurrentAI(), agent->AntiStackAI());
  const Vector3 from = agent->AntiStackAI()->StartPosition();
  PutAt(agent->Character(), from + Vector3(2.2f, 0, 0));
  Step();
  EXPECT_NE(agent->CurrentAI(), agent->AntiStackAI()) << "free however it got away: a random behaviour runs";
  ASSERT_NE(agent->CurrentAI(), nullptr);
  EXPECT_TRUE(agent->CurrentAI()->enabled());
  EXPECT_FALSE(agent->AntiStackAI()->enabled());
}

// ---- Power-ups ----

struct PowerUpCase {
  const char* name;
  float probability;
  const char* powerUp;
  bool starts;
};

class BotPowerUpTest : public BotTest, public testing::WithParamInterface<PowerUpCase> {};

TEST_P(BotPowerUpTest, AttemptsComeEveryDrawnRateAndGoAheadByTheProbability) {
  const PowerUpCase& c = GetParam();
  LiftNpcAgent* agent = OneBot(false);
  Framework::AI::PowerUpAIData row;
  row.m_PowerUp = TypeEnum<Framework::Powerups::PowerUp>(Engine::TypeRegistry::Find(c.powerUp));
  if (!Engine::TypeRegistry::Find(c.powerUp)) row.m_PowerUp = TypeEnum<Framework::Powerups::PowerUp>();
  agent->m_PowerUps = {row};
  agent->m_PowerUpUseProbability = c.probability;
  agent->m_PowerUpUseRate = FloatMinMax(5, 10);
  auto* character = agent->GetComponent<Framework::Character::FrameworkCharacter>();
  auto* jump = character->GetPowerUp<Framework::Powerups::JumpPowerUp>();
  ASSERT_NE(jump, nullptr) << "the bot template gives bots the player's power-ups";

  ASSERT_TRUE(WaitInitialized(agent));
  Step();
  EXPECT_EQ(jump->IsActive(), c.starts) << "the first attempt comes with the first update";
  EXPECT_GE(agent->NextPowerUpTime(), Now() - 0.05f + 5);
  EXPECT_LE(agent->NextPowerUpTime(), Now() + 10);

  // Over 40 s: one attempt every 5-10 s, each renewing the running power-up's start.
  std::vector<float> starts;
  if (jump->IsActive()) starts.push_back(jump->StartTime());
  StepUntil(
      [&] {
        if (jump->IsActive() && (starts.empty() || jump->StartTime() != starts.back())) starts.push_back(jump->StartTime());
        return false;
      },
      40);
  if (c.starts) {
    EXPECT_GE(starts.size(), 5u);
    EXPECT_LE(starts.size(), 9u);
    for (size_t i = 1; i < starts.size(); ++i) {
      EXPECT_GE(starts[i] - starts[i - 1], 5 - 0.05f);
      EXPECT_LE(starts[i] - starts[i - 1], 10 + 0.05f);
    }
  } else {
    EXPECT_TRUE(starts.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Office, BotPowerUpTest,
    testing::Values(PowerUpCase{"EveryAttemptGoesAhead", 1, "Framework.Powerups.JumpPowerUp", true},
                    PowerUpCase{"NoAttemptGoesAhead", 0, "Framework.Powerups.JumpPowerUp", false},
                    PowerUpCase{"AClassTheBotDoesNotOwn", 1, "Framework.Powerups.PowerUp", false},
                    PowerUpCase{"NoClassAtAll", 1, "Framework.Powerups.NoSuchPowerUp", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Jumping and crouching while walking ----

TEST_F(BotTest, JumpGapsGrowByAFreshFactorAndARefusedJumpComesOnLanding) {
  LiftNpcAgent* agent = OneBot(false);
  auto* jumpAI = Exactly<Framework::AI::JumpAI>(agent);
  ASSERT_NE(jumpAI, nullptr);
  for (BaseAI* ai : agent->GetComponents<BaseAI>()) ai->m_CheckStack = false;
  ASSERT_TRUE(WaitInitialized(agent));
  PutAt(agent->Character(), FarFromMachine(agent));
  auto* jump = agent->GetComponent<CharacterAbilities>()->GetAbility<Controller::Character::Jump>();
  auto* motor = agent->Character()->CharacterLocomotion();

  // Factor 1.5 every time: the gaps are 1.5, 2.25, 3.375 s, each longer than a jump lasts.
  jumpAI->m_Frequency = FloatMinMax(1.5f, 1.5f);
  agent->SetAIType(jumpAI);
  const float begun = Now();
  std::vector<float> jumps;
  bool was = false;
  StepUntil(
      [&] {
        if (jump->IsActive() && !was) jumps.push_back(Now());
        was = jump->IsActive();
        return jumps.size() == 3;
      },
      9);
  ASSERT_EQ(jumps.size(), 3u) << "the bot jumps while it walks";
  const float frame = 1.5f / 60;
  EXPECT_NEAR(jumps[0] - begun, 1.5f, frame);
  EXPECT_NEAR(jumps[1] - jumps[0], 2.25f, frame);
  EXPECT_NEAR(jumps[2] - jumps[1], 3.375f, frame);

  // Factor 0.5: the second jump is due while the bot is still in the air; refused there, it is tried
  // every frame and starts right after the landing.
  ASSERT_TRUE(StepUntil([&] { return !jump->IsActive() && motor->IsGrounded(); }, 3)) << "the third jump lands";
  jumpAI->m_Frequency = FloatMinMax(0.5f, 0.5f);
  agent->SetAIType(jumpAI);
  int frames = 0, landedAt = -1, secondAt = -1;
  bool airborne = false;
  was = jump->IsActive();
  int started = 0;
  StepUntil(
      [&] {
        ++frames;
        if (started == 1 && !motor->IsGrounded()) airborne = true;
        if (started == 1 && airborne && motor->IsGrounded() && landedAt < 0) landedAt = frames;
        if (jump->IsActive() && !was && ++started == 2) secondAt = frames;
        was = jump->IsActive();
        return started == 2;
      },
      5);
  ASSERT_GT(landedAt, 0) << "the first jump lands";
  ASSERT_GT(secondAt, 0);
  EXPECT_LE(secondAt - landedAt, 2) << "the refused jump is retried until the ability takes it";
}

TEST_F(BotTest, CrouchNeverOutlivesTheBehaviour) {
  LiftNpcAgent* agent = OneBot(false);
  auto* crouchAI = Exactly<Framework::AI::CrouchAI>(agent);
  ASSERT_NE(crouchAI, nullptr);
  for (BaseAI* ai : agent->GetComponents<BaseAI>()) ai->m_CheckStack = false;
  auto* crouch = agent->GetComponent<CharacterAbilities>()->GetAbility<Controller::Character::HeightChange>();
  ASSERT_TRUE(WaitInitialized(agent));

  // Stopped by the agent while crouching.
  crouchAI->m_Frequency = FloatMinMax(0.2f, 0.2f);
  agent->SetAIType(crouchAI);
  ASSERT_TRUE(StepUntil([&] { return crouch->IsActive(); }, 1)) << "the bot crouches now and then";
  agent->SetAIType(Exactly<Framework::AI::IdleAI>(agent));
  EXPECT_FALSE(crouch->IsActive()) << "stopping the behaviour ends the crouch, forced";

  // Handing over by itself: a toggle due every frame while the walk reaches the machine and the work
  // begins. The work must not go on crouched.
  crouchAI->m_Frequency = FloatMinMax(0.01f, 0.01f);
  agent->SetAIType(crouchAI);
  ASSERT_TRUE(StepUntil([&] { return agent->CurrentAI() == agent->GetTaskAI(); }, 30)) << "the bot reaches its machine";
  for (int i = 0; i < 30; ++i) {
    EXPECT_FALSE(crouch->IsActive()) << "frame " << i << " of the work";
    Step();
  }
}

// ---- Running after someone ----

class FollowTest : public BotTest {
 protected:
  /// The first bot and one other (the second) stay; the rest leave the match, and so do the enemies.
  LiftNpcAgent* Follower() {
    for (size_t i = 2; i < agents.size(); ++i) Engine::Destroy(agents[i]->Character()->gameObject());
    agents.resize(2);
    for (const auto& ref : Mode()->Enemies()) ref->gameObject()->SetActive(false);
    for (LiftNpcAgent* agent : agents) agent->m_ChangeAITypeTime = FloatMinMax(1000, 1000);
    Step();
    agents[1]->m_TaskTime = FloatMinMax(1000, 1000);
    return agents[0];
  }
};

TEST_F(FollowTest, RunsAfterTheNearestCharacterAndKeepsUpWhenItMoves) {
  LiftNpcAgent* agent = Follower();
  ASSERT_TRUE(StepUntil([&] { return agents[0]->IsInitialized() && agents[1]->IsInitialized(); }, 4));
  auto* follow = Exactly<Framework::AI::FollowCharacterAI>(agent);
  ASSERT_NE(follow, nullptr);
  Controller::Character::PlayerCharacter* player = Player();
  PutAt(agents[1]->Character(), Vector3(16, 0.05f, -16));  // the other bot, far
  PutAt(agent->Character(), Vector3(-12, 0.05f, 17));
  PutAt(player, Vector3(-7, 0.05f, 17));
  Step();

  agent->SetAIType(follow);
  EXPECT_EQ(follow->FollowCharacter(), player) << "the nearest within 10 m";
  EXPECT_TRUE(StepUntil([&] { return Flat(agent->transform()->position(), player->transform()->position()) < 1.5f; }, 5));
  EXPECT_TRUE(agent->GetComponent<CharacterAbilities>()->IsAbilityActive<Controller::Character::SpeedChange>())
      << "the bot runs after it";

  PutAt(player, Vector3(-4, 0.05f, 11));
  EXPECT_TRUE(StepUntil([&] { return Flat(agent->transform()->position(), player->transform()->position()) < 1.5f; }, 6))
      << "the bot follows where the character went";
  EXPECT_EQ(agent->CurrentAI(), follow);
}

TEST_F(FollowTest, GivesUpWithNobodyNearAndWhenTheFollowedOneDies) {
  LiftNpcAgent* agent = Follower();
  ASSERT_TRUE(StepUntil([&] { return agents[0]->IsInitialized() && agents[1]->IsInitialized(); }, 4));
  auto* follow = Exactly<Framework::AI::FollowCharacterAI>(agent);
  PutAt(Player(), Vector3(16, 0.05f, -16));
  PutAt(agents[1]->Character(), Vector3(16, 0.05f, 16));
  PutAt(agent->Character(), Vector3(-12, 0.05f, 17));
  Step();

  agent->SetAIType(follow);
  ASSERT_NE(agent->CurrentAI(), nullptr);
  if (agent->CurrentAI() != follow) {
    EXPECT_TRUE(agent->CurrentAI()->enabled()) << "the behaviour chosen in its place runs";
    EXPECT_FALSE(follow->enabled());
  } else {
    EXPECT_EQ(follow->FollowCharacter(), nullptr) << "chosen again while giving up: it stands till the next choice";
  }

  // The other bot comes near, is followed, and dies.
  Controller::Character::NpcCharacter* other = agents[1]->Character();
  PutAt(other, Vector3(-9, 0.05f, 17));
  Step();
  agent->SetAIType(follow);
  ASSERT_EQ(follow->FollowCharacter(), other);
  StepSeconds(0.5f);
  other->Health()->Die(other->transform()->position(), Vector3(0), nullptr, false);
  Step();
  EXPECT_NE(agent->CurrentAI(), follow) << "a follower whose target dies gives up on its next update";
}

// ---- Typing in the chat ----

/// Stands in for the game's fake chat: remembers who posted.
class PostedMessages : public Framework::AI::IFakeChat {
 public:
  void SendMessageFrom(Framework::Character::FrameworkCharacter* character) override { senders.push_back(character); }
  std::vector<Framework::Character::FrameworkCharacter*> senders;
};

TEST_F(BotTest, ChattingBotStandsWhileTypingAndPostsWhenItStops) {
  LiftNpcAgent* agent = OneBot(false);
  PostedMessages chat;
  Engine::SceneObject* chatObject = Engine::SceneObject::Create("Chat");
  Framework::AI::IFakeChat::SetCurrent(&chat, chatObject);
  auto* sender = agent->GetComponent<Framework::Character::FrameworkCharacter>();
  Framework::AI::ChattingAI* chatting = agent->ChattingAI();
  ASSERT_NE(chatting, nullptr) << "the bot template carries the chat behaviour";

  // Made to type before its start delay is over: the first behaviour ends the typing with a message.
  agent->SetAIType(chatting);
  ASSERT_TRUE(WaitInitialized(agent));
  ASSERT_EQ(chat.senders.size(), 1u);
  EXPECT_EQ(chat.senders[0], sender) << "in the bot's own name";
  EXPECT_NE(agent->CurrentAI(), chatting);
  EXPECT_FALSE(chatting->enabled());
  chat.senders.clear();

  StepSeconds(1);  // walking towards its machine
  agent->SetAIType(chatting);
  StepSeconds(0.5f);
  const Vector3 at = agent->transform()->position();
  StepSeconds(2);
  EXPECT_LT(Flat(agent->transform()->position(), at), 0.1f) << "a typing bot stands";
  EXPECT_TRUE(chat.senders.empty()) << "nothing is posted while typing";

  agent->SetAIType(chatting);  // picked again while typing
  ASSERT_EQ(chat.senders.size(), 1u) << "it posts at once";
  EXPECT_EQ(chat.senders[0], sender);
  EXPECT_EQ(agent->CurrentAI(), chatting) << "and types again";

  // The fake chat does not touch the change timer: the bot types for what is left of it.
  agent->m_ChangeAITypeTime = FloatMinMax(0.5f, 0.5f);
  agent->SetRandomType();
  EXPECT_EQ(chat.senders.size(), 2u);
  agent->SetAIType(chatting);
  StepSeconds(1);
  EXPECT_EQ(chat.senders.size(), 3u) << "the next random choice ends the typing with a message";
  EXPECT_NE(agent->CurrentAI(), chatting);

  Engine::DestroyImmediate(chatObject);
  agent->SetAIType(chatting);
  agent->SetAIType(chatting);
  EXPECT_EQ(chat.senders.size(), 3u) << "a chat that is gone is not called";
  Framework::AI::IFakeChat::SetCurrent(nullptr);
}

}  // namespace
}  // namespace LiftTest
