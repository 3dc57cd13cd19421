#pragma once
// The bots on the game's own Office floor: the elevator-mode test world with the five bots' agents
// at hand, and a way to keep one bot on its errand without random changes.
#include <cmath>
#include <vector>

#include "ai/LiftNpcAgent.h"
#include "ai/NpcEnemyAgent.h"
#include "character/CharacterLocomotion.h"
#include "character/NpcCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "lift/LiftMode.h"
#include "tests/lift/LiftTestWorld.h"

namespace LiftTest {

using Framework::AI::LiftNpcAgent;
using Engine::Vector3;

inline float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class BotTest : public LiftFixture {
 protected:
  void SetUp() override {
    Engine::NavigationSystem::Install();
    BootGame({"Maps/Office"});
    ASSERT_TRUE(StartFloor());
    for (const auto& ref : Driver()->CurrentMatch()->Characters())
      if (auto* bot = dynamic_cast<Controller::Character::NpcCharacter*>(ref.Get()))
        if (auto* agent = bot->GetComponent<LiftNpcAgent>()) agents.push_back(agent);
    ASSERT_EQ(agents.size(), 5u) << "every bot of the floor carries the elevator agent";
  }

  /// Keeps one bot (the first) on the floor, and the enemies only when asked; the bot keeps to the
  /// errand it is given: no random choice for a long while.
  LiftNpcAgent* OneBot(bool withEnemies) {
    for (size_t i = 1; i < agents.size(); ++i) agents[i]->gameObject()->SetActive(false);
    if (!withEnemies)
      for (const auto& ref : Mode()->Enemies()) ref->gameObject()->SetActive(false);
    LiftNpcAgent* agent = agents[0];
    EXPECT_FALSE(agent->IsInitialized()) << "the behaviours wait for the start delay";
    agent->m_ChangeAITypeTime = FloatMinMax(1000, 1000);
    agent->m_TaskTime = FloatMinMax(1000, 1000);
    return agent;
  }

  /// Puts a character at `at` at once, its navmesh agent with it (a push, a drop).
  static void PutAt(Controller::Character::BaseCharacter* character, const Vector3& at) {
    character->CharacterLocomotion()->Teleport(at);
    if (auto* navAgent = character->GetComponent<Engine::NavMeshAgent>()) navAgent->Warp(at);
  }

  /// Waits for the bot's start delay to pass.
  bool WaitInitialized(LiftNpcAgent* agent) {
    return StepUntil([&] { return agent->IsInitialized(); }, 4);
  }

  std::vector<LiftNpcAgent*> agents;
};

}  // namespace LiftTest
