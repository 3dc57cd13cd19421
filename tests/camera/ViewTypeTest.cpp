// The view types: pitch limits and unbounded yaw, the third-person wall check, the first-person eye,
// look-down offset and wall check, the anchors and the first-person camera on the head bone (and the
// fallback without a humanoid rig), skin changes, and the crouch tween.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/camera/CameraTestWorld.h"

namespace CameraTest {
namespace {

using Controller::Camera::FirstPerson;
using Controller::Camera::Ragdoll;
using Controller::Camera::ThirdPerson;
using Controller::Camera::ViewType;

TEST(ViewTypeRotate, PitchStaysWithinItsLimitsAndYawGrowsUnwrapped) {
  struct Case {
    float minLimit, maxLimit;
    float startYaw, startPitch;
    float deltaYaw, deltaPitch;
    Engine::Vector2 lookDelta;
    float yaw, pitch;
  };
  const Case cases[] = {
      {-72, 72, 0, 0, 10, 50, {0, 0}, 10, 50},          // inside the limits
      {-72, 72, 0, 50, 0, 30, {0, 0}, 0, 72},           // down past the limit
      {-72, 72, 0, 0, 0, -100, {0, 0}, 0, -72},         // up past the limit
      {-72, 72, 0, -72, 0, -1, {0, 0}, 0, -72},         // already at the limit
      {-72, 72, 0, 10, 0, 5, {2, 3}, 2, 18},            // the look delta adds to both
      {-72, 72, 0, 70, 0, 0, {0, 5}, 0, 72},            // the look delta is clamped too
      {-72, 72, 350, 0, 20, 0, {0, 0}, 370, 0},         // yaw does not wrap
      {-72, 72, -170, 0, -400, 0, {-30, 0}, -600, 0},   // nor below
      {-30, 60, 0, 0, 0, 90, {0, 0}, 0, 60},            // authored limits
      {-30, 60, 0, 0, 0, -90, {0, 0}, 0, -30},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << "start (" << test.startYaw << ", " << test.startPitch << ") + ("
                                      << test.deltaYaw << ", " << test.deltaPitch << ")");
    ThirdPerson view;
    view.m_MinPitchLimit = test.minLimit;
    view.m_MaxPitchLimit = test.maxLimit;
    view.Activate(test.startYaw, test.startPitch);
    const Engine::Quaternion rotation = view.Rotate(test.deltaYaw, test.deltaPitch, test.lookDelta);
    EXPECT_FLOAT_EQ(view.Yaw(), test.yaw);
    EXPECT_FLOAT_EQ(view.Pitch(), test.pitch);
    ExpectNear(rotation * Engine::Vec3::forward, Engine::Euler(test.pitch, test.yaw, 0) * Engine::Vec3::forward);
  }
}

TEST(ViewTypeDefaults, EveryViewStartsWithTheSharedDefaults) {
  const std::unique_ptr<ViewType> views[] = {std::make_unique<FirstPerson>(), std::make_unique<ThirdPerson>(),
                                             std::make_unique<Ragdoll>()};
  for (const auto& view : views) {
    SCOPED_TRACE(view->TypeName());
    EXPECT_FLOAT_EQ(view->m_NearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(view->m_MinPitchLimit, -72);
    EXPECT_FLOAT_EQ(view->m_MaxPitchLimit, 72);
    EXPECT_EQ(view->m_CollisionLayerMask, 1);
    EXPECT_FLOAT_EQ(view->m_CollisionRadius, 0.05f);
    EXPECT_FLOAT_EQ(view->Yaw(), 0);
    EXPECT_FLOAT_EQ(view->Pitch(), 0);
  }
}

class ThirdPersonTest : public CameraWorld {};

TEST_F(ThirdPersonTest, AWallBetweenHeadAndCameraPullsTheCameraInFrontOfIt) {
  // Character at the origin facing +z, level camera: the free spot is (0.4, 1.6, -3). A wall across
  // the way behind the head has its near face at z = -1.4.
  struct Case {
    const char* what;
    bool wall;
    bool trigger;
    int layer;
    bool pulledIn;
  };
  const Case cases[] = {
      {"open space", false, false, 0, false},
      {"a solid wall", true, false, 0, true},
      {"a trigger volume", true, true, 0, false},
      {"a wall on a layer the camera does not see", true, false, 8, false},
  };
  ViewSetup setup;
  setup.thirdPersonDefaultPitch = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    CameraController* controller = MakeController(true, setup);
    TestCharacter c = MakeCharacter();
    SceneObject* wall = nullptr;
    if (test.wall) {
      wall = Box("Wall", {0, 1.6f, -1.5f}, {4, 4, 0.2f}, test.layer);
      wall->GetComponent<Engine::BoxCollider>()->SetIsTrigger(test.trigger);
      Engine::Physics::SyncTransforms();
    }
    controller->AttachCharacter(c.motor);
    controller->SetViewType<ThirdPerson>();
    const Vector3 camera = controller->transform()->position();
    if (test.pulledIn) {
      // Hit point on the face plus the normal (+z) times the 0.05 m radius, along the line from the
      // anchor: x = 0.4 × 1.35 / 3.
      ExpectNear(camera, {0.18f, 1.6f, -1.35f}, 2e-3f);
    } else {
      ExpectNear(camera, {0.4f, 1.6f, -3});
    }
    Engine::DestroyImmediate(controller->gameObject());
    Engine::DestroyImmediate(c.object);
    if (wall) Engine::DestroyImmediate(wall);
  }
}

TEST_F(ThirdPersonTest, TheCameraOrbitsWithTheLookInput) {
  ViewSetup setup;
  setup.thirdPersonDefaultPitch = 0;
  setup.lookOffset = {0, 0, -3};
  CameraController* controller = MakeController(true, setup);
  TestCharacter c = MakeCharacter({1, 0, 1}, 0);
  controller->AttachCharacter(c.motor);
  controller->SetViewType<ThirdPerson>();
  const Vector3 anchor(1, 1.6f, 1);
  controller->Move(90, 0, {0, 0});  // the camera swings round to the character's left side
  ExpectNear(controller->transform()->position(), anchor + Vector3(-3, 0, 0));
  controller->Move(0, 30, {0, 0});  // looking down from above
  const float rad = 30 * Engine::Mathf::Deg2Rad;
  ExpectNear(controller->transform()->position(), anchor + Vector3(-3 * std::cos(rad), 3 * std::sin(rad), 0));
}

class FirstPersonTest : public CameraWorld {};

TEST_F(FirstPersonTest, TheEyeMovesByTheLookDownOffsetAsThePlayerLooksDown) {
  // A humanoid facing +z: the head bone is at (0, 1.6, 0.05) in the character's space.
  struct Case {
    float pitch;
    float share;  // of m_LookDownOffset: the smooth step of pitch / 72
  };
  const Case cases[] = {{0, 0}, {-40, 0}, {36, 0.5f}, {18, 0.15625f}, {72, 1}};
  CameraController* controller = MakeController();
  TestCharacter c = MakeCharacter({2, 0, 3}, 0, /*humanoid=*/true);
  controller->AttachCharacter(c.motor);
  Toolkit::EventHandler::Execute<Controller::Character::CharacterSkin*>(
      c.object, Toolkit::CharacterEvents::OnCharacterSkinChanged, nullptr);
  auto* first = controller->FindViewType<FirstPerson>();
  ExpectNear(first->OriginalAnchorPosition(), {0, 1.6f, 0.05f});
  controller->SetViewType<FirstPerson>();
  const Vector3 eye(2, 1.6f, 3.05f);
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << "pitch " << test.pitch);
    controller->Move(0, test.pitch - first->Pitch(), {0, 0});
    const Vector3 forward = Engine::Euler(test.pitch, 0, 0) * Engine::Vec3::forward;
    ExpectNear(controller->transform()->position(), eye + forward * (0.2f * test.share));
  }
}

TEST_F(FirstPersonTest, AFloorCloseUnderTheHeadKeepsTheNearClipPlaneOutOfIt) {
  CameraController* controller = MakeController();
  TestCharacter c = MakeCharacter({0, 0, 0}, 0, /*humanoid=*/true);
  controller->AttachCharacter(c.motor);
  Toolkit::EventHandler::Execute<Controller::Character::CharacterSkin*>(
      c.object, Toolkit::CharacterEvents::OnCharacterSkinChanged, nullptr);
  controller->SetViewType<FirstPerson>();
  // A slab whose top is 0.15 m under the eye, looking fully down: the sweep of the 0.05 m sphere from
  // the head touches it after (0.15 - 0.05) / sin 72° and the camera stops the 0.05 m near plane short.
  Box("Slab", {0, 1.45f - 0.5f, 0.5f}, {2, 1, 2});
  controller->Move(0, 72, {0, 0});
  const Vector3 eye(0, 1.6f, 0.05f);
  const Vector3 forward = Engine::Euler(72, 0, 0) * Engine::Vec3::forward;
  const float hitDistance = 0.1f / std::sin(72 * Engine::Mathf::Deg2Rad);
  ExpectNear(controller->transform()->position(), eye + forward * (hitDistance - 0.05f), 2e-3f);
}

TEST_F(FirstPersonTest, TheFirstPersonCameraRidesOnTheHeadBoneOnlyWithAHumanoidRig) {
  for (const bool humanoid : {true, false}) {
    SCOPED_TRACE(humanoid ? "humanoid" : "no humanoid rig");
    CameraController* controller = MakeController();
    Engine::Transform* fpCamera = controller->FirstPersonCamera()->transform();
    TestCharacter c = MakeCharacter({1, 0, 1}, 45, humanoid);
    controller->AttachCharacter(c.motor);
    auto* first = controller->FindViewType<FirstPerson>();
    auto* ragdoll = controller->FindViewType<Ragdoll>();
    auto* third = controller->FindViewType<ThirdPerson>();
    EXPECT_EQ(first->CharacterAnchor(), humanoid ? c.head : c.visual);
    EXPECT_EQ(ragdoll->CharacterAnchor(), humanoid ? c.spine : c.visual);
    EXPECT_EQ(third->CharacterAnchor(), c.visual);

    controller->SetViewType<FirstPerson>();
    EXPECT_TRUE(fpCamera->gameObject()->activeSelf());
    if (humanoid) {
      EXPECT_EQ(fpCamera->parent(), c.head);
      ExpectNear(fpCamera->localPosition(), {0, 0.05f, 0.1f});  // its authored pose, now on the head
      EXPECT_NEAR(Engine::QuaternionAngle(fpCamera->localRotation(), Engine::Quaternion(1, 0, 0, 0)), 0, 1e-3f);
    } else {
      EXPECT_EQ(fpCamera->parent(), controller->transform());
    }
    // Without a head the camera still works: at the visual root plus the anchor offset.
    controller->Move(0, 0, {0, 0});
    if (!humanoid) ExpectNear(controller->transform()->position(), {1, 0, 1});

    Engine::DestroyImmediate(controller->gameObject());
    Engine::DestroyImmediate(c.object);
    CameraController::ResetStatics();
  }
}

TEST_F(FirstPersonTest, AnInactiveViewStillTakesTheNewSkinsAnchor) {
  CameraController* controller = MakeController();
  TestCharacter c = MakeCharacter({0, 0, 0}, 0, /*humanoid=*/true);
  controller->AttachCharacter(c.motor);
  controller->SetViewType<ThirdPerson>();
  Engine::Transform* fpCamera = controller->FirstPersonCamera()->transform();
  EXPECT_EQ(fpCamera->parent(), controller->transform());

  // A taller skin: a new rig whose head sits at 1.9 m, the animator rebound to it.
  Engine::DestroyImmediate(c.visual->Find("Hips")->gameObject());
  Engine::Transform* hips = SceneObject::Create("Hips", c.visual)->transform();
  hips->SetLocalPosition({0, 1.2f, 0});
  Engine::Transform* spine = SceneObject::Create("Spine", hips)->transform();
  spine->SetLocalPosition({0, 0.3f, 0});
  Engine::Transform* head = SceneObject::Create("Head", spine)->transform();
  head->SetLocalPosition({0, 0.4f, 0});
  c.object->GetComponent<Engine::Animator>()->Rebind();
  Toolkit::EventHandler::Execute<Controller::Character::CharacterSkin*>(
      c.object, Toolkit::CharacterEvents::OnCharacterSkinChanged, nullptr);

  auto* first = controller->FindViewType<FirstPerson>();
  EXPECT_EQ(first->CharacterAnchor(), head);
  ExpectNear(first->OriginalAnchorPosition(), {0, 1.9f, 0});
  EXPECT_EQ(controller->FindViewType<Ragdoll>()->CharacterAnchor(), spine);
  // The skin change re-parents the first-person camera even while first person is not active.
  EXPECT_EQ(fpCamera->parent(), head);
  EXPECT_FALSE(fpCamera->gameObject()->activeSelf());
}

class CrouchTest : public CameraWorld {
 protected:
  int AbilityListeners(const TestCharacter& c) const {
    const auto* list =
        Toolkit::EventHandler::GetActionList(c.object, Toolkit::CharacterEvents::OnCharacterAbilityActive);
    return list ? static_cast<int>(list->entries.size()) : 0;
  }
};

TEST_F(CrouchTest, TheAnchorOffsetTweensToTheCrouchAndBack) {
  ViewSetup setup;
  setup.thirdPersonDefaultPitch = 0;
  CameraController* controller = MakeController(true, setup);
  TestCharacter c = MakeCharacter();
  controller->AttachCharacter(c.motor);
  controller->SetViewType<ThirdPerson>();
  auto* third = controller->FindViewType<ThirdPerson>();
  auto* first = controller->FindViewType<FirstPerson>();
  auto* crouch = c.abilities->GetAbility<Controller::Character::HeightChange>();

  ASSERT_TRUE(c.abilities->TryStartAbility(crouch, true));
  world.StepSeconds(0.15f);
  EXPECT_LT(third->AnchorOffset().y, 1.6f);
  EXPECT_GT(third->AnchorOffset().y, 1.1f);
  world.StepSeconds(0.2f);
  ExpectNear(third->AnchorOffset(), {0, 1.1f, 0});
  ExpectNear(first->AnchorOffset(), {0, 0, 0});  // the inactive view does not crouch
  controller->Move(0, 0, {0, 0});
  EXPECT_NEAR(controller->transform()->position().y, 1.1f, 1e-4f);

  ASSERT_TRUE(c.abilities->TryStopAbility(crouch, true));
  world.StepSeconds(0.35f);
  ExpectNear(third->AnchorOffset(), {0, 1.6f, 0});
}

TEST_F(CrouchTest, OnlyTheActiveViewListensAndOnlyOnce) {
  CameraController* controller = MakeController();
  TestCharacter c = MakeCharacter();
  const int baseline = AbilityListeners(c);  // the ability set's own
  controller->AttachCharacter(c.motor);
  EXPECT_EQ(AbilityListeners(c), baseline);
  for (int round = 0; round < 3; ++round) {
    controller->SetViewType<FirstPerson>();
    controller->SetViewType<ThirdPerson>();
    controller->SetViewType<Ragdoll>();
  }
  controller->SetViewType<FirstPerson>();
  EXPECT_EQ(AbilityListeners(c), baseline + 1);
  EXPECT_TRUE(controller->FindViewType<FirstPerson>()->IsActivated());
  EXPECT_FALSE(controller->FindViewType<ThirdPerson>()->IsActivated());

  auto* crouch = c.abilities->GetAbility<Controller::Character::HeightChange>();
  c.abilities->TryStartAbility(crouch, true);
  world.StepSeconds(0.35f);
  ExpectNear(controller->FindViewType<FirstPerson>()->AnchorOffset(), {0, -0.4f, 0});
  ExpectNear(controller->FindViewType<ThirdPerson>()->AnchorOffset(), {0, 1.6f, 0});

  controller->AttachCharacter(nullptr);
  EXPECT_EQ(AbilityListeners(c), baseline);
}

}  // namespace
}  // namespace CameraTest
