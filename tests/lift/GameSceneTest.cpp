// The Office won from the real start scene "Game", through its buttons: start, play the floor, step
// into the elevator, the finish window opens with the win and pays 200 coins as they land, "Next"
// raises the floor, moves the map index on (wrapping with one map) and starts the next floor.
#include <vector>

#include "character/PlayerCharacter.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Coins.h"
#include "framework/FrameworkManager.h"
#include "framework/GameFinish.h"
#include "framework/GameMatch.h"
#include "framework/SaveManager.h"
#include "lift/LiftGameData.h"
#include "lift/LiftMap.h"
#include "lift/LiftMode.h"
#include "lift/LiftObject.h"
#include "lift/Task.h"
#include "tests/lift/LiftTestWorld.h"
#include "ui/UIFinishWindow.h"
#include "ui/UIStartButton.h"

namespace LiftTest {
namespace {

using Framework::Lift::LiftState;

class GameSceneTest : public LiftFixture {};

TEST_F(GameSceneTest, TheOfficeIsWonFromTheMenuAndPaysItsCoins) {
  ASSERT_NE(Engine::SceneManager::LoadScene("Game"), nullptr);
  auto* start = Engine::FindObjectOfType<Framework::UI::UIStartButton>(true);
  auto* finish = Engine::FindObjectOfType<Framework::UI::UIFinishWindow>(true);
  ASSERT_NE(start, nullptr);
  ASSERT_NE(finish, nullptr);
  const int coins = Framework::Coins::Value();

  ASSERT_TRUE(start->Button()->Click());
  ASSERT_TRUE(StepUntil(
      [&] {
        Framework::GameMatch* match = Driver()->CurrentMatch();
        return match && match->IsActive();
      },
      10));
  ASSERT_EQ(Map()->gameObject()->scene()->name(), "Office");
  // The machines are repaired (the bots' way: progress added directly) and the player steps in.
  for (const auto& task : Map()->Tasks()) task->AddProgress(1.0f);
  ASSERT_EQ(Lift()->State(), LiftState::WaitingClose);
  Player()->transform()->SetPosition(Lift()->transform()->position());
  ASSERT_TRUE(StepUntil([&] { return finish->IsOpened(); }, 2));
  EXPECT_EQ(finish->FinishType(), Framework::GameFinish::Win);

  ASSERT_TRUE(StepUntil([&] { return Framework::Coins::Value() == coins + 200; }, 10)) << "paid as the coins land";
  StepSeconds(2);
  EXPECT_EQ(Framework::Coins::Value(), coins + 200) << "and only once";

  ASSERT_TRUE(finish->m_NextButton->Click());
  EXPECT_EQ(Framework::Lift::LiftGameData::SavedFloor(), 2);
  EXPECT_EQ(Framework::SaveManager::SavedMap(), 0) << "one map: the index wraps";
  ASSERT_TRUE(StepUntil(
      [&] {
        Framework::GameMatch* match = Driver()->CurrentMatch();
        return match && match->IsActive();
      },
      10));
  EXPECT_EQ(Mode()->CompletedTasks(), 0) << "a fresh floor";
}

}  // namespace
}  // namespace LiftTest
