// Where laid-out elements land on the window as ImGui draws them, and the shapes of filled images.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/imgui/UiGeometry.h"
#include "tests/engine/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

using UiGeometryTest = UiFixture;

// A 200 x 100 element 20 in from the top-right corner of a 1920 x 1080 reference canvas, on windows of
// several sizes: ImGui's space has its origin top-left, y down.
TEST_F(UiGeometryTest, LayoutToScreenRectForTheWindowSize) {
  auto* canvas = world.CreateObject("Canvas")->AddComponent<Canvas>();
  canvas->m_ReferenceResolution = {1920, 1080};
  canvas->m_MatchWidthOrHeight = 0.5f;
  RectTransform* badge = MakeRect("Badge", canvas, {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}});
  RectTransform* bar = MakeRect("Bar", canvas, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 30}});

  struct Case {
    Vector2 window;
    float scale;  // the canvas's factor for that window
  };
  const Case cases[] = {{{1920, 1080}, 1.0f}, {{960, 540}, 0.5f}, {{640, 360}, 1.0f / 3}, {{1280, 1024}, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << " x " << c.window.y);
    Canvas::SetScreenSize(c.window);
    const float s = c.scale > 0 ? c.scale : canvas->scaleFactor();
    if (c.scale > 0) {
      EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    }

    const UiGeometry::Quad q = UiGeometry::ScreenQuad(*badge, c.window.y);
    EXPECT_NEAR(q.max().x, c.window.x - 20 * s, 1e-2f);
    EXPECT_NEAR(q.min().y, 20 * s, 1e-2f);  // from the top edge, downwards
    EXPECT_NEAR(q.min().x, c.window.x - 220 * s, 1e-2f);
    EXPECT_NEAR(q.max().y, 120 * s, 1e-2f);
    // Lower-left corner first: on screen it is the one further down.
    EXPECT_GT(q.corner[0].y, q.corner[1].y);

    const UiGeometry::Quad b = UiGeometry::ScreenQuad(*bar, c.window.y);
    EXPECT_NEAR(b.min().x, 20 * s, 1e-2f);
    EXPECT_NEAR(b.max().x, c.window.x - 20 * s, 1e-2f);
    EXPECT_NEAR(b.max().y, c.window.y - 10 * s, 1e-2f);
    EXPECT_NEAR(b.max().y - b.min().y, 30 * s, 1e-2f);
  }
}

TEST(UiFillTest, FilledImagesCoverTheirShare) {
  using M = Image::FillMethod;
  struct Case {
    const char* what;
    M method;
    int origin;
    float amount;
    bool clockwise;
    float area;
    Vector2 lo, hi;  // bounds of the filled part
  };
  const Case cases[] = {
      {"horizontal from the left", M::Horizontal, 0, 0.3f, true, 0.3f, {0, 0}, {0.3f, 1}},
      {"horizontal from the right", M::Horizontal, 1, 0.3f, true, 0.3f, {0.7f, 0}, {1, 1}},
      {"vertical from the top", M::Vertical, 1, 0.25f, true, 0.25f, {0, 0.75f}, {1, 1}},
      {"radial 360, an eighth from the bottom", M::Radial360, 0, 0.125f, true, 0.125f, {0, 0}, {0.5f, 0.5f}},
      {"radial 360, half clockwise: the left half", M::Radial360, 0, 0.5f, true, 0.5f, {0, 0}, {0.5f, 1}},
      {"radial 360, half the other way: the right half", M::Radial360, 0, 0.5f, false, 0.5f, {0.5f, 0}, {1, 1}},
      {"radial 360 from the top, a quarter", M::Radial360, 2, 0.25f, true, 0.25f, {0.5f, 0.5f}, {1, 1}},
      {"radial 360, full", M::Radial360, 3, 1, true, 1, {0, 0}, {1, 1}},
      {"radial 180 on the bottom edge, half", M::Radial180, 0, 0.5f, true, 0.5f, {0, 0}, {0.5f, 1}},
      {"radial 90 at the lower-left corner, half", M::Radial90, 0, 0.5f, true, 0.5f, {0, 0}, {1, 1}},
      {"radial 90 at the lower-left corner, full", M::Radial90, 0, 1, true, 1, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto poly = UiGeometry::FillPolygon(c.method, c.origin, c.amount, c.clockwise);
    ASSERT_GE(poly.size(), 3u);
    EXPECT_NEAR(UiGeometry::PolygonArea(poly), c.area, 1e-4f);
    Vector2 lo(1), hi(0);
    for (const Vector2& p : poly) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    EXPECT_NEAR(lo.x, c.lo.x, 1e-4f);
    EXPECT_NEAR(lo.y, c.lo.y, 1e-4f);
    EXPECT_NEAR(hi.x, c.hi.x, 1e-4f);
    EXPECT_NEAR(hi.y, c.hi.y, 1e-4f);
  }
  // Radial 90, half clockwise from the lower-left corner: the triangle above the diagonal.
  const auto upper = UiGeometry::FillPolygon(M::Radial90, 0, 0.5f, true);
  for (const Vector2& p : upper) EXPECT_GE(p.y + 1e-4f, p.x);
  EXPECT_TRUE(UiGeometry::FillPolygon(M::Radial360, 0, 0, true).empty());
}

}  // namespace
}  // namespace Engine::Testing
