// The Office won from the real start scene "Game", through its buttons: start, play the floor, step
// into the elevator, the finish window opens with the win and pays 200 coins as they land, "Next"
// raises the floor, moves the map index on (wrapping with one map) and starts the next floor.
#include <string>
#include <vector>

#include "camera/CameraController.h"
#include "camera/FirstPerson.h"
#include "camera/ThirdPerson.h"
#include "character/LayerManager.h"
#include "character/PlayerCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "ui/OffScreenIndicator.h"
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

/// Every graphic drawn on a screen canvas whose rectangle leaves the screen, by path.
std::vector<std::string> ClippedGraphics(Engine::Vector2 screen) {
  std::vector<std::string> clipped;
  for (const Engine::Graphic* graphic : Engine::UiSystem::graphics()) {
    const Engine::SceneObject* object = graphic->gameObject();
    if (!object->activeInHierarchy() || !graphic->enabled()) continue;
    // The goal markers slide along the border by design (kept clear of the buttons, tested apart).
    if (object->GetComponentInParent<Framework::UI::OffScreenIndicator>()) continue;
    const auto* canvas = object->GetComponentInParent<Engine::Canvas>();
    if (!canvas || canvas->rootCanvas()->m_RenderMode != Engine::Canvas::RenderMode::ScreenSpaceOverlay) continue;
    Engine::Vector3 corners[4];
    Engine::RectTransform::Of(const_cast<Engine::SceneObject*>(object))->GetWorldCorners(corners);
    const float slack = 0.5f;
    for (const Engine::Vector3& c : corners)
      if (c.x < -slack || c.y < -slack || c.x > screen.x + slack || c.y > screen.y + slack) {
        std::string path = object->name();
        for (const Engine::Transform* p = object->transform()->parent(); p; p = p->parent())
          path = p->gameObject()->name() + "/" + path;
        clipped.push_back(path);
        break;
      }
  }
  return clipped;
}

// The power-up price tags were cut off by the bottom edge at 1280 x 720. At 16:9, 4:3 and 21:9 every
// piece of the floor's HUD, and the in-match buttons, lies inside the screen.
TEST_F(GameSceneTest, NothingOfTheHudIsClippedAtSixteenByNineFourByThreeAndTwentyOneByNine) {
  ASSERT_NE(Engine::SceneManager::LoadScene("Game"), nullptr);
  auto* start = Engine::FindObjectOfType<Framework::UI::UIStartButton>(true);
  ASSERT_TRUE(start->Button()->Click());
  ASSERT_TRUE(StepUntil(
      [&] {
        Framework::GameMatch* match = Driver()->CurrentMatch();
        return match && match->IsActive();
      },
      10));
  for (const Engine::Vector2 screen : {Engine::Vector2(1280, 720), Engine::Vector2(1024, 768), Engine::Vector2(1720, 720)}) {
    Engine::Screen::SetResolution(static_cast<int>(screen.x), static_cast<int>(screen.y));
    Step();
    EXPECT_EQ(ClippedGraphics(screen), std::vector<std::string>{}) << screen.x << " x " << screen.y;
  }
  Engine::Screen::SetResolution(1920, 1080);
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
