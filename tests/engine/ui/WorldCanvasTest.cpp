// World-space canvases: where a label standing in the world lands on the screen through a real camera
// (facing it, sized by distance within its canvas's limits, hidden behind the camera, culled outside the
// view), and that its widgets are drawn there, farther canvases first.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/WorldCanvas.h"
#include "engine/ui/imgui/ImGuiUi.h"
#include "engine/ui/imgui/UiGeometry.h"
#include "tests/engine/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

constexpr float kHalfTan30 = 0.57735027f;  // tan(60° / 2)

class WorldCanvasTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Screen::SetResolution(800, 600);
    camera = world.CreateObject("Camera")->AddComponent<Camera>();
    camera->SetFieldOfView(60);
  }
  void TearDown() override {
    Screen::SetResolution(1920, 1080);
    UiFixture::TearDown();
  }
  // A 200 x 50 canvas (pivot at its bottom middle) whose unit is 1 cm, `ahead` metres in front of the
  // camera and `right` metres to its right.
  Canvas* Label(const char* name, float ahead, float right = 0) {
    auto* c = world.CreateObject(name)->AddComponent<Canvas>();
    c->m_RenderMode = Canvas::RenderMode::WorldSpace;
    RectTransform* rt = RectTransform::Of(c->gameObject());
    rt->m_SizeDelta = {200, 50};
    rt->m_Pivot = {0.5f, 0};
    Transform* t = c->transform();
    t->SetPosition(camera->transform()->forward() * ahead + camera->transform()->right() * right);
    t->SetLocalScale(Vector3(0.01f));
    return c;
  }
  // Pixels per canvas unit at `depth` for the 600-pixel-high view.
  static float Natural(float depth) { return 0.01f * 600 / (2 * depth * kHalfTan30); }

  Camera* camera = nullptr;
};

TEST_F(WorldCanvasTest, PlacementFollowsTheCameraAndTheCanvasLimits) {
  using R = WorldCanvasPlacement::Result;
  struct Case {
    const char* what;
    float ahead, right;
    float minScale, maxScale, maxDistance;
    R result;
    float pixelsPerUnit;  // 0: not checked
  };
  const Case cases[] = {
      {"straight ahead", 5, 0, 0, 0, 0, R::Drawn, Natural(5)},
      {"twice as far is half as large", 10, 0, 0, 0, 0, R::Drawn, Natural(10)},
      {"behind the camera", -5, 0, 0, 0, 0, R::BehindCamera, 0},
      {"inside the near plane", 0.1f, 0, 0, 0, 0, R::BehindCamera, 0},
      {"beyond the canvas's distance", 30, 0, 0, 0, 25, R::BeyondDistance, 0},
      {"within the canvas's distance", 20, 0, 0, 0, 25, R::Drawn, Natural(20)},
      {"far to the side", 5, 40, 0, 0, 0, R::OutsideView, 0},
      // Its centre is off the view's right edge but its left end (1 m wide) still shows.
      {"half off the edge", 5, 4.3f, 0, 0, 0, R::Drawn, Natural(5)},
      // Limits are given for 1080 pixels; the view is 600 high.
      {"a far label is held at its smallest size", 60, 0, 2, 0, 0, R::Drawn, 2 * 600.0f / 1080},
      {"a near label is held at its largest size", 0.5f, 0, 0, 3, 0, R::Drawn, 3 * 600.0f / 1080},
      {"between the limits it scales freely", 5, 0, 0.1f, 10, 0, R::Drawn, Natural(5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas* label = Label(c.what, c.ahead, c.right);
    label->m_MinPixelScale = c.minScale;
    label->m_MaxPixelScale = c.maxScale;
    label->m_MaxDistance = c.maxDistance;
    const WorldCanvasPlacement p = PlaceWorldCanvas(*label, UiGeometry::ViewOf(*camera));
    EXPECT_EQ(p.result, c.result);
    if (c.pixelsPerUnit > 0) {
      EXPECT_NEAR(p.pixelsPerUnit, c.pixelsPerUnit, c.pixelsPerUnit * 1e-3f);
    }
    if (c.result == R::Drawn && c.right == 0) {
      EXPECT_NEAR(p.pivot.x, 400, 0.01f);
      EXPECT_NEAR(p.pivot.y, 300, 0.01f);
    }
  }
}

TEST_F(WorldCanvasTest, APointToTheRightLandsRightOfCentreAtTheProjectedPlace) {
  Canvas* label = Label("Label", 4, 1);
  const WorldCanvasPlacement p = PlaceWorldCanvas(*label, UiGeometry::ViewOf(*camera));
  ASSERT_TRUE(p.drawn());
  const Vector3 expected = camera->WorldToScreenPoint(label->transform()->position());
  EXPECT_GT(p.pivot.x, 400);
  EXPECT_NEAR(p.pivot.x, expected.x, 0.01f);
  EXPECT_NEAR(p.pivot.y, expected.y, 0.01f);
  EXPECT_NEAR(p.depth, 4, 1e-4f);
}

class WorldCanvasDrawTest : public WorldCanvasTest {
 protected:
  void SetUp() override {
    WorldCanvasTest::SetUp();
    ImGuiUiSettings s;
    s.scanAssetsForGlyphs = false;
    ui = std::make_unique<ImGuiUi>(s);
  }
  void TearDown() override {
    ui.reset();
    WorldCanvasTest::TearDown();
  }
  Image* Fill(Canvas* c, Color color) {
    RectTransform* rt = MakeFill("Fill", c);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetColor(color);
    return image;
  }
  // The bounds of the vertices of one colour, and the index of the first one in the draw data.
  struct Drawn {
    Vector2 lo{1e9f}, hi{-1e9f};
    int first = -1;
    bool any() const { return first >= 0; }
  };
  Drawn Find(const ImDrawData* d, const Color& c) const {
    const ImU32 col = ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
    Drawn out;
    int index = 0;
    for (int l = 0; l < d->CmdListsCount; ++l)
      for (const ImDrawVert& v : d->CmdLists[l]->VtxBuffer) {
        if (v.col == col) {
          if (out.first < 0) out.first = index;
          out.lo = glm::min(out.lo, Vector2(v.pos.x, v.pos.y));
          out.hi = glm::max(out.hi, Vector2(v.pos.x, v.pos.y));
        }
        ++index;
      }
    return out;
  }
  ImDrawData* Frame() {
    world.Step();
    return ui->Frame({}, {800, 600}, 1.0f / 60);
  }
  std::unique_ptr<ImGuiUi> ui;
};

TEST_F(WorldCanvasDrawTest, ALabelIsDrawnUprightAtItsPlaceWhateverItsRotation) {
  const Color red{1, 0, 0, 1};
  Canvas* label = Label("Label", 5);
  Fill(label, red);
  const float s = Natural(5);
  for (float yaw : {0.0f, 35.0f, 90.0f, 180.0f}) {
    SCOPED_TRACE(yaw);
    label->transform()->SetRotation(Quaternion(Vector3(0, yaw * Mathf::Deg2Rad, 0)));
    const Drawn d = Find(Frame(), red);
    ASSERT_TRUE(d.any());
    // 200 x 50 units above the pivot at the screen's centre (ImGui: y down from the top).
    EXPECT_NEAR(d.lo.x, 400 - 100 * s, 0.05f);
    EXPECT_NEAR(d.hi.x, 400 + 100 * s, 0.05f);
    EXPECT_NEAR(d.hi.y, 300, 0.05f);
    EXPECT_NEAR(d.lo.y, 300 - 50 * s, 0.05f);
  }
}

TEST_F(WorldCanvasDrawTest, HiddenBehindTheCameraAndFartherLabelsDrawFirst) {
  const Color near{0, 1, 0, 1}, far{0, 0, 1, 1}, behind{1, 1, 0, 1};
  Fill(Label("Near", 3), near);
  Fill(Label("Far", 12), far);
  Fill(Label("Behind", -4), behind);
  const ImDrawData* d = Frame();
  const Drawn n = Find(d, near), f = Find(d, far);
  ASSERT_TRUE(n.any());
  ASSERT_TRUE(f.any());
  EXPECT_FALSE(Find(d, behind).any());
  EXPECT_LT(f.first, n.first);                  // the nearer one covers the farther one
  EXPECT_GT(n.hi.x - n.lo.x, f.hi.x - f.lo.x);  // and is larger
  // Without a camera nothing in the world can be placed.
  camera->gameObject()->SetActive(false);
  EXPECT_FALSE(Find(Frame(), near).any());
}

}  // namespace
}  // namespace Engine::Testing
