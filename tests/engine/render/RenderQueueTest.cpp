// What a view draws and in which order: registration, layers, frustum, shadow casters, sorting.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace Engine::RenderTests {
namespace {

// Every test here gets one camera and builds queues from its current state, so a change to the
// mask or the scene shows up only in the next Build().
class RenderQueueTest : public RenderTest {
 protected:
  void SetUp() override {
    // The base class goes first because the camera needs the world it creates.
    RenderTest::SetUp();
    // With no rotation the camera looks along +z from z = -10, so an object at z on its axis lies
    // z + 10 units deep.
    m_Camera = MakeCamera({0, 1, -10});
  }
  void TearDown() override {
    // The layer list is static and would otherwise carry over into later tests.
    SortingLayer::SetLayers({});
    RenderTest::TearDown();
  }
  RenderQueue Build() {
    RenderQueue q;
    q.Build(RenderView::FromCamera(*m_Camera, m_Camera->aspect()));
    return q;
  }
  // Keeps the order of the items, so comparing two lists of names checks the sorting as well as
  // the contents.
  static std::vector<std::string> Names(const std::vector<DrawItem>& items) {
    std::vector<std::string> out;
    for (const DrawItem& i : items) out.push_back(i.renderer->name());
    return out;
  }
  static bool Has(const std::vector<DrawItem>& items, const std::string& name) {
    auto n = Names(items);
    return std::find(n.begin(), n.end(), name) != n.end();
  }
  // Not owned: it belongs to a scene object of the test's world.
  Camera* m_Camera = nullptr;
};

TEST_F(RenderQueueTest, OnlyEnabledRenderersOnActiveObjectsInsideTheViewAreDrawn) {
  MakeShape(PrimitiveType::Cube, {0, 0, 0}, "Visible");
  MeshRenderer* disabled = MakeShape(PrimitiveType::Cube, {1, 0, 0}, "Disabled");
  disabled->SetEnabled(false);
  MeshRenderer* inactiveChild = MakeShape(PrimitiveType::Cube, {0, 0, 2}, "InactiveChild");
  SceneObject* parent = SceneObject::Create("Parent");
  inactiveChild->transform()->SetParent(parent->transform());
  // The child stays active in itself; switching off its parent is enough to take it out of the
  // registered renderers.
  parent->SetActive(false);
  MakeShape(PrimitiveType::Cube, {0, 0, -20}, "Behind");
  MakeShape(PrimitiveType::Cube, {60, 0, 0}, "FarLeftOfView");
  MakeShape(PrimitiveType::Cube, {0, 0, 2000}, "BeyondFarPlane");
  // A big sphere whose centre is outside the view but whose surface reaches into it is kept.
  MeshRenderer* edge = MakeShape(PrimitiveType::Sphere, {24, 1, 10}, "ReachesIn");
  // The built-in radius of 0.5 becomes 10, so the sphere spans x = 14 to 34. A test of its centre
  // alone would drop it.
  edge->transform()->SetLocalScale(Vector3(20));
  MakeShape(PrimitiveType::None, {0, 0, 0}, "NoMesh");

  RenderQueue q = Build();
  EXPECT_EQ(Names(q.opaque()), (std::vector<std::string>{"Visible", "ReachesIn"}));
  // The three are Behind, FarLeftOfView and BeyondFarPlane. NoMesh is registered but counts
  // neither as culled nor as drawn, having no bounds to test.
  EXPECT_EQ(q.stats().frustumCulled, 3);
  EXPECT_EQ(q.stats().drawn, 2);
  EXPECT_TRUE(Renderer::all().size() == 6) << "disabled and inactive renderers are not registered";

  // Turning them back on brings them back.
  disabled->SetEnabled(true);
  parent->SetActive(true);
  q = Build();
  EXPECT_TRUE(Has(q.opaque(), "Disabled"));
  EXPECT_TRUE(Has(q.opaque(), "InactiveChild"));
}

TEST_F(RenderQueueTest, TheCullingMaskSelectsLayersAndAnOverlayCameraDrawsOnlyLayerSix) {
  constexpr int kOverlay = 6;
  MakeShape(PrimitiveType::Cube, {0, 0, 0}, "World");
  MakeShape(PrimitiveType::Cube, {0, 0, 1}, "Arms", kOverlay);
  // Clears bit 6 and leaves the others set, so this view takes every layer but the overlay. The
  // next mask, 1 << 6, is its exact opposite.
  m_Camera->SetCullingMask(~(1 << kOverlay));
  RenderQueue world = Build();
  EXPECT_EQ(Names(world.opaque()), std::vector<std::string>{"World"});
  EXPECT_EQ(world.stats().layerCulled, 1);

  m_Camera->SetCullingMask(1 << kOverlay);
  m_Camera->SetClearFlags(Camera::ClearFlags::Depth);
  EXPECT_EQ(Names(Build().opaque()), std::vector<std::string>{"Arms"});
  // An empty mask selects no layer, not all of them.
  m_Camera->SetCullingMask(0);
  EXPECT_TRUE(Build().opaque().empty());
}

TEST_F(RenderQueueTest, OpaqueGroupsByMaterialThenFrontToBackAndTransparentSortsBackToFront) {
  auto stone = std::make_shared<Material>();
  auto wood = std::make_shared<Material>();
  auto glass = std::make_shared<Material>();
  glass->SetRenderMode(Material::RenderMode::Transparent);
  struct Item {
    const char* name;
    float z;
    std::shared_ptr<Material> material;
  };
  // The items are created in mixed order so that creation order cannot pass for sorting. WoodNear,
  // at depth 11, is the nearest opaque cube yet follows both stones at 12 and 18: grouping by
  // material outranks distance.
  for (const Item& i : {Item{"StoneFar", 8, stone}, Item{"WoodNear", 1, wood}, Item{"StoneNear", 2, stone},
                        Item{"WoodFar", 9, wood}, Item{"GlassNear", 0, glass}, Item{"GlassFar", 6, glass},
                        Item{"GlassMid", 3, glass}})
    MakeShape(PrimitiveType::Cube, {0, 0, i.z}, i.name)->SetSharedMaterial(i.material);

  RenderQueue q = Build();
  // Materials in the order they were made; inside each, nearest first.
  EXPECT_EQ(Names(q.opaque()), (std::vector<std::string>{"StoneNear", "StoneFar", "WoodNear", "WoodFar"}));
  EXPECT_EQ(Names(q.transparent()), (std::vector<std::string>{"GlassFar", "GlassMid", "GlassNear"}));
  for (const DrawItem& d : q.opaque()) EXPECT_FALSE(d.transparent);
}

// The keys apply in turn: layer position in the list, then order within the layer, then distance
// from far to near.
TEST_F(RenderQueueTest, SortingLayersAndOrdersComeBeforeDistance) {
  SortingLayer::SetLayers({"Default", "Bubbles", "SpriteRenderer-Shop"});
  auto sprite = Sprite::FromTexture(Texture2D::whiteTexture());
  auto make = [&](const char* name, float z, const char* layer, int order) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetPosition({0, 1, z});
    auto* s = o->AddComponent<SpriteRenderer>();
    s->SetSprite(sprite);
    s->SetSortingLayerName(layer);
    s->SetSortingOrder(order);
  };
  make("ShopNear", 0, "SpriteRenderer-Shop", 0);
  make("BubbleFarOrder1", 9, "Bubbles", 1);
  make("BubbleNearOrder0", 1, "Bubbles", 0);
  make("DefaultFar", 12, "Default", 0);
  make("DefaultNear", 2, "Default", 0);
  // Opened before the unknown name is first used, so the message is caught whether setting the
  // name or building the queue logs it.
  LogCapture capture;
  make("Unknown", 20, "NoSuchLayer", 0);
  RenderQueue q = Build();
  // An undefined layer sorts as Default, where Unknown comes first because it is farthest.
  // BubbleNearOrder0 precedes BubbleFarOrder1 although back to front alone would reverse them.
  EXPECT_EQ(Names(q.transparent()), (std::vector<std::string>{"Unknown", "DefaultFar", "DefaultNear",
                                                                "BubbleNearOrder0", "BubbleFarOrder1", "ShopNear"}));
  EXPECT_EQ(capture.Count(LogLevel::Error, "Sorting layer 'NoSuchLayer' is not defined"), 1);
  Build();
  EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "logged once per name";
}

TEST_F(RenderQueueTest, ShadowViewsCollectOnlyCastersAndDoNotMarkVisibility) {
  MeshRenderer* caster = MakeShape(PrimitiveType::Cube, {0, 0, 0}, "Caster");
  MeshRenderer* noCast = MakeShape(PrimitiveType::Cube, {1, 0, 0}, "NoCast");
  noCast->SetCastShadows(false);
  MeshRenderer* glassCube = MakeShape(PrimitiveType::Cube, {-1, 0, 0}, "Glass");
  auto glass = std::make_shared<Material>();
  glass->SetRenderMode(Material::RenderMode::Transparent);
  glassCube->SetSharedMaterial(glass);

  RenderQueue::BeginFrame();
  // The shadow view copies the camera's view and changes only the flag, so any difference from the
  // later Build() comes from shadowPass, not from culling.
  RenderView shadow = RenderView::FromCamera(*m_Camera, m_Camera->aspect());
  shadow.shadowPass = true;
  RenderQueue q;
  q.Build(shadow);
  EXPECT_EQ(Names(q.opaque()), std::vector<std::string>{"Caster"});
  EXPECT_TRUE(q.transparent().empty());
  EXPECT_FALSE(caster->isVisible());
  // The returned queue is dropped; the call is made for its side effect of marking the renderers
  // it draws as visible.
  Build();
  EXPECT_TRUE(caster->isVisible());
  EXPECT_TRUE(noCast->isVisible());
  RenderQueue::BeginFrame();
  EXPECT_FALSE(caster->isVisible()) << "a new frame starts unseen";
}

}  // namespace
}  // namespace Engine::RenderTests
