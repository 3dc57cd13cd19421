// The bots on the real Office floor: a bot starts its behaviours a short while after the match
// starts, walks to a machine that is not done and works it until it is complete; a bot that fails a
// simulated mini-game has the nearest enemy sent after it and flees to the elevator; the player's
// death switches every bot off; and a match ended while the bots are busy (jumping with a power-up
// on, typing, crouching, dying or changing behaviour in that very frame) leaves no subscription or
// scheduled call of theirs behind.
#include <cmath>
#include <limits>
#include <vector>

#include "ai/ChattingAI.h"
#include "ai/CrouchAI.h"
#include "ai/DefaultAI.h"
#include "ai/FollowCharacterAI.h"
#include "ai/IFakeChat.h"
#include "ai/JumpAI.h"
#include "ai/LiftNpcAgent.h"
#include "ai/NpcEnemyAgent.h"
#include "ai/RunAwayAI.h"
#include "ai/TaskAI.h"
#include "character/BaseCharacter.h"
#include "character/CharacterAbilities.h"
#include "character/FrameworkCharacter.h"
#include "character/JumpPowerUp.h"
#include "character/MovementAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/Health.h"
#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Rigidbody.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "lift/LiftMap.h"
#include "lift/LiftMode.h"
#include "lift/LiftObject.h"
#include "lift/Task.h"
#include "tests/ai/BotFixture.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"
#include "toolkit/Scheduler.h"

namespace LiftTest {
namespace {

using Framework::AI::LiftNpcAgent;
using Framework::Tasks::Task;
using Engine::Vector3;

TEST_F(BotTest, BotWalksToAFreeMachineAndWorksItUntilDone) {
  LiftNpcAgent* agent = OneBot(false);
  agent->m_MiniGameFailChance = 0;
  Task* task = agent->CurrentTask();
  ASSERT_NE(task, nullptr) << "a bot is given a machine when it is created";
  EXPECT_FALSE(task->IsCompleted());
  // Mostly done already, so the walk and the work fit in the countdown.
  task->SetProgress(0.7f);
  const Vector3 start = agent->transform()->position();

  ASSERT_TRUE(StepUntil([&] { return agent->IsInitialized(); }, 4)) << "the start delay is at most 3.5 s";
  EXPECT_NE(dynamic_cast<Framework::AI::DefaultAI*>(agent->CurrentAI()), nullptr) << "the first row: walk";
  ASSERT_TRUE(StepUntil([&] { return agent->CurrentAI() == agent->GetTaskAI(); }, 30)) << "it reaches its machine";
  EXPECT_LT(Flat(agent->transform()->position(), task->transform()->position()), 2.0f);
  EXPECT_GT(Flat(agent->transform()->position(), start), 1.0f) << "it walked there";
  const float progress = task->Progress();
  StepSeconds(2);
  EXPECT_NEAR(task->Progress() - progress, 2 * 0.05f, 0.01f) << "work fills 0.05 per second";

  ASSERT_TRUE(StepUntil([&] { return task->IsCompleted(); }, 8));
  EXPECT_EQ(agent->MachinesCompleted(), 1);
  EXPECT_EQ(Mode()->CompletedTasks(), 1);
  Step();
  EXPECT_NE(agent->CurrentTask(), task) << "a completed machine is left for another one";
  EXPECT_NE(agent->CurrentAI(), agent->GetTaskAI());
  if (Task* next = agent->CurrentTask()) {
    EXPECT_FALSE(next->IsCompleted());
  }
}

TEST_F(BotTest, FailedMiniGameSendsAnEnemyAndTheBotFleesToTheElevator) {
  LiftNpcAgent* agent = OneBot(true);
  agent->m_MiniGameFailChance = 1;
  agent->m_MiniGameFrequency = FloatMinMax(0.5f, 0.5f);
  Task* task = agent->CurrentTask();
  ASSERT_NE(task, nullptr);

  // The enemies stay off the floor until the bot works, so that no sighting makes it flee first.
  for (const auto& ref : Mode()->Enemies()) ref->gameObject()->SetActive(false);
  ASSERT_TRUE(StepUntil([&] { return agent->CurrentAI() == agent->GetTaskAI(); }, 30));
  for (const auto& ref : Mode()->Enemies()) ref->gameObject()->SetActive(true);
  ASSERT_TRUE(StepUntil([&] { return agent->MiniGamesFailed() > 0; }, 2));
  EXPECT_EQ(agent->CurrentAI(), agent->GetRunAwayAI()) << "the enemy's chase makes the bot flee at once";
  Controller::AI::NpcEnemyAgent* hunter = Mode()->NearestEnemy(agent->Character());
  ASSERT_NE(hunter, nullptr);
  EXPECT_EQ(hunter->Target(), agent->Character()) << "the nearest enemy is sent after the bot";

  const Vector3 lift = Lift()->transform()->position();
  const float from = Flat(agent->transform()->position(), lift);
  float nearest = from;
  StepUntil(
      [&] {
        nearest = std::min(nearest, Flat(agent->transform()->position(), lift));
        return nearest < 3.0f;
      },
      20);
  EXPECT_LT(nearest, std::min(from - 3.0f, 6.0f)) << "from " << from << " m the bot ran for the elevator";
}

TEST_F(BotTest, PlayerDeathSwitchesEveryBotOff) {
  ASSERT_TRUE(StepUntil(
      [&] {
        for (LiftNpcAgent* agent : agents)
          if (!agent->IsInitialized()) return false;
        return true;
      },
      4));
  StepSeconds(1);
  Controller::Character::PlayerCharacter* player = Player();
  ASSERT_NE(player, nullptr);
  Toolkit::EventHandler::Execute<Vector3, Vector3, Engine::SceneObject*>(
      player->gameObject(), Toolkit::CharacterEvents::OnCharacterDeath, player->transform()->position(), Vector3(0),
      nullptr);
  std::vector<Vector3> at;
  for (LiftNpcAgent* agent : agents) {
    EXPECT_FALSE(agent->enabled());
    ASSERT_NE(agent->CurrentAI(), nullptr);
    EXPECT_FALSE(agent->CurrentAI()->enabled()) << "the running behaviour is switched off with the agent";
    EXPECT_TRUE(agent->Character()->CharacterLocomotion()->Rigidbody()->isKinematic());
    at.push_back(agent->transform()->position());
  }
  StepSeconds(3);
  for (size_t i = 0; i < agents.size(); ++i)
    EXPECT_LT(Flat(agents[i]->transform()->position(), at[i]), 0.3f) << "bot " << i << " stays where it was";
}

TEST_F(BotTest, MatchEndedMidBehaviourLeavesNoSubscriptionOrScheduledCall) {
  using Toolkit::EventHandler;
  // Two bots are still waiting for their start, the others already run a behaviour.
  agents[0]->m_StartAfkTime = agents[1]->m_StartAfkTime = FloatMinMax(60, 60);
  agents[0]->OnMatchStarted();  // re-arms their starts with the long delay
  agents[1]->OnMatchStarted();
  ASSERT_TRUE(StepUntil([&] { return agents[2]->IsInitialized() && agents[3]->IsInitialized() && agents[4]->IsInitialized(); }, 4));
  StepSeconds(2);
  ASSERT_FALSE(agents[0]->IsInitialized());
  EXPECT_NE(agents[2]->CurrentAI(), nullptr);

  // The busy ones: one in the air with a power-up running, one typing, one crouched.
  struct Chat : Framework::AI::IFakeChat {
    void SendMessageFrom(Framework::Character::FrameworkCharacter*) override { ++posted; }
    int posted = 0;
  } chat;
  Engine::SceneObject* chatObject = Engine::SceneObject::Create("Chat");
  Framework::AI::IFakeChat::SetCurrent(&chat, chatObject);
  auto* jumpAI = agents[2]->GetComponent<Framework::AI::JumpAI>();
  jumpAI->m_Frequency = FloatMinMax(0.1f, 0.1f);
  agents[2]->SetAIType(jumpAI);
  auto* character = agents[2]->GetComponent<Framework::Character::FrameworkCharacter>();
  ASSERT_TRUE(character->TryStartPowerUp(character->GetPowerUp<Framework::Powerups::JumpPowerUp>()));
  agents[3]->SetAIType(agents[3]->ChattingAI());
  auto* crouchAI = agents[4]->GetComponent<Framework::AI::CrouchAI>();
  crouchAI->m_Frequency = FloatMinMax(0.1f, 0.1f);
  agents[4]->SetAIType(crouchAI);
  auto* jump = agents[2]->GetComponent<Controller::Character::CharacterAbilities>()->GetAbility<Controller::Character::Jump>();
  ASSERT_TRUE(StepUntil([&] { return jump->IsActive(); }, 1));
  Step(3);

  // Entries whose object is gone: a subscription left behind by a destroyed bot.
  auto dead = [](const EventHandler::ActionList* list) {
    size_t count = 0;
    if (list)
      for (const auto& entry : list->entries) count += entry->IsCallable() ? 0 : 1;
    return count;
  };
  Engine::Ref<Engine::SceneObject> player = Player()->gameObject();
  const int scheduled = Toolkit::Scheduler::ScheduledEventsCount();

  Driver()->EndGame(false);
  // In the same frame: a death and a behaviour change.
  agents[2]->Character()->Health()->Die(agents[2]->transform()->position(), Vector3(0), nullptr, false);
  agents[4]->SetAIType(agents[4]->GetComponent<Framework::AI::FollowCharacterAI>());
  std::vector<Engine::Ref<LiftNpcAgent>> refs(agents.begin(), agents.end());
  for (LiftNpcAgent* agent : agents) Engine::Destroy(agent->Character()->gameObject());
  agents.clear();
  Step();
  for (const auto& ref : refs) EXPECT_FALSE(ref) << "the bots are gone";
  EXPECT_EQ(dead(EventHandler::GetActionsByName(Toolkit::Events::OnMatchStarted)), 0u);
  if (player) {
    EXPECT_EQ(dead(EventHandler::GetActionList(player.Get(), Toolkit::CharacterEvents::OnCharacterDeath)), 0u);
  }
  EXPECT_LE(Toolkit::Scheduler::ScheduledEventsCount(), scheduled - 2) << "the two pending starts were cancelled";
  const int posted = chat.posted;
  StepSeconds(4);  // long enough for anything the bots left scheduled to come due
  EXPECT_LE(Toolkit::Scheduler::ScheduledEventsCount(), scheduled - 2);
  EXPECT_EQ(chat.posted, posted) << "nothing is posted in the name of a bot that is gone";
  Engine::DestroyImmediate(chatObject);
  Framework::AI::IFakeChat::SetCurrent(nullptr);
}

}  // namespace
}  // namespace LiftTest

