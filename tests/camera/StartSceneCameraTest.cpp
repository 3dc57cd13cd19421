// The camera as the start scene authors it: the object reads without an error, its views come out as
// the camera's classes (not the motor's movement types of the same short names) and it follows a
// character from behind in third person and at the head in first person.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "tests/camera/CameraTestWorld.h"

namespace CameraTest {
namespace {

using Controller::Camera::FirstPerson;
using Controller::Camera::Ragdoll;
using Controller::Camera::ThirdPerson;

std::filesystem::path AssetsRoot() {
  const char* assets = std::getenv("LIFT_ASSETS");
  return assets && *assets ? std::filesystem::path(assets) : std::filesystem::path("assets");
}

/// The node of the start scene's top-level object called `name` (null when there is none).
nlohmann::json SceneObjectNode(const std::string& name) {
  std::ifstream in(AssetsRoot() / "Scenes" / "Game.json");
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (scene.is_object() && scene.contains("objects"))
    for (const auto& node : scene["objects"])
      if (node.value("name", "") == name) return node;
  return nullptr;
}

class StartSceneCameraTest : public CameraWorld {
 protected:
  /// Instantiates one node as a template would, failing the test on any logged error.
  SceneObject* Build(const nlohmann::json& node, const std::string& file) {
    Engine::Template object;
    Engine::LogCapture log;
    EXPECT_TRUE(object.Parse({{"$type", "Template"}, {"root", node}}, file));
    SceneObject* built = object.Instantiate();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries().front().message);
    return built;
  }
};

TEST_F(StartSceneCameraTest, TheAuthoredCameraReadsWithItsThreeViews) {
  const nlohmann::json node = SceneObjectNode("Camera");
  ASSERT_TRUE(node.is_object()) << "the start scene has no top-level \"Camera\" object";
  SceneObject* object = Build(node, "Scenes/Game.json");
  ASSERT_NE(object, nullptr);
  auto* controller = object->GetComponent<CameraController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controller->Camera(), nullptr);
  EXPECT_NE(object->GetComponent<Engine::AudioListener>(), nullptr);
  const int overlay = 1 << Controller::Character::LayerManager::OverlayLayer;
  EXPECT_EQ(controller->Camera()->cullingMask() & overlay, 0);  // the first-person parts are not drawn twice

  ASSERT_EQ(controller->ViewTypes().size(), 3u);
  EXPECT_NE(dynamic_cast<FirstPerson*>(controller->ViewTypes()[0].get()), nullptr);
  EXPECT_EQ(std::type_index(typeid(*controller->ViewTypes()[1])), std::type_index(typeid(ThirdPerson)));
  EXPECT_NE(dynamic_cast<Ragdoll*>(controller->ViewTypes()[2].get()), nullptr);
  EXPECT_EQ(controller->FindViewType<FirstPerson>()->m_FirstPersonCameraBoneParent, Engine::HumanBodyBones::Head);

  Engine::Camera* fpCamera = controller->FirstPersonCamera();
  ASSERT_NE(fpCamera, nullptr);
  EXPECT_FALSE(fpCamera->gameObject()->activeSelf());
  EXPECT_EQ(fpCamera->cullingMask(), overlay);
  EXPECT_EQ(fpCamera->clearFlags(), Engine::Camera::ClearFlags::Depth);
  EXPECT_GT(fpCamera->depth(), controller->Camera()->depth());

  // Third person behind and above a character facing +z; first person at its head.
  TestCharacter c = MakeCharacter({0, 0, 0}, 0, /*humanoid=*/true);
  controller->AttachCharacter(c.motor);
  Toolkit::EventHandler::Execute<Controller::Character::CharacterSkin*>(
      c.object, Toolkit::CharacterEvents::OnCharacterSkinChanged, nullptr);
  controller->SetViewType<ThirdPerson>();
  const Vector3 behind = controller->transform()->position();
  EXPECT_LT(behind.z, -1.5f);
  EXPECT_GT(behind.y, 1.5f);
  controller->SetViewType<FirstPerson>();
  controller->Move(0, 0, {0, 0});  // the frame's move places it
  EXPECT_NEAR(Engine::Magnitude(controller->transform()->position() - c.head->position()), 0, 0.2f);
  EXPECT_EQ(fpCamera->transform()->parent(), c.head);
  EXPECT_TRUE(fpCamera->gameObject()->activeSelf());
}

TEST_F(StartSceneCameraTest, ViewsAndMovementTypesOfTheSameShortNameEachReadIntoTheirOwnArrays) {
  const nlohmann::json motorNode = {
      {"name", "Character"},
      {"components",
       {{{"$type", "CapsuleCollider"}},
        {{"$type", "Rigidbody"}, {"m_IsKinematic", true}},
        {{"$type", "CharacterLocomotion"},
         {"m_MovementTypes", {{{"$type", "FirstPerson"}}, {{"$type", "ThirdPerson"}, {"m_RotationSpeed", 7}}}}}}}};
  SceneObject* character = Build(motorNode, "fixture character");
  auto* motor = character->GetComponent<CharacterLocomotion>();
  ASSERT_EQ(motor->MovementTypes().size(), 2u);
  EXPECT_NE(dynamic_cast<Controller::Character::MovementTypes::FirstPerson*>(motor->MovementTypes()[0].get()), nullptr);
  auto* turning = dynamic_cast<Controller::Character::MovementTypes::ThirdPerson*>(motor->MovementTypes()[1].get());
  ASSERT_NE(turning, nullptr);
  EXPECT_FLOAT_EQ(turning->m_RotationSpeed, 7);

  const nlohmann::json cameraNode = {
      {"name", "Camera"},
      {"components",
       {{{"$type", "CameraController"},
         {"m_ViewTypes",
          {{{"$type", "FirstPerson"}, {"m_LookDownOffset", {0, 0, 0.3}}},
           {{"$type", "Controller.Camera.ThirdPerson"}, {"m_LookOffset", {0, 0, -2}}}}}}}}};
  auto* controller = Build(cameraNode, "fixture camera")->GetComponent<CameraController>();
  ASSERT_EQ(controller->ViewTypes().size(), 2u);
  auto* first = dynamic_cast<FirstPerson*>(controller->ViewTypes()[0].get());
  ASSERT_NE(first, nullptr);
  ExpectNear(first->m_LookDownOffset, {0, 0, 0.3f});
  auto* third = dynamic_cast<ThirdPerson*>(controller->ViewTypes()[1].get());
  ASSERT_NE(third, nullptr);
  ExpectNear(third->m_LookOffset, {0, 0, -2});

  // The base class is not a view of its own.
  Engine::LogCapture log;
  const nlohmann::json baseNode = {
      {"name", "Camera"},
      {"components", {{{"$type", "CameraController"}, {"m_ViewTypes", {{{"$type", "ViewType"}}}}}}}};
  Engine::Template object;
  object.Parse({{"$type", "Template"}, {"root", baseNode}}, "fixture base view");
  auto* refused = object.Instantiate()->GetComponent<CameraController>();
  EXPECT_TRUE(refused->ViewTypes().empty());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace CameraTest
