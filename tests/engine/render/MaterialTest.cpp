// Materials and textures: per-renderer copies, material assets, PNG decoding.
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace Engine::RenderTests {
namespace {

class MaterialTest : public RenderTest {};

TEST_F(MaterialTest, MaterialMakesThisRendererItsOwnCopyOnceAndSharedMaterialDoesNot) {
  auto shared = Resources::Load<Material>("Materials/Red");
  ASSERT_TRUE(shared);
  MeshRenderer* a = MakeShape(PrimitiveType::Cube, {0, 0, 0}, "A");
  MeshRenderer* b = MakeShape(PrimitiveType::Cube, {0, 0, 0}, "B");
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);

  EXPECT_EQ(a->sharedMaterial(), shared) << "reading the shared material makes no copy";
  EXPECT_FALSE(a->hasMaterialInstance());
  std::shared_ptr<Material> own = a->material();
  ASSERT_TRUE(own);
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->material(), own) << "the same copy from then on";
  EXPECT_EQ(a->sharedMaterial(), own) << "the copy is what the renderer draws";
  EXPECT_EQ(own->name(), "Red (Instance)");
  EXPECT_EQ(own->color(), shared->color());
  EXPECT_EQ(own->mainTexture(), shared->mainTexture()) << "textures are shared, not copied";

  // A scrolling texture offset on one renderer's material leaves the asset and the other renderer alone.
  own->SetMainTextureOffset(own->mainTextureOffset() + Vector2(0.25f, 0));
  own->SetColor(Color(0, 1, 0));
  EXPECT_EQ(shared->mainTextureOffset(), Vector2(0, 0));
  EXPECT_EQ(b->sharedMaterial()->color(), shared->color());
  EXPECT_EQ(b->sharedMaterial(), shared);

  // Putting a shared material back ends the copy; the next material() copies again.
  a->SetSharedMaterial(shared);
  EXPECT_FALSE(a->hasMaterialInstance());
  EXPECT_NE(a->material(), own);
  // No material at all: material() gives null and draws use the default.
  MeshRenderer* none = MakeShape(PrimitiveType::Cube, {0, 0, 0}, "None");
  EXPECT_EQ(none->material(), nullptr);
}

TEST_F(MaterialTest, MaterialAssetReadsItsFieldsAndItsTextureFromAPng) {
  auto red = Resources::Load<Material>("Materials/Red");
  ASSERT_TRUE(red);
  EXPECT_NEAR(red->color().r, 0xCC / 255.0f, 1e-6f);
  EXPECT_EQ(red->mainTextureScale(), Vector2(2, 2));
  EXPECT_EQ(red->renderMode(), Material::RenderMode::Opaque);
  const auto& tex = red->mainTexture();
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 8);
  EXPECT_EQ(tex->height(), 4);
  EXPECT_EQ(tex, Resources::Load<Texture2D>("Textures/Marked")) << "one texture per path";
  // Row 0 is the bottom: the file's top row (red) is the last row here; column 0 is blue.
  EXPECT_EQ(tex->GetPixel(3, 3), Color(1, 0, 0, 1));
  EXPECT_EQ(tex->GetPixel(3, 0), Color(1, 1, 1, 1));
  EXPECT_EQ(tex->GetPixel(0, 1), Color(0, 0, 1, 1));
}

TEST_F(MaterialTest, PicturesThatAreNotPngsOrTooLargeAreRefusedBeforeDecoding) {
  struct Case {
    const char* path;
    const char* message;
  };
  const Case cases[] = {
      {"Textures/NotAPicture", "Resources/Textures/NotAPicture.png: not a PNG file"},
      {"Textures/Huge", "Resources/Textures/Huge.png: 5000 x 8 pixels is outside 1..4096 on a side"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    EXPECT_EQ(Resources::Load<Texture2D>(c.path), nullptr) << c.path;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.message)) << c.path;
  }
  LogCapture capture;
  std::string truncated;
  ASSERT_TRUE(AssetIO::ReadFile("Resources/Textures/Marked.png", truncated));
  truncated.resize(truncated.size() - 20);
  EXPECT_EQ(Texture2D::DecodePng(truncated, "cut short"), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "cut short"));
}

TEST_F(MaterialTest, ScreenshotPngsComeBackWithTheTopRowFirst) {
  // Pixels as GL reads them: the bottom row first. Bottom row red, top row blue.
  const int w = 3, h = 2;
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                               0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  const std::string path = ::testing::TempDir() + "render_roundtrip.png";
  ASSERT_TRUE(Screenshot::WritePng(path, w, h, rgba));
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  auto tex = Texture2D::DecodePng(bytes, path);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->pixels(), rgba) << "decoding puts row 0 at the bottom again";

  LogCapture capture;
  EXPECT_FALSE(Screenshot::WritePng(path, 4, 4, rgba));
  EXPECT_FALSE(Screenshot::WritePng("/no/such/folder/x.png", w, h, rgba));
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);
  EXPECT_FALSE(Screenshot::Capture(path)) << "no renderer runs headless";
}

}  // namespace
}  // namespace Engine::RenderTests
