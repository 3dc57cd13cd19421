// A character hanging from a ledge drawn in a real window (a virtual display in CI): the Warehouse map
// as the game loads it, the game's Player template in the air before the mezzanine's 3 m face, caught
// and photographed half way up its climb. The picture is written to $LIFT_SCREENSHOT_DIR/hanging.png
// (the test's temporary folder without it).
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "character/Hang.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/ForwardRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "framework/FrameworkData.h"
#include "tests/character/motion/WindowedMotionWorld.h"

namespace MotionTest {
namespace {

using Controller::Character::Hang;

Vector3 ColourAt(const std::string& path, const Vector3& screen) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (!data) return Vector3(-1);
  const int x = std::clamp(static_cast<int>(screen.x), 0, w - 1);
  const int y = std::clamp(h - 1 - static_cast<int>(screen.y), 0, h - 1);
  const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
  const Vector3 colour = Vector3(p[0], p[1], p[2]) / 255.0f;
  stbi_image_free(data);
  return colour;
}

class HangPictureTest : public WindowedMotionWorld {
 protected:
  HangPictureTest() : WindowedMotionWorld("Lift hang", 800, 450) {}
};

TEST_F(HangPictureTest, ACharacterHangingFromTheMezzanineIsDrawnAgainstItsWall) {
  {
    Engine::LogCapture quiet;  // the map without its mode: no machines, said at error level
    ASSERT_NE(Engine::SceneManager::LoadScene("Warehouse", Engine::LoadSceneMode::Additive), nullptr);
  }
  // A player who has named themselves, so making the character draws no nickname number and the
  // random source hands out the skin (and with it the rig's proportions) this picture was framed for.
  Framework::FrameworkData::SetNickname("Climber");
  TestCharacter c = Spawn("Player", {-10.6f, 0.8f, 4}, 270);
  ASSERT_TRUE(c.abilities);
  Hang* hang = c.Get<Hang>();
  for (int i = 0; i < 5 && !hang->IsActive(); ++i) StepFixed();
  ASSERT_TRUE(hang->IsActive());
  StepSeconds(0.45f);  // half way up
  ASSERT_TRUE(hang->IsActive());

  auto* animator = c.object->GetComponent<Engine::Animator>();
  ASSERT_NE(animator, nullptr);
  Engine::Transform* chest = animator->GetBoneTransform(Engine::HumanBodyBones::Chest);
  ASSERT_NE(chest, nullptr);
  const Vector3 body = chest->position();
  SceneObject* eye = SceneObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->transform()->SetPosition(body + Vector3(3.2f, 0.6f, -2.6f));
  eye->transform()->LookAt(body + Vector3(0, 0.2f, 0));
  auto* camera = eye->AddComponent<Engine::Camera>();

  const char* folder = std::getenv("LIFT_SCREENSHOT_DIR");
  const std::string path = (folder ? std::string(folder) + "/" : ::testing::TempDir()) + "hanging.png";
  std::filesystem::remove(path);
  world.Step(1);
  ASSERT_TRUE(Engine::Screenshot::Capture(path));
  world.Step(1);
  ASSERT_EQ(Engine::Screenshot::lastResult(), Engine::Screenshot::Result::Written);
  // The body is drawn before the wall: at the chest the picture is not the wall's colour, which it is
  // a metre and a half along the wall.
  const Vector3 wall = ColourAt(path, camera->WorldToScreenPoint(Vector3(-11.0f, body.y, body.z + 1.5f)));
  const Vector3 atChest = ColourAt(path, camera->WorldToScreenPoint(body));
  ASSERT_GE(wall.x, 0) << "the picture cannot be read";
  EXPECT_GT(glm::length(atChest - wall), 0.08f);
}

}  // namespace
}  // namespace MotionTest
