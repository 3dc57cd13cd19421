// The renderer in a real window (a virtual display in CI): frames are drawn, read back as PNGs and
// checked pixel by pixel against what the camera maths says is where.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ForwardRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "tests/support/EngineTestWorld.h"

namespace Engine::RenderTests {
namespace {

// Pixels are packed as three bytes each, top row first, with no padding between rows. At needs a
// loaded picture, because a width or height of 0 leaves it no valid pixel to clamp to.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  /// Screen point (pixels from the bottom-left) to the colour there.
  Vector3 At(const Vector3& screen) const {
    int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
    // Screen y grows upwards and rows grow downwards. In a picture 180 high, y = 0 reads row 179
    // and y = 179 reads row 0.
    int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return Vector3(p[0], p[1], p[2]) / 255.0f;
  }
  int DistinctColours() const {
    std::set<uint32_t> seen;
    // Each pixel is packed into one integer, so the set compares whole colours and not single
    // channels.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) seen.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return static_cast<int>(seen.size());
  }
};

// Asks for three channels whatever the PNG holds, and turns flipping off so the top row comes
// first, as Picture::At expects. When loading fails, rgb stays empty.
Picture ReadPng(const std::string& path) {
  Picture p;
  int channels = 0;
  stbi_set_flip_vertically_on_load(0);
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  // The bytes are copied because the decoder's buffer is freed on the next line.
  if (data) p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
  stbi_image_free(data);
  return p;
}

// The weights add up to 1, so white gives 1 and black 0; green counts most and blue least.
float Luminance(const Vector3& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

// Records how often the renderer ran it and the width it was last given, so a test can compare
// calls with frames drawn.
class CountingOverlay : public OverlayRenderer {
 public:
  void RenderOverlay(int width, int height) override {
    ++calls;
    lastWidth = width;
  }
  int calls = 0, lastWidth = 0;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(false); }
  /// `paced`: vsync asked for and the default frame cap, as the game opens its window; otherwise the
  /// frames come as fast as they can, so the picture tests take no longer than they must.
  void Open(bool gles, bool paced = false) {
    m_World = std::make_unique<Testing::EngineTestWorld>();
    WindowSettings s;
    s.title = "Lift render test";
    s.width = 320;
    s.height = 180;
    s.vsync = paced;
    if (!paced) s.frameCap = FramePacer::kCapOff;
    s.resizable = true;
    s.gles = gles;
    {
      LogCapture quiet;  // no display: the reason is logged, the test skips
      m_Window = Window::Create(s);
    }
    if (!m_Window) GTEST_SKIP() << "no display or no " << (gles ? "OpenGL ES 3.0" : "OpenGL 3.3");
    m_Renderer = std::make_shared<ForwardRenderer>(m_Window);
    ASSERT_TRUE(m_Renderer->ready());
    Application::AddSystem(m_Renderer);
  }
  void TearDown() override {
    m_World.reset();
    m_Renderer.reset();
    m_Window.reset();
    Canvas::SetScreenSize({1920, 1080});
    RenderSettings::Reset();
  }

  static std::shared_ptr<Material> Colour(const Color& c, bool lit = true) {
    auto m = std::make_shared<Material>();
    m->SetColor(c);
    m->m_Lit = lit;
    return m;
  }
  static MeshRenderer* Shape(PrimitiveType type, const Vector3& pos, const std::shared_ptr<Material>& mat,
                             const Vector3& scale = Vector3(1), int layer = 0) {
    SceneObject* o = SceneObject::Create("Shape");
    o->SetLayer(layer);
    o->transform()->SetPosition(pos);
    o->transform()->SetLocalScale(scale);
    o->AddComponent<MeshFilter>()->SetPrimitive(type);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(mat);
    return r;
  }
  // A grey floor, a red cube on it, a low sun from the front left and a camera looking at the cube.
  void BuildRoom() {
    Shape(PrimitiveType::Plane, {0, 0, 0}, Colour({0.8f, 0.8f, 0.8f}));
    m_Cube = Shape(PrimitiveType::Cube, {0, 0.5f, 0}, Colour({0.9f, 0.15f, 0.1f}));
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform()->SetEulerAngles({40, 60, 0});
    m_Sun = sun->AddComponent<Light>();
    m_Sun->SetShadows(Light::LightShadows::Soft);
    m_Sun->SetShadowStrength(0.9f);
    SceneObject* eye = SceneObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({0, 3, -5});
    eye->transform()->LookAt({0, 0.3f, 0.8f});
    m_Camera = eye->AddComponent<Camera>();
  }
  // SDL takes a new window size at once, but the X server resizes the window (and with it the frame
  // the driver draws into) a little later: until then only the old size's corner of a grown window is
  // drawn, which a loaded machine shows. A few frames with a short real pause let the server catch up.
  void Resize(int width, int height) {
    Screen::SetResolution(width, height);
    for (int i = 0; i < 5; ++i) {
      m_World->Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  Picture Shoot(const std::string& name, int frames = 2) {
    const std::string path = ::testing::TempDir() + name;
    std::filesystem::remove(path);
    m_World->Step(frames - 1);
    EXPECT_TRUE(Screenshot::Capture(path));
    m_World->Step(1);
    EXPECT_EQ(Screenshot::lastResult(), Screenshot::Result::Written);
    return ReadPng(path);
  }

  std::unique_ptr<Testing::EngineTestWorld> m_World;
  std::shared_ptr<Window> m_Window;
  std::shared_ptr<ForwardRenderer> m_Renderer;
  MeshRenderer* m_Cube = nullptr;
  Light* m_Sun = nullptr;
  Camera* m_Camera = nullptr;
};

TEST_F(WindowTest, ScreenshotIsTheWindowSizeWithALitCubeAndItsShadow) {
  BuildRoom();
  EXPECT_EQ(Screen::width(), m_Window->width());
  EXPECT_EQ(Screen::height(), m_Window->height());
  Picture pic = Shoot("render_room.png");
  ASSERT_EQ(pic.width, m_Window->width());
  ASSERT_EQ(pic.height, m_Window->height());
  EXPECT_GT(pic.DistinctColours(), 20) << "not one flat colour";

  // The cube is red where the camera says it is.
  Vector3 cube = pic.At(m_Camera->WorldToScreenPoint({0, 0.5f, -0.5f}));
  EXPECT_GT(cube.x, 2 * cube.y);
  // A sun ray through a point just inside the cube's top, on its side away from the sun, meets the
  // floor in shadow where the camera sees it; a floor point on the sun's side of the cube is lit, and
  // clearly brighter.
  const Vector3 d = m_Sun->direction();
  const Vector3 away = glm::normalize(Vector3(d.x, 0, d.z));
  const Vector3 inside = Vector3(0, 0.9f, 0) + away * 0.35f;
  // Follows the ray down to y = 0. With height 0.9 and d.y = -0.6 the factor is 1.5, and 0.9 - 0.6
  // * 1.5 = 0.
  const Vector3 shadowed = inside + d * (inside.y / -d.y);
  // 1.6 units from the cube's centre towards the sun, well outside the half unit the cube covers
  // along each axis.
  const Vector3 lit = -away * 1.6f;
  const Vector3 sShadow = m_Camera->WorldToScreenPoint(shadowed), sLit = m_Camera->WorldToScreenPoint(lit);
  // Picture::At clamps to the edge, so a point off the screen would silently read some other
  // pixel. Both points are checked before they are sampled.
  ASSERT_TRUE(sShadow.x > 0 && sShadow.x < pic.width && sShadow.y > 0 && sShadow.y < pic.height);
  ASSERT_TRUE(sLit.x > 0 && sLit.x < pic.width && sLit.y > 0 && sLit.y < pic.height);
  EXPECT_GT(Luminance(pic.At(sLit)), 1.4f * Luminance(pic.At(sShadow)));

  // Without shadows the same floor point is as bright as the lit one.
  m_Sun->SetShadows(Light::LightShadows::None);
  // The camera has not moved, so the screen points worked out above still mark the same spots on
  // the floor.
  Picture flat = Shoot("render_room_noshadow.png");
  EXPECT_NEAR(Luminance(flat.At(sShadow)), Luminance(flat.At(sLit)), 0.05f);
}

TEST_F(WindowTest, AnOverlayCameraDrawsLayerSixOverTheWorldAndOverlaysRunAfterIt) {
  constexpr int kOverlay = 6;
  BuildRoom();
  // Bits stand for layers: the main camera draws all of them except 6, and the second camera below
  // draws 6 alone.
  m_Camera->SetCullingMask(~(1 << kOverlay));
  // A green ball on the overlay layer, hidden from the main camera behind the cube.
  Shape(PrimitiveType::Sphere, {0, 0.5f, 1.5f}, Colour({0.1f, 0.9f, 0.2f}, false), Vector3(0.4f), kOverlay);
  SceneObject* second = SceneObject::Create("First Person Camera");
  // Sharing the main camera's pose makes the ball land on the same pixel in both views, so one
  // screen point serves for both pictures.
  second->transform()->SetPositionAndRotation(m_Camera->transform()->position(), m_Camera->transform()->rotation());
  Camera* overlayCam = second->AddComponent<Camera>();
  overlayCam->SetCullingMask(1 << kOverlay);
  // Clearing only the depth keeps the main camera's colours, while the cube's depth no longer
  // hides the ball behind it.
  overlayCam->SetClearFlags(Camera::ClearFlags::Depth);
  // The higher depth makes this camera draw after the main one.
  overlayCam->SetDepth(1);
  auto hook = std::make_shared<CountingOverlay>();
  m_Renderer->AddOverlay(hook);

  const Vector3 ball = m_Camera->WorldToScreenPoint({0, 0.5f, 1.5f});
  // The ball is unlit, so its pixel should stay close to its material colour of 0.1, 0.9, 0.2,
  // which the limits below allow for.
  Vector3 c = Shoot("render_overlay.png").At(ball);
  EXPECT_GT(c.y, 0.8f);
  EXPECT_LT(c.x, 0.2f);
  // Shoot draws two frames, and the overlay runs once in each, although two cameras draw.
  EXPECT_EQ(hook->calls, 2);
  EXPECT_EQ(hook->lastWidth, m_Window->width());

  second->SetActive(false);
  c = Shoot("render_no_overlay.png").At(ball);
  EXPECT_GT(c.x, 2 * c.y) << "the cube is seen again";
  m_Renderer->RemoveOverlay(hook);
  m_World->Step(1);
  // The second Shoot brought the count from 2 to 4. The step after RemoveOverlay must not add to
  // it.
  EXPECT_EQ(hook->calls, 4);
}

TEST_F(WindowTest, FrameStatsCountTheRenderersWorkApartFromTheDrivers) {
  BuildRoom();
  // Turned on before the first frame, since driverSeconds is expected to be above zero below.
  m_Renderer->SetMeasureDriver(true);
  m_World->Step(3);
  const FrameStats& s = m_Renderer->stats();
  EXPECT_EQ(s.frames, 3);
  // Two objects, the floor and the cube, are drawn in each of three frames. The shadow pass draws
  // both again and is counted separately.
  EXPECT_EQ(s.drawCalls, 3 * 2);
  EXPECT_EQ(s.shadowDrawCalls, 3 * 2);
  // 200 triangles for the plane and 12 for the cube make 212 a frame and 636 in total. The
  // triangles of the shadow pass are not part of this number.
  EXPECT_EQ(s.triangles, 3 * (200 + 12));
  EXPECT_GT(s.gatherSeconds, 0);
  EXPECT_GT(s.submitSeconds, 0);
  EXPECT_GT(s.driverSeconds, 0);
  EXPECT_NE(s.Summary().find("over 3 frames"), std::string::npos);
}

TEST_F(WindowTest, LabelsAndTheScreenFollowAResizedWindow) {
  BuildRoom();
  SceneObject* o = SceneObject::Create("Label");
  o->transform()->SetPosition({0, 1.6f, 0});
  o->transform()->SetRotation(m_Camera->transform()->rotation());
  auto* label = o->AddComponent<TextMesh>();
  label->SetText("LIFT");
  label->SetFontSize(60);
  label->SetAnchor(TextAnchor::MiddleCenter);
  label->SetColor(Color(1, 1, 0));
  Resize(400, 240);
  ASSERT_EQ(m_Window->width(), 400);
  ASSERT_EQ(Screen::width(), 400);
  Picture pic = Shoot("render_label.png");
  ASSERT_EQ(pic.width, 400);
  ASSERT_EQ(pic.height, 240);
  // Yellow glyph pixels around the label's position.
  const Vector3 at = m_Camera->WorldToScreenPoint({0, 1.6f, 0});
  int yellow = 0;
  for (int dy = -20; dy <= 20; ++dy)
    for (int dx = -60; dx <= 60; ++dx) {
      Vector3 c = pic.At(at + Vector3(dx, dy, 0));
      yellow += c.x > 0.8f && c.y > 0.8f && c.z < 0.3f;
    }
  EXPECT_GT(yellow, 50);
}

TEST_F(WindowTest, EveryKindOfRendererDrawsWhereTheCameraSaysItIs) {
  BuildRoom();
  // The cube stands at the centre of the room and would get in the way of the rig placed behind
  // it. m_Cube must not be used after this.
  Destroy(m_Cube->gameObject());
  Shape(PrimitiveType::Sphere, {-1.6f, 0.5f, 0}, Colour({0.1f, 0.2f, 0.9f}));
  Shape(PrimitiveType::Capsule, {1.6f, 1, 0.5f}, Colour({0.1f, 0.8f, 0.2f}), Vector3(0.6f));
  // A part rig: a torso on the hips bone and a head on the head bone.
  SceneObject* body = SceneObject::Create("Body");
  body->transform()->SetPosition({0, 0, 1});
  SceneObject* hips = SceneObject::Create("Hips", body->transform());
  hips->transform()->SetLocalPosition({0, 0.7f, 0});
  SceneObject* head = SceneObject::Create("Head", hips->transform());
  head->transform()->SetLocalPosition({0, 0.65f, 0});
  auto* rig = body->AddComponent<SkinnedMeshRenderer>();
  // A part's m_Bone is an index into this list, so 0 is the hips and 1 the head.
  rig->SetBones({hips->transform(), head->transform()});
  rig->SetSharedMaterial(Colour({0.95f, 0.55f, 0.1f}));
  SkinnedMeshPart torso;
  torso.m_Bone = 0;
  torso.m_Primitive = PrimitiveType::Cube;
  torso.m_Scale = {0.6f, 0.8f, 0.35f};
  SkinnedMeshPart skull;
  skull.m_Bone = 1;
  skull.m_Primitive = PrimitiveType::Sphere;
  skull.m_Scale = Vector3(0.4f);
  rig->AddPart(torso);
  rig->AddPart(skull);
  // A billboard sprite and a nickname label.
  auto white = std::make_shared<Texture2D>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) white->SetPixel(x, y, Color::White());
  SceneObject* sign = SceneObject::Create("Sign");
  sign->transform()->SetPosition({-1.4f, 1.9f, 0.5f});
  auto* sprite = sign->AddComponent<SpriteRenderer>();
  // The texture is plain white, so the sprite's own colour decides what is seen: strong red and
  // blue with little green, as checked below.
  sprite->SetSprite(Sprite::FromTexture(white));
  sprite->SetColor(Color(0.9f, 0.1f, 0.9f));
  sprite->SetBillboard(true);
  SceneObject* tag = SceneObject::Create("Nickname");
  tag->transform()->SetPosition({0, 2.05f, 1});
  tag->transform()->SetRotation(m_Camera->transform()->rotation());
  auto* label = tag->AddComponent<TextMesh>();
  label->SetText("Player 7");
  label->SetFontSize(24);
  label->SetCharacterSize(0.15f);
  label->SetAnchor(TextAnchor::MiddleCenter);

  Picture pic = Shoot("render_every_kind.png");
  auto at = [&](const Vector3& world) { return pic.At(m_Camera->WorldToScreenPoint(world)); };
  // The samples on solid shapes lie a little nearer the camera than each centre, close to the
  // surface it sees. The limits compare channels with each other, so they hold under shading.
  Vector3 c = at({-1.6f, 0.5f, -0.45f});
  EXPECT_GT(c.z, 2 * c.x) << "sphere";
  c = at({1.6f, 1, 0.25f});
  EXPECT_GT(c.y, 2 * c.x) << "capsule";
  // The hips are at height 0.7 and z = 1. The torso is 0.35 deep, so its front is at 1 - 0.175 =
  // 0.825, just behind this point.
  c = at({0, 0.7f, 0.8f});
  EXPECT_GT(c.x, c.y);
  EXPECT_GT(c.y, 2 * c.z) << "torso";
  // The head's height adds up along the chain of bones: 0.7 for the hips plus 0.65 gives 1.35.
  c = at({0, 1.35f, 0.85f});
  EXPECT_GT(c.x, 2 * c.z) << "head";
  c = at({-1.4f, 1.9f, 0.5f});
  EXPECT_GT(c.x, 0.6f);
  EXPECT_GT(c.z, 0.6f);
  EXPECT_LT(c.y, 0.3f) << "sprite";
  // Counts nearly white pixels in a box of 61 by 13. No colour was set on this label, so the check
  // also relies on white being its default.
  int white_ = 0;
  const Vector3 centre = m_Camera->WorldToScreenPoint({0, 2.05f, 1});
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -30; dx <= 30; ++dx) {
      Vector3 p = pic.At(centre + Vector3(dx, dy, 0));
      white_ += p.x > 0.8f && p.y > 0.8f && p.z > 0.8f;
    }
  EXPECT_GT(white_, 15) << "label";
}

// Where a shadow's straight edge crosses each row of the picture (sub-pixel, from the luminance
// halfway between `lit` and `dark`, found from the lit right side), and the largest jump of the
// crossing, against the best straight line, between two neighbouring rows [Units: pixels]. A shadow
// map's texels show as a sawtooth along the edge: crossings that step instead of gliding.
float EdgeStraightness(const Picture& pic, int rowFrom, int rowTo, int colFrom, int colTo, float lit, float dark) {
  std::vector<std::pair<float, float>> points;  // (row, crossing column)
  const float half = 0.5f * (lit + dark);
  for (int row = rowFrom; row <= rowTo; ++row) {
    // From the lit side (the right) to the first crossing into the shadow.
    float previous = Luminance(pic.At({static_cast<float>(colTo), static_cast<float>(row), 0}));
    for (int col = colTo - 1; col >= colFrom; --col) {
      const float l = Luminance(pic.At({static_cast<float>(col), static_cast<float>(row), 0}));
      if ((previous - half) * (l - half) <= 0 && previous != l) {
        points.emplace_back(static_cast<float>(row), static_cast<float>(col + 1) - (half - previous) / (l - previous));
        break;
      }
      previous = l;
    }
  }
  if (points.size() < 10) return 1e9f;
  float sy = 0, sx = 0, syy = 0, syx = 0;
  for (const auto& [y, x] : points) {
    sy += y;
    sx += x;
    syy += y * y;
    syx += y * x;
  }
  const float n = static_cast<float>(points.size());
  const float slope = (n * syx - sy * sx) / (n * syy - sy * sy);
  const float offset = (sx - slope * sy) / n;
  // A straight edge drawn through texels glides from row to row; a sawtooth jumps where a texel ends.
  float worst = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    const float before = points[i - 1].second - (slope * points[i - 1].first + offset);
    const float after = points[i].second - (slope * points[i].first + offset);
    worst = std::max(worst, std::fabs(after - before));
  }
  return worst;
}

// The third-person camera looks at the floor a few metres ahead, where a wall's shadow edge runs
// across the picture: the edge must be a straight line, not a staircase of shadow-map texels.
TEST_F(WindowTest, AShadowEdgeOnTheFloorIsStraightNotASawtooth) {
  Shape(PrimitiveType::Plane, {0, 0, 0}, Colour({0.8f, 0.8f, 0.8f}), Vector3(4, 1, 4));
  MeshRenderer* wall = Shape(PrimitiveType::Cube, {0, 1, 0}, Colour({0.5f, 0.5f, 0.6f}), Vector3(0.2f, 2, 30));
  wall->transform()->SetEulerAngles({0, 20, 0});
  SceneObject* sun = SceneObject::Create("Sun");
  sun->transform()->SetEulerAngles({45, 80, 0});
  m_Sun = sun->AddComponent<Light>();
  m_Sun->SetShadowStrength(0.9f);
  SceneObject* eye = SceneObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->transform()->SetPosition({3.5f, 2.6f, -4.5f});
  eye->transform()->LookAt({3.0f, 0, 0});
  m_Camera = eye->AddComponent<Camera>();
  Resize(640, 360);
  ASSERT_EQ(m_Window->width(), 640);

  m_Sun->SetShadows(Light::LightShadows::Soft);
  RenderSettings::SetShadowDistance(20);  // the floors' own
  Picture pic = Shoot("render_shadow_edge.png");
  ASSERT_EQ(pic.width, 640);
  const float lit = Luminance(pic.At({600, 60, 0}));
  const float dark = Luminance(pic.At(m_Camera->WorldToScreenPoint({0.5f, 0, -1.5f})));
  ASSERT_GT(lit, dark + 0.3f) << "the floor beside the wall is in its shadow";
  // Measured here (llvmpipe): the floors' former hard shadows at 40 m jump by 2.0 pixels, the former
  // soft ones (a 2 x 2 square of taps) by 0.94 at 20 m, the rotated grid by 0.83.
  EXPECT_LT(EdgeStraightness(pic, 20, 280, 0, 639, lit, dark), 0.9f);
}

class PacedWindowTest : public WindowTest {
 protected:
  void SetUp() override { Open(false, true); }
};

// The menu ran at ~920 frames a second on a virtual display, which accepts vsync and swaps at once.
// With the default cap the window sees that within a few frames and holds them to the display's rate.
// (Only a lower bound on the time is checked: a slow machine cannot make it fail.)
TEST_F(PacedWindowTest, WithoutVsyncInForceFramesAreHeldToTheDisplaysRate) {
  BuildRoom();
  m_World->Step(static_cast<int>(FramePacer::kSamples) + 5);
  if (m_Window->vsyncInForce()) GTEST_SKIP() << "this display's vsync paces the frames itself";
  ASSERT_EQ(m_Window->effectiveFrameCap(), m_Window->displayRate());
  const int frames = 20;
  const auto start = std::chrono::steady_clock::now();
  m_World->Step(frames);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.9 * frames / m_Window->displayRate()) << "at most the display's rate";

  // "Off" stays a choice.
  m_Window->SetFrameCap(FramePacer::kCapOff);
  EXPECT_EQ(m_Window->effectiveFrameCap(), 0);
}

// Runs the same fixture on an OpenGL ES context; only the flag passed to Open differs.
class GlesWindowTest : public WindowTest {
 protected:
  void SetUp() override { Open(true); }
};

TEST_F(GlesWindowTest, TheSameShadersDrawUnderOpenGlEs3) {
  // Makes sure the window really has an ES context, as the picture alone could not tell.
  EXPECT_TRUE(m_Window->isGles());
  BuildRoom();
  Picture pic = Shoot("render_gles.png");
  ASSERT_EQ(pic.width, m_Window->width());
  EXPECT_GT(pic.DistinctColours(), 20);
  Vector3 cube = pic.At(m_Camera->WorldToScreenPoint({0, 0.5f, -0.5f}));
  EXPECT_GT(cube.x, 2 * cube.y);
}

}  // namespace
}  // namespace Engine::RenderTests
