// The Office won from the real start scene "Game", through its buttons: start, play the floor, step
// into the elevator, the finish window opens with the win and pays 200 coins as they land, "Next"
// raises the floor, moves the map index on (wrapping with one map) and starts the next floor.
#include <vector>

#include "camera/CameraController.h"
#include "camera/FirstPerson.h"
#include "camera/ThirdPerson.h"
#include "character/LayerManager.h"
#include "character/PlayerCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/GameComponents.h"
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
  EXPECT_EQ(Framework::SaveManager::SavedMap(), 1) << "the next map of the list";
  ASSERT_TRUE(StepUntil(
      [&] {
        Framework::GameMatch* match = Driver()->CurrentMatch();
        return match && match->IsActive();
      },
      10));
  EXPECT_EQ(Map()->gameObject()->scene()->name(), "Warehouse");
  EXPECT_EQ(Mode()->CompletedTasks(), 0) << "a fresh floor";
}

/// The player's body parts the main camera draws (of renderers active, enabled, on a layer in its
/// culling mask; a skinned renderer draws each of its parts).
int DrawnBodyParts(Engine::SceneObject* player, const Engine::Camera* camera) {
  int drawn = 0;
  for (Engine::Renderer* r : player->GetComponentsInChildren<Engine::Renderer>(true)) {
    if (!r->gameObject()->activeInHierarchy() || !r->enabled() ||
        (camera->cullingMask() & (1 << r->gameObject()->layer())) == 0)
      continue;
    auto* skinned = dynamic_cast<Engine::SkinnedMeshRenderer*>(r);
    drawn += skinned ? static_cast<int>(skinned->parts().size()) : 1;
  }
  return drawn;
}

// A player who chose first person starts the next floor with the eye at the head of the skin worn
// and sees none of the body it stands in (the arms draw on the overlay camera); the body shows again
// in third person.
TEST_F(GameSceneTest, FirstPersonLooksFromTheHeadFromTheFirstFrameWithTheBodyHidden) {
  Controller::Camera::CameraController::SetIsFirstPersonSaved(true);
  ASSERT_NE(Engine::SceneManager::LoadScene("Game"), nullptr);
  auto* start = Engine::FindObjectOfType<Framework::UI::UIStartButton>(true);
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(start->Button()->Click());
  ASSERT_TRUE(StepUntil([&] { return Player() != nullptr; }, 10));
  auto* controller = Framework::GameComponents::Instance()->CameraController();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(dynamic_cast<Controller::Camera::FirstPerson*>(controller->ViewType()), nullptr);
  Step();  // the first frame the player is seen from

  const float eye = controller->transform()->position().y - Player()->transform()->position().y;
  EXPECT_GT(eye, 1.5f) << "at the head of a 1.8 m character";
  EXPECT_LT(eye, 1.8f);
  const Engine::Camera* camera = controller->Camera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(DrawnBodyParts(Player()->gameObject(), camera), 0) << "no part of the player's own body in view";

  controller->SetViewType<Controller::Camera::ThirdPerson>();
  Step();
  EXPECT_GE(DrawnBodyParts(Player()->gameObject(), camera), 15) << "the whole body in third person";
}

}  // namespace
}  // namespace LiftTest
