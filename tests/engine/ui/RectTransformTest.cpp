#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, AnchorsPivotAndSizeLayOutInsideTheParent) {
  // Screen 800 x 600 at scale 1: the canvas is centred on pixel (400, 300). The parent panel is 400 x 300
  // with its pivot a quarter in from the left and a quarter down from the top, 10 right and 20 up of the
  // canvas centre, so its pivot is at pixel (410, 320) and its rectangle is (-100, -225) 400 x 300.
  Canvas* canvas = MakeCanvas();
  RectTransform* parent = MakeRect("Panel", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {10, 20}, {400, 300}});
  ExpectRect(parent->rect(), {-100, -225, 400, 300});
  ExpectRect(WorldRect(parent), {310, 95, 400, 300});

  struct Case {
    const char* what;
    Layout layout;
    Rect rect;          // own space, origin at the pivot
    Vector2 pivotInParent;
    Rect world;         // screen pixels
  };
  const Case cases[] = {
      {"centred, fixed size", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
       {-50, -25, 100, 50}, {100, -75}, {460, 220, 100, 50}},
      {"stretched with insets", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
       {-190, -130, 380, 260}, {100, -75}, {320, 115, 380, 260}},
      {"top-left corner, pivot top-left", {{0, 1}, {0, 1}, {0, 1}, {10, -5}, {50, 20}},
       {0, -20, 50, 20}, {-90, 70}, {320, 370, 50, 20}},
      {"right edge, stretched vertically", {{1, 0}, {1, 1}, {1, 0.5f}, {-5, 0}, {30, -10}},
       {-30, -145, 30, 290}, {295, -75}, {675, 100, 30, 290}},
      {"anchor box, pivot lower-left", {{0.25f, 0}, {0.75f, 0.5f}, {0, 0}, {0, 0}, {0, 0}},
       {0, 0, 200, 150}, {0, -225}, {410, 95, 200, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* rt = MakeRect(c.what, parent, c.layout);
    ExpectRect(rt->rect(), c.rect);
    EXPECT_NEAR(rt->localPivotPosition().x, c.pivotInParent.x, 1e-3f);
    EXPECT_NEAR(rt->localPivotPosition().y, c.pivotInParent.y, 1e-3f);
    ExpectRect(WorldRect(rt), c.world);
    EXPECT_EQ(rt->canvas(), canvas);
  }
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsetsEditTheSameLayout) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Bar", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}});
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vector2(-10, -20));
  rt->SetOffsetMin({30, 0});  // 30 in from the left, flush with the bottom
  rt->SetOffsetMax({0, -100});
  ExpectRect(WorldRect(rt), {30, 0, 770, 500});

  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 200);
  EXPECT_NEAR(rt->rect().width, 200, 1e-3f);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 60);
  ExpectRect(WorldRect(rt), {WorldRect(rt).x, 600 - 15 - 60, 200, 60});
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 40);
  EXPECT_NEAR(WorldRect(rt).x, 5, 1e-3f);
  EXPECT_NEAR(WorldRect(rt).width, 40, 1e-3f);
}

TEST_F(RectTransformTest, CanvasScalesFromItsReferenceResolution) {
  struct Case {
    Vector2 screen, reference;
    float match, scale;
  };
  const Case cases[] = {
      {{1920, 1080}, {1920, 1080}, 0.5f, 1},
      {{960, 540}, {1920, 1080}, 0.5f, 0.5f},
      {{3840, 2160}, {1920, 1080}, 0, 2},
      // Portrait screen on a landscape reference: width says 0.5625, height 1.778; halfway in log space is 1.
      {{1080, 1920}, {1920, 1080}, 0.5f, 1},
      {{1080, 1920}, {1920, 1080}, 0, 0.5625f},
      {{1080, 1920}, {1920, 1080}, 1, 1920.0f / 1080.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    Canvas::SetScreenSize(c.screen);
    auto* canvas = world.CreateObject("Canvas")->AddComponent<Canvas>();
    canvas->m_ReferenceResolution = c.reference;
    canvas->m_MatchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->canvasSize().x, c.screen.x / c.scale, 1e-2f);
    // A panel over the whole canvas covers the whole screen in pixels.
    RectTransform* full = MakeFill("Full", canvas);
    ExpectRect(WorldRect(full), {0, 0, c.screen.x, c.screen.y});
    // A fixed-size element scales with the canvas.
    RectTransform* icon = MakeRect("Icon", canvas, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    ExpectRect(WorldRect(icon), {0, 0, 100 * c.scale, 100 * c.scale});
    Destroy(canvas->gameObject());
    world.Step();
  }
}

TEST_F(RectTransformTest, TransformRotationAndScaleApplyToWorldCorners) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Badge", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}});
  rt->transform()->SetLocalScale({2, 2, 1});
  ExpectRect(WorldRect(rt), {300, 250, 200, 100});
  rt->transform()->SetLocalScale({1, 1, 1});
  rt->transform()->SetLocalEulerAngles({0, 0, 90});
  Vector3 c[4];
  rt->GetWorldCorners(c);
  EXPECT_NEAR(c[0].x, 425, 1e-3f);  // the lower-left corner turned to the lower right
  EXPECT_NEAR(c[0].y, 250, 1e-3f);
  EXPECT_TRUE(rt->ContainsScreenPoint({400, 340}));   // inside the turned rectangle (50 wide, 100 tall)
  EXPECT_FALSE(rt->ContainsScreenPoint({440, 300}));  // inside the unturned one only
}

TEST_F(RectTransformTest, LayoutFollowsChangesOfTheParentAndScreen) {
  Canvas* canvas = MakeCanvas();
  RectTransform* header = MakeRect("Header", canvas, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}});
  ExpectRect(WorldRect(header), {0, 520, 800, 80});
  Canvas::SetScreenSize({1000, 700});
  ExpectRect(WorldRect(header), {0, 620, 1000, 80});
  // An element under an object that is not UI lays out in an empty rectangle at its parent's origin.
  SceneObject* plain = world.CreateObject("Plain");
  RectTransform* loose = MakeRect("Loose", plain->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {3, 4}, {10, 20}});
  ExpectRect(loose->rect(), {-5, -10, 10, 20});
  EXPECT_EQ(loose->localPivotPosition(), Vector2(3, 4));
  EXPECT_EQ(loose->canvas(), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
