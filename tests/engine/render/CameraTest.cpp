// Camera maths without a window: projection to the screen and back, rays, aspect, the main camera.
#include <functional>

#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace Engine::RenderTests {
namespace {

class CameraTest : public RenderTest {};

// Compares each component on its own with the same tolerance. Failures do not stop the test, so
// the remaining cases still run, and the label tells which one failed.
void ExpectNear(const Vector3& a, const Vector3& b, float eps, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Takes points from world to screen and viewport space and back. The depth in z must equal the
// local z in world units, since the way back needs it to find the point along the view.
TEST_F(CameraTest, ScreenPointsRoundTripForEveryKindOfCamera) {
  struct Case {
    const char* name;
    Vector3 position, euler;
    bool orthographic;
    Vector4 rect;
  };
  const Case cases[] = {
      {"perspective at the origin", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
      {"perspective turned and tilted", {3, 2, -5}, {20, -35, 10}, false, {0, 0, 1, 1}},
      {"perspective in the right half", {1, 1, 1}, {0, 90, 0}, false, {0.5f, 0, 0.5f, 1}},
      {"orthographic looking down", {0, 10, 0}, {90, 0, 0}, true, {0, 0, 1, 1}},
  };
  const Vector3 points[] = {{0.5f, 0.2f, 8}, {-3, 1, 4}, {2, -1, 20}, {0, 0, 1}};
  for (const Case& c : cases) {
    Camera* cam = MakeCamera(c.position, c.euler);
    cam->SetOrthographic(c.orthographic);
    cam->SetRect(c.rect);
    for (Vector3 local : points) {
      // Points placed in front of the camera, whatever its pose.
      Vector3 world = cam->transform()->TransformPoint(local);
      Vector3 screen = cam->WorldToScreenPoint(world);
      EXPECT_NEAR(screen.z, local.z, 1e-3f) << c.name;
      // World positions are compared in units, screen positions below in pixels, hence the looser
      // tolerance there.
      ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f, c.name);
      Vector3 viewport = cam->WorldToViewportPoint(world);
      ExpectNear(cam->ViewportToWorldPoint(viewport), world, 2e-3f, c.name);
      ExpectNear(cam->ViewportToScreenPoint(viewport), screen, 1e-2f, c.name);
    }
    Destroy(cam->gameObject());
    world().Step();
  }
}

// A camera keeps its projection between calls: after each change of its pose (its own or a parent's)
// or of a projection setting, its answer is that of a fresh camera set up the same way.
TEST_F(CameraTest, AKeptProjectionFollowsEveryChange) {
  SceneObject* rig = SceneObject::Create("Rig");
  Camera* cam = MakeCamera({0, 1, -4}, {10, 20, 0});
  cam->transform()->SetParent(rig->transform(), true);
  const Vector3 point(0.7f, 1.3f, 6);
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes build on each other, so their order counts: the field of view is changed while the
  // camera is still in perspective, and the orthographic size after the switch, because each
  // setting acts in its own mode.
  const Change changes[] = {
      {"nothing", [] {}},
      {"moved", [&] { cam->transform()->SetPosition({1, 2, -3}); }},
      {"turned", [&] { cam->transform()->SetEulerAngles({-5, 40, 3}); }},
      {"parent moved", [&] { rig->transform()->SetPosition({0.5f, 0, 0.25f}); }},
      {"field of view", [&] { cam->SetFieldOfView(35); }},
      {"screen rectangle", [&] { cam->SetRect({0, 0, 0.5f, 1}); }},
      {"orthographic", [&] { cam->SetOrthographic(true); }},
      {"orthographic size", [&] { cam->SetOrthographicSize(2.5f); }},
  };
  for (const Change& c : changes) {
    cam->WorldToScreenPoint(point);  // keeps the projection as it was
    c.apply();
    // The fresh camera has no parent and takes the world pose, so a move of the rig must show up
    // in the kept camera's answer as well.
    Camera* fresh = MakeCamera(cam->transform()->position(), cam->transform()->eulerAngles(), "Fresh");
    fresh->SetFieldOfView(cam->fieldOfView());
    fresh->SetRect(cam->rect());
    fresh->SetOrthographic(cam->orthographic());
    fresh->SetOrthographicSize(cam->orthographicSize());
    ExpectNear(cam->WorldToScreenPoint(point), fresh->WorldToScreenPoint(point), 1e-3f, c.what);
    Destroy(fresh->gameObject());
    world().Step();
  }
}

TEST_F(CameraTest, ScreenPointsArePixelsFromTheBottomLeftAndNotMirrored) {
  Camera* cam = MakeCamera({0, 0, 0});
  cam->SetFieldOfView(60);
  EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);
  // The test screen is 800 x 600, so a point straight ahead lands at (400, 300), with its distance
  // of 10 as the depth.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {400, 300, 10}, 1e-3f, "centre");
  // The top edge of the view is half the field of view up.
  const float top = 10 * std::tan(30 * Mathf::Deg2Rad);
  ExpectNear(cam->WorldToScreenPoint({0, top, 10}), {400, 600, 10}, 1e-2f, "top edge");
  // At depth 10 the top edge is 10 * tan(30°), about 5.77 up. The right edge is wider by the
  // aspect of 4/3, about 7.70.
  ExpectNear(cam->WorldToScreenPoint({top * 800 / 600.0f, 0, 10}), {800, 300, 10}, 1e-2f, "right edge");
  // Behind the camera the depth is negative (screen-edge indicators mirror such points).
  EXPECT_LT(cam->WorldToScreenPoint({1, 1, -5}).z, 0);
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
  Camera* cam = MakeCamera({1, 2, 3}, {15, 40, 0});
  cam->SetNearClipPlane(0.5f);
  const Vector3 target = cam->transform()->TransformPoint({2, -1, 12});
  const Vector3 screen = cam->WorldToScreenPoint(target);
  Ray ray = cam->ScreenPointToRay(screen);
  // The dot products below measure distance along the ray only if its direction has length 1.
  EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
  // The near distance is measured along the camera's forward axis, not along the slanted ray, so
  // the offset is projected onto forward first.
  EXPECT_NEAR(glm::dot(ray.origin - cam->transform()->position(), cam->transform()->forward()), 0.5f, 1e-4f);
  // The target lies on the ray.
  const float along = glm::dot(target - ray.origin, ray.direction);
  // GetPoint(along) is the point of the ray nearest to the target, and equals the target only if
  // the ray passes through it.
  ExpectNear(ray.GetPoint(along), target, 1e-3f, "perspective ray");

  cam->SetOrthographic(true);
  // Without perspective the screen point shifts the ray's origin and leaves its direction alone.
  Ray ortho = cam->ScreenPointToRay(cam->WorldToScreenPoint(target));
  ExpectNear(ortho.direction, cam->transform()->forward(), 1e-5f, "orthographic rays are parallel");
  ExpectNear(ortho.GetPoint(glm::dot(target - ortho.origin, ortho.direction)), target, 1e-3f, "orthographic ray");
}

TEST_F(CameraTest, AspectAndPixelRectFollowTheScreenOrTheTargetTexture) {
  Camera* cam = MakeCamera({0, 0, 0});
  cam->SetRect({0.25f, 0.5f, 0.5f, 0.5f});
  const Vector4 r = cam->pixelRect();
  // The rect holds fractions of the target as x, y, width, height: 0.25 * 800 = 200 and 0.5 * 600
  // = 300. The aspect comes from this pixel area, not from the whole screen.
  EXPECT_EQ(r, Vector4(200, 300, 400, 300));
  EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 300.0f);
  cam->SetTargetTexture(std::make_shared<RenderTexture>(256, 512));
  // The same fractions now apply to the 256 x 512 texture, giving 128 x 256 pixels and an aspect
  // of 0.5.
  EXPECT_EQ(cam->pixelRect(), Vector4(64, 256, 128, 256));
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
  // A rect reaching past the edge is cut at it.
  cam->SetTargetTexture(nullptr);
  cam->SetRect({0.5f, 0, 1, 1});
  // The rect spans 0.5 to 1.5 of the width. The part past 1 is dropped, leaving 400 pixels, not
  // 800.
  EXPECT_EQ(cam->pixelRect(), Vector4(400, 0, 400, 600));
}

// Walks one pair of cameras through tagging, disabling, deactivating and destroying. Each step
// starts from the state the previous one left, so the order of the lines matters.
TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera({0, 0, 0}, {}, "First");
  Camera* second = MakeCamera({0, 0, 0}, {}, "Second");
  EXPECT_EQ(Camera::main(), first);
  second->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), second);
  second->SetEnabled(false);
  // The tag does not help a disabled camera: the choice falls back to the untagged one, and the
  // count leaves the disabled one out.
  EXPECT_EQ(Camera::main(), first);
  EXPECT_EQ(Camera::allCamerasCount(), 1);
  second->SetEnabled(true);
  // Deactivating the object takes its camera out of the list just as disabling the component does.
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{second});
  DestroyImmediate(second->gameObject());
  // The first camera still exists but its object is inactive, so there is no main camera until it
  // is switched on again.
  EXPECT_EQ(Camera::main(), nullptr);
  first->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), first);
}

}  // namespace
}  // namespace Engine::RenderTests
