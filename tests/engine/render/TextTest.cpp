// Font metrics and 3D labels: the same numbers headless as windowed.
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace Engine::RenderTests {
namespace {

class TextTest : public RenderTest {
 protected:
  // GTEST_SKIP leaves SetUp and keeps the test body from running, so the tests below can use
  // m_Font without a null check.
  void SetUp() override {
    RenderTest::SetUp();
    m_Font = Font::Default();
    if (!m_Font) GTEST_SKIP() << "Noto Sans is not installed";
  }
  // A failed lookup is recorded as a test failure but does not stop the test, so a caller still
  // gets a number back.
  float Advance(char32_t c, int size) const {
    float a = 0;
    EXPECT_TRUE(m_Font->GetCharacterAdvance(c, size, a));
    return a;
  }
  std::shared_ptr<Font> m_Font;
};

TEST_F(TextTest, AdvancesComeFromTheFontAndScaleWithItsSize) {
  EXPECT_GT(Advance('W', 20), Advance('i', 20));
  EXPECT_NEAR(Advance('W', 40), 2 * Advance('W', 20), 1e-4f);
  EXPECT_NEAR(Advance(U'Ж', 20), Advance(U'Ж', 10) * 2, 1e-4f) << "Cyrillic is in the font";
  // Size 0 means the default size.
  EXPECT_FLOAT_EQ(Advance('a', 0), Advance('a', Font::kDefaultFontSize));
  // The line height and ascent follow the same scale; descent is below the baseline.
  EXPECT_NEAR(m_Font->lineHeight(32), 2 * m_Font->lineHeight(16), 1e-4f);
  EXPECT_GT(m_Font->ascent(20), 0);
  EXPECT_LT(m_Font->descent(20), 0);
  // Descent is negative, so subtracting it adds the two distances up to the full font size of 20.
  EXPECT_NEAR(m_Font->ascent(20) - m_Font->descent(20), 20, 1e-3f) << "a font size is ascender to descender";

  // A character the font lacks adds nothing (and is not drawn).
  float a = 1;
  // The variable starts at 1, so the 0 checked next must have been written by the failed lookup.
  EXPECT_FALSE(m_Font->GetCharacterAdvance(U'中', 20, a));
  EXPECT_EQ(a, 0);
  EXPECT_FLOAT_EQ(m_Font->MeasureWidth("a中b", 20), Advance('a', 20) + Advance('b', 20));
  // Several lines: the widest.
  EXPECT_FLOAT_EQ(m_Font->MeasureWidth("ab\nabc\na", 20), m_Font->MeasureWidth("abc", 20));
  // Bold is its own face, and wider.
  auto bold = Font::Default(FontStyle::Bold);
  ASSERT_TRUE(bold);
  EXPECT_GT(bold->MeasureWidth("Nickname", 20), m_Font->MeasureWidth("Nickname", 20));
}

TEST_F(TextTest, LabelWidthIsAdvancesTimesCharacterSizeTimesScaleTimesATenth) {
  SceneObject* parent = SceneObject::Create("Bubble");
  parent->transform()->SetLocalScale({2, 1, 1});
  SceneObject* o = SceneObject::Create("Label", parent->transform());
  o->transform()->SetLocalScale({-1.5f, 1, 1});  // mirrored: the width uses the absolute scale
  auto* label = o->AddComponent<TextMesh>();
  label->SetFontSize(24);
  label->SetCharacterSize(0.5f);
  label->SetText("Hello there\nyou");
  // The first line is the wider one, so it alone sets the label's width. Horizontal scale is 2 *
  // |-1.5| = 3, so each unit of advance becomes 0.5 * 3 * 0.1 = 0.15 world units.
  const float advances = m_Font->MeasureWidth("Hello there", 24);
  EXPECT_NEAR(label->GetTextWidth(), advances * 0.5f * 3.0f * 0.1f, 1e-4f);
  EXPECT_NEAR(label->GetTextWidth("you"), m_Font->MeasureWidth("you", 24) * 0.5f * 3.0f * 0.1f, 1e-4f);
  // The factor 3 is absent because the result here is character size times a tenth only: 0.5 * 0.1
  // = 0.05 per unit of line height.
  EXPECT_NEAR(label->GetLineHeight(), m_Font->lineHeight(24) * 0.5f * 0.1f, 1e-5f);
  label->SetFontStyle(FontStyle::Bold);
  EXPECT_GT(label->GetTextWidth(), advances * 0.5f * 3.0f * 0.1f);
}

TEST_F(TextTest, TheAtlasHoldsTheBaseRangesAndTheCharactersLabelsAskFor) {
  {
    LogCapture capture;
    EXPECT_EQ(Font::FromMemory("not a font at all", "junk"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "junk: not a TrueType font"));
  }

  const Texture2D* atlas = m_Font->atlas();
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->format(), Texture2D::Format::Alpha8);
  Font::Glyph g;
  EXPECT_TRUE(m_Font->GetGlyph('A', g));
  EXPECT_TRUE(m_Font->GetGlyph(U'Ж', g));
  EXPECT_TRUE(m_Font->GetGlyph(U'ł', g)) << "Latin Extended-A";
  // This miss has to be checked before the request further down, which adds the same letter to the
  // atlas.
  EXPECT_FALSE(m_Font->GetGlyph(U'Ω', g)) << "Greek is baked only when asked for";
  // The glyph's rectangle in the atlas has ink.
  ASSERT_TRUE(m_Font->GetGlyph('A', g));
  int ink = 0;
  // uv holds the minimum corner in x and y and the maximum in z and w, as fractions of the atlas,
  // so multiplying by its size gives pixel bounds. Pixels more than half opaque count as ink.
  for (int y = int(g.uv.y * atlas->height()); y < int(g.uv.w * atlas->height()); ++y)
    for (int x = int(g.uv.x * atlas->width()); x < int(g.uv.z * atlas->width()); ++x) ink += atlas->GetPixel(x, y).a > 0.5f;
  EXPECT_GT(ink, 20);

  const uint64_t version = m_Font->atlasVersion();
  m_Font->RequestCharacters("Ωμέγα 中");
  // Fetching the atlas between the request and the version check means a bake put off until the
  // atlas is needed is counted too.
  m_Font->atlas();
  EXPECT_GT(m_Font->atlasVersion(), version);
  EXPECT_TRUE(m_Font->GetGlyph(U'Ω', g));
  m_Font->RequestCharacters("Ωμ abc");
  const uint64_t after = m_Font->atlasVersion();
  m_Font->atlas();
  EXPECT_EQ(m_Font->atlasVersion(), after) << "nothing new: no new bake";
}

TEST_F(TextTest, LabelQuadsSitAroundTheAnchor) {
  SceneObject* o = SceneObject::Create("Label");
  auto* label = o->AddComponent<TextMesh>();
  label->SetText("Hi there");
  label->SetFontSize(20);
  label->SetAnchor(TextAnchor::MiddleCenter);
  const Mesh* mesh = label->GetMesh();
  ASSERT_TRUE(mesh);
  // "Hi there" has eight characters, one of them a space: 7 quads of two triangles make 14.
  EXPECT_EQ(mesh->triangleCount(), 7 * 2) << "a quad for each character with ink (the space has none)";
  const float width = label->GetTextWidth();
  Bounds b = mesh->bounds();
  // Bounds enclose the ink while the width sums advances, so the centre may be off by up to 5% of
  // the width.
  EXPECT_NEAR(b.center.x, 0, width * 0.05f);
  EXPECT_LT(b.min().y, 0);
  EXPECT_GT(b.max().y, 0);

  label->SetAnchor(TextAnchor::UpperLeft);
  b = label->GetMesh()->bounds();
  EXPECT_GT(b.min().x, -0.1f);
  EXPECT_LT(b.max().y, 0.05f) << "the block hangs below the origin";
  label->SetAnchor(TextAnchor::LowerRight);
  b = label->GetMesh()->bounds();
  EXPECT_LT(b.max().x, 0.1f);
  EXPECT_GT(b.min().y, -0.05f);

  // Two lines centred: the short line sits in the middle of the long one.
  label->SetText("WWWWWW\ni");
  label->SetAlignment(TextAlignment::Center);
  label->SetAnchor(TextAnchor::UpperLeft);
  const Mesh* two = label->GetMesh();
  const auto& v = two->vertices();
  // The last four vertices are the quad of the final character, the i. The two picked here are
  // opposite corners, so their average is its centre.
  const Vector3 iCentre = (v[v.size() - 4] + v[v.size() - 2]) * 0.5f;
  // With the upper left anchor the block starts at x = 0, which puts its middle at half the width
  // of the longer line.
  EXPECT_NEAR(iCentre.x, label->GetTextWidth() * 0.5f, label->GetTextWidth() * 0.05f);
}

}  // namespace
}  // namespace Engine::RenderTests
