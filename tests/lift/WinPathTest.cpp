// A whole floor of the Office won headless, through the calls the characters make: the player works
// at one machine and plays its mini-games, the bots add progress to the others, the elevator waits to
// close, the player steps in. Then the game moves on: floor +1, the next map, the map index wrapping.
#include <string>
#include <vector>

#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "framework/FrameworkManager.h"
#include "framework/GameFinish.h"
#include "framework/GameMatch.h"
#include "framework/MapData.h"
#include "framework/MapManager.h"
#include "framework/SaveManager.h"
#include "lift/LiftGameData.h"
#include "lift/LiftMap.h"
#include "lift/LiftMode.h"
#include "lift/LiftObject.h"
#include "lift/QteMiniGame.h"
#include "lift/Task.h"
#include "tests/lift/LiftTestWorld.h"
#include "toolkit/EventHandler.h"

namespace LiftTest {
namespace {

using Framework::GameFinish;
using Framework::Lift::LiftGameData;
using Framework::Lift::LiftState;
using Framework::Tasks::QteMiniGame;
using Framework::Tasks::Task;
using Toolkit::EventHandler;
using Toolkit::Events;

class WinPathTest : public LiftFixture {
 protected:
  void SetUp() override {
    BootGame({"Maps/Office", "Maps/TestSingleMachine"});
    EventHandler::Subscribe(Events::OnGameFinished, Engine::Delegate<void(GameFinish)>::Lambda(
                                                        nullptr, [this](GameFinish f) { finishes.push_back(f); }));
    EventHandler::Subscribe(Events::OnAllTasksCompleted,
                            Engine::Delegate<void()>::Lambda(nullptr, [this] { ++allDone; }));
  }

  /// One frame of work: the player's machine rises by itself while the player interacts, and the
  /// player presses the mini-game's button when the marker is over the zone; two bots stand at each
  /// other machine and add a frame of work each (frame time x 0.05, as the bots' work behaviour does).
  void WorkFrame(const std::vector<Task*>& botMachines, QteMiniGame* qte) {
    constexpr int kBotsPerMachine = 2;
    constexpr float kBotProgressSpeed = 0.05f;
    for (Task* t : botMachines)
      for (int bot = 0; bot < kBotsPerMachine && !t->IsCompleted(); ++bot)
        t->AddProgress(Engine::Time::deltaTime() * kBotProgressSpeed);
    if (qte->IsActive() && qte->IsInsideRange()) qte->m_UseButton->Click();
    Step();
  }

  std::vector<GameFinish> finishes;
  int allDone = 0;
};

TEST_F(WinPathTest, TheOfficeIsWonAndTheGameMovesOnToTheNextFloorAndMap) {
  ASSERT_TRUE(StartFloor());
  ASSERT_EQ(Driver()->CurrentMatch()->Characters().size(), 6u) << "the player and five bots";
  ASSERT_EQ(Map()->Tasks().size(), 3u);
  ASSERT_EQ(Mode()->Enemies().size(), 2u);
  ASSERT_TRUE(StepUntil([&] { return Lift()->State() == LiftState::Opened; }, 4));

  std::vector<Task*> tasks;
  for (const auto& t : Map()->Tasks()) tasks.push_back(t.Get());
  auto* qte = Engine::FindObjectOfType<QteMiniGame>(true);
  ASSERT_NE(qte, nullptr);
  tasks[0]->Interact(Player());
  ASSERT_TRUE(StepUntil(
      [&] {
        WorkFrame({tasks[1], tasks[2]}, qte);
        return allDone > 0;
      },
      25));
  EXPECT_TRUE(finishes.empty()) << "the countdown stopped before it could end the floor";
  EXPECT_EQ(Mode()->CompletedTasks(), 3);
  EXPECT_EQ(Lift()->State(), LiftState::WaitingClose);

  // The player walks into the elevator (here: is put inside its trigger volume).
  StepSeconds(2);
  Player()->transform()->SetPosition(Lift()->transform()->position());
  ASSERT_TRUE(StepUntil([&] { return !finishes.empty(); }, 1));
  EXPECT_EQ(finishes, std::vector<GameFinish>{GameFinish::Win});
  EXPECT_EQ(allDone, 1) << "\"OnAllTaskCompleted\" once";
  EXPECT_FALSE(Driver()->CurrentMatch()->IsActive());

  // The finish window's "Next": the map moves on and the game ends as won; then the next floor starts.
  Driver()->OnPlayerWin();
  EXPECT_EQ(LiftGameData::SavedFloor(), 2);
  EXPECT_EQ(Framework::SaveManager::SavedMap(), 1);
  EXPECT_EQ(Framework::Maps::MapManager::Instance()->CurrentMapData()->SceneName(), "TestSingleMachine");
  ASSERT_TRUE(StartFloor());
  EXPECT_EQ(Map()->gameObject()->scene()->name(), "TestSingleMachine");
  EXPECT_EQ(Engine::SceneManager::GetSceneByName("Office"), nullptr) << "the Office was unloaded";

  // Winning the last map wraps the index back to the first.
  Map()->Tasks()[0]->AddProgress(1.0f);
  Player()->transform()->SetPosition(Lift()->transform()->position());
  ASSERT_TRUE(StepUntil([&] { return finishes.size() == 2; }, 1));
  Driver()->OnPlayerWin();
  EXPECT_EQ(LiftGameData::SavedFloor(), 3);
  EXPECT_EQ(Framework::SaveManager::SavedMap(), 0);
}

}  // namespace
}  // namespace LiftTest
