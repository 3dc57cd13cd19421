// A knocked-down character drawn in a real window (a virtual display in CI): the game's Bot template
// on a lit floor, hit, and photographed once it has settled, lying where its bones lie. The picture is
// written to $LIFT_SCREENSHOT_DIR/ragdoll_lying.png (the test's temporary folder without it).
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "character/BaseCharacter.h"
#include "character/PushableCharacter.h"
#include "character/Ragdoll.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/ForwardRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "tests/character/motion/WindowedMotionWorld.h"

namespace MotionTest {
namespace {

using Controller::Character::BaseCharacter;
using Controller::Character::Ragdoll;
using Engine::HumanBodyBones;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  /// Screen point (pixels from the bottom-left) to the colour there.
  Vector3 At(const Vector3& screen) const {
    const int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
    const int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return Vector3(p[0], p[1], p[2]) / 255.0f;
  }
};

Picture ReadPng(const std::string& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (data) p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
  stbi_image_free(data);
  return p;
}

class RagdollPictureTest : public WindowedMotionWorld {
 protected:
  RagdollPictureTest() : WindowedMotionWorld("Lift ragdoll", 640, 360) {}
};

TEST_F(RagdollPictureTest, AKnockedDownCharacterIsDrawnLyingOnTheFloor) {
  // A grey floor (solid and drawn), a sun, and a camera a few metres off looking down at the spot.
  SceneObject* floor = Box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
  floor->AddComponent<Engine::MeshFilter>()->SetPrimitive(Engine::PrimitiveType::Cube);
  floor->transform()->SetLocalScale({20, 0.2f, 20});
  floor->GetComponent<Engine::BoxCollider>()->m_Size = Vector3(1);
  auto grey = std::make_shared<Engine::Material>();
  grey->SetColor({0.55f, 0.58f, 0.62f});
  floor->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(grey);
  Engine::Physics::SyncTransforms();
  SceneObject* sun = SceneObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, 30, 0});
  sun->AddComponent<Engine::Light>()->SetShadows(Engine::Light::LightShadows::Soft);

  auto bot = Engine::Resources::Load<Engine::Template>("Templates/Characters/Bot");
  ASSERT_TRUE(bot);
  SceneObject* character = bot->Instantiate(Vector3(0), Engine::Euler(0, 0, 0));
  world.StepBy(0);
  StepSeconds(0.4f);
  // Left down longer than the game's 1.25 s, so the picture shows the body settled on the floor.
  auto* pushable = character->GetComponent<CharacterAbilities>()->GetAbility<Controller::Character::PushableCharacter>();
  ASSERT_NE(pushable, nullptr);
  pushable->m_RagdollStopDelay = 10;
  Toolkit::EventHandler::Execute<BaseCharacter*, Vector3>(character, Toolkit::CharacterEvents::OnCharacterPush, nullptr,
                                                          4000.0f * (Engine::Vec3::up + Engine::Vec3::forward));
  StepSeconds(3);
  auto* ragdoll = character->GetComponent<CharacterAbilities>()->GetAbility<Ragdoll>();
  ASSERT_TRUE(ragdoll && ragdoll->IsActive());
  Engine::Transform* hips = ragdoll->Animator()->GetBoneTransform(HumanBodyBones::Hips);
  const Vector3 body = hips->position();
  ASSERT_LT(body.y, 0.4f) << "lying";

  SceneObject* eye = SceneObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->transform()->SetPosition(body + Vector3(2.2f, 1.8f, -2.2f));
  eye->transform()->LookAt(body);
  auto* camera = eye->AddComponent<Engine::Camera>();

  const char* folder = std::getenv("LIFT_SCREENSHOT_DIR");
  const std::string path = (folder ? std::string(folder) + "/" : ::testing::TempDir()) + "ragdoll_lying.png";
  std::filesystem::remove(path);
  world.Step(1);
  ASSERT_TRUE(Engine::Screenshot::Capture(path));
  world.Step(1);
  ASSERT_EQ(Engine::Screenshot::lastResult(), Engine::Screenshot::Result::Written);
  const Picture pic = ReadPng(path);
  ASSERT_GT(pic.width, 0);

  // The body is drawn where its bones lie, on the floor: at the hips and the head the picture is not
  // the floor's colour, a metre and a half to the side it is.
  const Vector3 floorColour = pic.At(camera->WorldToScreenPoint(body + Vector3(-1.5f, -body.y, 1.5f)));
  Engine::Transform* head = ragdoll->Animator()->GetBoneTransform(HumanBodyBones::Head);
  for (Engine::Transform* bone : {hips, head}) {
    const Vector3 at = pic.At(camera->WorldToScreenPoint(bone->position()));
    EXPECT_GT(glm::length(at - floorColour), 0.08f) << bone->name() << " is not drawn where it lies";
  }
}

}  // namespace
}  // namespace MotionTest
