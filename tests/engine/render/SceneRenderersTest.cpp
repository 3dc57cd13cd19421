// Render components read from a scene file, sprites, and part rigs that follow their bones.
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/ShadowCascade.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace Engine::RenderTests {
namespace {

class SceneRenderersTest : public RenderTest {
 protected:
  // Gives the first object whose name matches, or null. The tests use the result without checking
  // it, so a name passed here has to exist in the loaded scene.
  static SceneObject* Find(const char* name) {
    for (auto* t : FindObjectsOfType<Transform>())
      if (t->name() == name) return t->gameObject();
    return nullptr;
  }
};

TEST_F(SceneRenderersTest, SceneFileBuildsCamerasLightsAndEveryKindOfRenderer) {
  // Has to be open before the scene loads, since the next check demands that loading logs no error
  // at all.
  LogCapture capture;
  ASSERT_NE(SceneManager::LoadScene("Props"), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);

  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->fieldOfView(), 50);
  EXPECT_EQ(cam->cullingMask(), ~(1 << 6));
  EXPECT_EQ(cam->backgroundColor(), Color(0x10 / 255.0f, 0x18 / 255.0f, 0x20 / 255.0f));
  ASSERT_TRUE(Light::sun());
  EXPECT_EQ(Light::sun()->shadows(), Light::LightShadows::Hard);
  EXPECT_FLOAT_EQ(RenderSettings::shadowDistance(), 25);
  EXPECT_EQ(RenderSettings::ambientLight(), Color(0.2f, 0.25f, 0.3f));

  auto* crate = Find("Crate")->GetComponent<MeshRenderer>();
  // Compares pointers, not contents: the scene and this call must get the same loaded material for
  // the path.
  EXPECT_EQ(crate->sharedMaterial(), Resources::Load<Material>("Materials/Red"));
  EXPECT_FALSE(crate->castShadows());
  EXPECT_EQ(crate->mesh(), PrimitiveMesh::Get(PrimitiveType::Cube).get());
  EXPECT_EQ(Find("Ramp")->GetComponent<MeshRenderer>()->mesh()->triangleCount(), 1);

  // A sprite field given a PNG path draws the whole picture at 100 pixels per unit.
  auto* sign = Find("Sign")->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sign->sprite());
  EXPECT_EQ(sign->sprite()->texture(), Resources::Load<Texture2D>("Sprites/Sticker"));
  // At 100 pixels per unit this corresponds to a picture of 64 x 32 pixels.
  EXPECT_EQ(sign->size(), Vector2(0.64f, 0.32f));
  EXPECT_TRUE(sign->billboard());
  EXPECT_EQ(sign->sortingOrder(), 3);
  auto* label = Find("Sign")->GetComponent<TextMesh>();
  EXPECT_EQ(label->text(), "Hello");
  EXPECT_EQ(label->anchor(), TextAnchor::MiddleCenter);

  auto* body = Find("Body")->GetComponent<SkinnedMeshRenderer>();
  ASSERT_EQ(body->bones().size(), 2u);
  EXPECT_EQ(body->rootBone(), Find("Hips")->transform());
  EXPECT_EQ(body->parts()[1].m_Primitive, PrimitiveType::Sphere);

  // Everything but the layer-6 nothing is in front of the camera.
  RenderQueue q;
  q.Build(RenderView::FromCamera(*cam, cam->aspect()));
  EXPECT_EQ(q.opaque().size(), 4u) << "crate, ramp and the two body parts";
  EXPECT_EQ(q.transparent().size(), 2u) << "the sprite and the label";
}

TEST_F(SceneRenderersTest, SpritesLoadFromPngsOrAssetsAndSliceAroundTheirBorders) {
  // Holding this list keeps the sprites alive, which the identity check on Sprite::Load below
  // depends on.
  auto all = Sprite::LoadAll("Sprites");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->name(), "Bubble");
  EXPECT_EQ(all[1]->name(), "Sticker");
  EXPECT_EQ(Sprite::Load("Sprites/Sticker"), all[1]) << "a picture gives the same sprite while it is held";

  SceneObject* o = SceneObject::Create("Bubble");
  auto* r = o->AddComponent<SpriteRenderer>();
  r->SetSprite(all[0]);
  r->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
  r->SetSize({3, 1});
  const Mesh* mesh = r->GetMesh();
  ASSERT_TRUE(mesh);
  // Slicing makes a grid of 4 x 4 vertices: 3 x 3 cells with two triangles each give 18.
  EXPECT_EQ(mesh->vertexCount(), 16);
  EXPECT_EQ(mesh->triangleCount(), 18);
  // Pivot at the bottom centre; 8-pixel borders at 32 pixels per unit are a quarter unit.
  const auto& v = mesh->vertices();
  const auto& uv = mesh->uv();
  // Vertices run left to right, bottom row first. With a width of 3 and the pivot at the bottom
  // centre, x goes from -1.5 to 1.5 and y from 0 to 1. The left border ends at -1.5 + 8 / 32 =
  // -1.25.
  EXPECT_EQ(v[0], Vector3(-1.5f, 0, 0));
  EXPECT_EQ(v[1], Vector3(-1.25f, 0, 0));
  EXPECT_EQ(v[2], Vector3(1.25f, 0, 0));
  EXPECT_EQ(v[15], Vector3(1.5f, 1, 0));
  EXPECT_FLOAT_EQ(uv[1].x, 8 / 64.0f) << "the border in texture space (a 64-pixel-wide texture)";
  // The sprite's right edge lies at half the texture's width, so the uvs must follow the sprite's
  // own rectangle and not run to 1.
  EXPECT_FLOAT_EQ(uv[15].x, 32 / 64.0f);
  EXPECT_FLOAT_EQ(uv[4].y, 8 / 32.0f);
  // A size smaller than both borders squeezes them, never turning the middle inside out.
  r->SetSize({0.25f, 1});
  // Two borders of 0.25 need 0.5 but only 0.25 is there, so each shrinks to 0.125. The left one
  // then ends at -0.125 + 0.125 = 0, where it meets the right one.
  EXPECT_FLOAT_EQ(r->GetMesh()->vertices()[1].x, 0);
}

TEST_F(SceneRenderersTest, BillboardsFaceTheCameraAndOthersKeepTheirTransform) {
  Camera* cam = MakeCamera({0, 5, -10}, {25, 30, 0});
  SceneObject* o = SceneObject::Create("Sign");
  o->transform()->SetPosition({2, 1, 3});
  o->transform()->SetEulerAngles({0, 90, 0});
  auto* s = o->AddComponent<SpriteRenderer>();
  s->SetSprite(Sprite::Load("Sprites/Sticker"));
  RenderView view = RenderView::FromCamera(*cam, cam->aspect());

  std::vector<DrawItem> items;
  s->Collect(view, items);
  ASSERT_EQ(items.size(), 1u);
  // The w of 0 leaves out the translation, so only the rotation and scale of the model matrix act
  // on the direction; normalizing then removes the scale.
  Vector3 normal = glm::normalize(Vector3(items[0].model * Vector4(Vec3::back, 0)));
  EXPECT_NEAR(glm::dot(normal, Vec3::left), 1, 1e-5f) << "the object's -z, turned 90 degrees";

  s->SetBillboard(true);
  // Collect appends to the list, so without this items[0] would still be the item from before the
  // billboard was switched on.
  items.clear();
  s->Collect(view, items);
  normal = glm::normalize(Vector3(items[0].model * Vector4(Vec3::back, 0)));
  // The sprite turns against the camera's viewing direction, not towards its position. That makes
  // the result independent of where the sign stands in the view.
  EXPECT_NEAR(glm::dot(normal, -cam->transform()->forward()), 1, 1e-5f) << "faces back at the camera";
  // Column 3 of the matrix holds the translation: billboarding replaces the rotation but must
  // leave the place alone.
  EXPECT_EQ(Vector3(items[0].model[3]), o->transform()->position());
  EXPECT_TRUE(items[0].transparent && items[0].unlit && items[0].doubleSided);
}

TEST_F(SceneRenderersTest, PartsFollowTheirBonesAndBadBonesAreSkipped) {
  SceneObject* root = SceneObject::Create("Character");
  SceneObject* hips = SceneObject::Create("Hips", root->transform());
  SceneObject* arm = SceneObject::Create("Arm", hips->transform());
  hips->transform()->SetLocalPosition({0, 1, 0});
  arm->transform()->SetLocalPosition({0.5f, 0.4f, 0});
  auto* skin = root->AddComponent<SkinnedMeshRenderer>();
  skin->SetBones({hips->transform(), arm->transform()});
  skin->SetRootBone(hips->transform());
  SkinnedMeshPart torso;
  torso.m_Bone = 0;
  torso.m_Primitive = PrimitiveType::Cube;
  SkinnedMeshPart forearm;
  forearm.m_Bone = 1;
  forearm.m_Primitive = PrimitiveType::Capsule;
  forearm.m_Position = {0, -0.3f, 0};
  forearm.m_Scale = {0.2f, 0.3f, 0.2f};
  skin->AddPart(torso);
  skin->AddPart(forearm);

  Matrix4x4 m;
  ASSERT_TRUE(skin->PartMatrix(skin->parts()[1], m));
  // The hips at height 1 plus the arm's offset put the bone at (0.5, 1.4, 0), and the part hangs
  // 0.3 below it, at y = 1.1.
  EXPECT_NEAR(glm::distance(Vector3(m[3]), Vector3(0.5f, 1.1f, 0)), 0, 1e-5f);
  // The arm swings: its part goes with it.
  arm->transform()->SetLocalEulerAngles({0, 0, 90});
  ASSERT_TRUE(skin->PartMatrix(skin->parts()[1], m));
  // A turn of 90 degrees about z carries the offset (0, -0.3) to (0.3, 0), so the part moves to x
  // = 0.5 + 0.3 while y returns to the bone's own 1.4.
  EXPECT_NEAR(Vector3(m[3]).x, 0.8f, 1e-5f);
  EXPECT_NEAR(Vector3(m[3]).y, 1.4f, 1e-5f);

  // Bounds from the parts while no local bounds are set; from the local bounds when they are.
  Bounds b = skin->bounds();
  // The cube is centred on the hips at y = 1 and reaches 0.5 down; the raised forearm lies higher
  // and does not affect the minimum.
  EXPECT_NEAR(b.min().y, 0.5f, 1e-4f) << "the torso cube's bottom";
  skin->SetLocalBounds(Bounds({0, 0, 0}, {2, 4, 2}));
  b = skin->bounds();
  // Local bounds are placed relative to the root bone: their centre of zero lands on the hips at y
  // = 1, not on the character's origin.
  EXPECT_EQ(b.center, Vector3(0, 1, 0));
  EXPECT_EQ(b.size(), Vector3(2, 4, 2));

  RenderView view = RenderView::FromCamera(*MakeCamera({0, 1, -5}), 4.0f / 3);
  std::vector<DrawItem> items;
  skin->Collect(view, items);
  EXPECT_EQ(items.size(), 2u);

  // A bone index past the list is logged once; a destroyed bone hides its part.
  SkinnedMeshPart stray;
  stray.m_Bone = 7;
  stray.m_Primitive = PrimitiveType::Sphere;
  skin->AddPart(stray);
  LogCapture capture;
  items.clear();
  skin->Collect(view, items);
  skin->Collect(view, items);
  // Two calls without clearing add two good parts each. The stray part contributes no item, and it
  // does not stop the others from being collected.
  EXPECT_EQ(items.size(), 4u);
  EXPECT_EQ(capture.Count(LogLevel::Error, "a part follows bone 7, but there are 2 bones"), 1);
  // The bone list still has its entry for the arm, so index 1 stays in range. The part must be
  // dropped because its bone is gone, leaving only the torso.
  DestroyImmediate(arm);
  items.clear();
  skin->Collect(view, items);
  EXPECT_EQ(items.size(), 1u);
}

TEST_F(SceneRenderersTest, TheShadowBoxHoldsTheCameraViewUpToTheShadowDistance) {
  Camera* cam = MakeCamera({3, 2, -4}, {10, 40, 0});
  // Far beyond the shadow distance of 20, so the box has to be fitted to that distance and not to
  // the camera's whole view.
  cam->SetFarClipPlane(500);
  const Vector3 lightDir = glm::normalize(Vector3(0.3f, -1, 0.5f));
  const ShadowCascade s = ShadowCascade::Fit(*cam, cam->aspect(), lightDir, 20, 1024);
  // Points seen by the camera nearer than the shadow distance fall inside the light's clip box.
  for (Vector3 local : {Vector3(0, 0, 1), Vector3(3, 2, 10), Vector3(-6, -4, 19), Vector3(0, 0, 19.5f)}) {
    // The points are given in camera space and taken to world space first. The clip values are
    // then compared without dividing by w, which suits the parallel projection of a directional
    // light, where w stays 1.
    Vector4 clip = s.view.viewProjection * Vector4(cam->transform()->TransformPoint(local), 1);
    EXPECT_LE(std::fabs(clip.x), 1.0f);
    EXPECT_LE(std::fabs(clip.y), 1.0f);
    EXPECT_LE(std::fabs(clip.z), 1.0f);
  }
  // A caster between the light and the view (above it, towards the light) is kept.
  const Vector3 above = cam->transform()->TransformPoint({0, 0, 10}) - lightDir * 40.0f;
  // The point is 40 units back against the light's direction, twice the shadow distance. Culling
  // it would lose shadows cast into the view from outside.
  EXPECT_TRUE(s.view.frustum.IntersectsSphere(above, 0.5f));
  // Turning the camera keeps the box size; moving it keeps the world origin on a texel corner.
  cam->transform()->SetEulerAngles({10, 130, 0});
  const ShadowCascade turned = ShadowCascade::Fit(*cam, cam->aspect(), lightDir, 20, 1024);
  // A texel size that varied with the camera's angle would make shadow edges crawl as the player
  // looks around.
  EXPECT_FLOAT_EQ(turned.texelWorldSize, s.texelWorldSize);
  cam->transform()->Translate({0.37f, 0, 0.11f});
  const ShadowCascade moved = ShadowCascade::Fit(*cam, cam->aspect(), lightDir, 20, 1024);
  Vector4 origin = moved.view.viewProjection * Vector4(0, 0, 0, 1);
  // Clip space runs from -1 to 1 across 1024 texels, so one clip unit is 512 texels. A whole
  // number here means the box moved in steps of full texels, though the camera moved by an
  // arbitrary amount.
  const float texels = origin.x * 512;
  EXPECT_NEAR(texels, std::round(texels), 1e-2f);
}

}  // namespace
}  // namespace Engine::RenderTests
