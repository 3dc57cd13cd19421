// The UI's fonts and text as ImGui draws them: glyph ranges from the game's strings, the atlas with its
// fallbacks and rebuilds, markup runs laid out into lines and drawn with the right face and colour.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"
#include "engine/ui/RichText.h"
#include "engine/ui/imgui/UiFonts.h"
#include "engine/ui/imgui/UiText.h"

namespace Engine::Testing {
namespace {

std::string Utf8Of(char32_t c) {
  std::string s;
  if (c < 0x80) s += static_cast<char>(c);
  else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

TEST(UiGlyphsTest, RangesHoldTheBaseScriptsAndTheGameStrings) {
  std::set<char32_t> chars;
  UiGlyphs::AddText(chars, "Ölçü Ωmega 日本\n\t");
  EXPECT_TRUE(chars.count(U'Ω'));
  EXPECT_FALSE(chars.count(U'\n'));  // control characters are never glyphs
  EXPECT_FALSE(chars.count(U'\t'));
  const ImVector<ImWchar> ranges = UiGlyphs::BuildRanges(chars);
  struct Case {
    char32_t c;
    bool held;
  };
  const Case cases[] = {
      {U'A', true},  {U'é', true},  {U'Я', true},  {U'ё', true},  // base: Latin, Latin-1, Cyrillic
      {U'Ğ', true},  {U'ő', true},                                 // base: Latin Extended-A
      {U'Ω', true},  {U'日', true}, {U'本', true},                 // only because the strings use them
      {U'Ψ', false}, {U'€', false}, {U'中', false},                // neither
  };
  for (const Case& c : cases) EXPECT_EQ(UiGlyphs::RangesContain(ranges.Data, c.c), c.held) << Utf8Of(c.c);
}

class UiGlyphsAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("lift-glyphs-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Resources/Chat");
    oldRoot = AssetIO::Root();
    AssetIO::SetRoot(dir);
  }
  void TearDown() override {
    AssetIO::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
  std::filesystem::path dir, oldRoot;
};

TEST_F(UiGlyphsAssetsTest, EveryStringOfTheAssetsJsonCountsAndBrokenFilesAreNotReported) {
  Write("Resources/Chat/Names.json", R"({"m_Names": ["Жора", {"deep": [["Zoë"]]}], "m_Count": 3})");
  Write("Resources/Chat/Broken.json", R"({"m_Phrase": "ψυχή", "m_Rest": [1, 2,)");
  Write("Resources/Notes.txt", "Ѿ");  // not JSON: not read
  LogCapture log;
  const std::set<char32_t> chars = UiGlyphs::FromAssets();
  for (char32_t c : {U'Ж', U'ë', U'ψ', U'ή'}) EXPECT_TRUE(chars.count(c)) << Utf8Of(c);
  EXPECT_FALSE(chars.count(U'Ѿ'));
  EXPECT_EQ(log.Entries().size(), 0u);  // the data loader reports broken files, not the glyph scan
}

// The atlas needs the system's Noto fonts (Debian's fonts-noto-core).
class UiFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf") && !AssetIO::Exists("Fonts/NotoSans-Regular.ttf"))
      GTEST_SKIP() << "Noto Sans is not installed";
  }
  ImFontAtlas atlas;
  UiFonts fonts;
};

TEST_F(UiFontsTest, AtlasHoldsBothStylesAtEachSizeWithFallbacksAndGrowsOnRequest) {
  std::set<char32_t> chars;
  UiGlyphs::AddText(chars, "Жора אבג");  // Hebrew is not in Noto Sans: it comes from Noto Sans Hebrew
  UiFontSettings settings;
  settings.bakeSizes = {16, 40};
  ASSERT_TRUE(fonts.Build(atlas, chars, settings));
  EXPECT_TRUE(atlas.IsBuilt());
  for (bool bold : {false, true}) {
    for (float px : {12.0f, 16.0f, 30.0f, 80.0f}) {
      ImFont* f = fonts.Get(bold, px);
      ASSERT_NE(f, nullptr);
      // The smallest bake that is large enough, else the largest.
      EXPECT_FLOAT_EQ(f->FontSize, px <= 16 ? 16.0f : 40.0f) << px;
      EXPECT_TRUE(f->FindGlyphNoFallback(u'Ж'));
      EXPECT_TRUE(f->FindGlyphNoFallback(u'ß'));
      if (std::filesystem::exists("/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf")) {
        EXPECT_TRUE(f->FindGlyphNoFallback(u'א'));
      }
    }
  }
  EXPECT_NE(fonts.Get(false, 20), fonts.Get(true, 20));

  // A text shows a Greek letter the atlas lacks: the next rebuild adds it. A character no font has
  // (private use) is not asked for again and again.
  EXPECT_FALSE(fonts.Get(false, 16)->FindGlyphNoFallback(u'Ψ'));
  fonts.Want(U'Ψ');
  fonts.Want(U'\uE000');
  EXPECT_TRUE(fonts.wantsRebuild());
  ASSERT_TRUE(fonts.Rebuild(atlas));
  EXPECT_TRUE(fonts.Get(false, 16)->FindGlyphNoFallback(u'Ψ'));
  EXPECT_TRUE(fonts.Get(true, 40)->FindGlyphNoFallback(u'Ж'));  // what was there stays
  fonts.Want(U'\uE000');
  EXPECT_FALSE(fonts.wantsRebuild());
}

TEST_F(UiFontsTest, MarkupRunsLayOutWithTheirFaceColourAndWraps) {
  ASSERT_TRUE(fonts.Build(atlas, {}, {}));
  const Color base(1, 1, 1, 1);
  auto layout = UiTextLayout::Make(RichText::Parse("Press <b>E</b> to <color=#FF0000>fix</color> <wave>", base),
                                   fonts, 20, 0, 1);
  ASSERT_EQ(layout.lines.size(), 1u);
  struct Piece {
    std::string text;
    bool bold;
    Color color;
  };
  std::vector<Piece> pieces;
  for (const UiTextPiece& p : layout.lines[0].pieces) {
    const TextRun& r = layout.runs[p.run];
    pieces.push_back({r.text.substr(p.begin, p.end - p.begin), r.bold, r.color});
  }
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_EQ(pieces[0].text, "Press ");
  EXPECT_EQ(pieces[1].text, "E");
  EXPECT_TRUE(pieces[1].bold);
  EXPECT_EQ(pieces[3].text, "fix");
  EXPECT_EQ(pieces[3].color, Color(1, 0, 0, 1));
  EXPECT_EQ(pieces[4].text, " <wave>");  // not a tag the game knows: shown as written
  EXPECT_FALSE(pieces[4].bold);
  // Pieces follow each other; the bold E is measured with the bold face.
  for (size_t i = 1; i < layout.lines[0].pieces.size(); ++i) {
    const auto& a = layout.lines[0].pieces[i - 1];
    EXPECT_NEAR(layout.lines[0].pieces[i].x, a.x + a.width, 1e-3f);
  }
  const ImFont* bold = fonts.Get(true, 20);
  EXPECT_NEAR(layout.lines[0].pieces[1].width, bold->GetCharAdvance(u'E') * 20 / bold->FontSize, 1e-3f);

  // Wrapping at 1.5 x the width of "alpha": one word per line, the spaces gone at the breaks; a word
  // longer than the line breaks between its characters.
  const float word = UiTextLayout::Make({TextRun{"alpha", base}}, fonts, 20, 0, 1).extent.x;
  auto wrapped = UiTextLayout::Make({TextRun{"alpha beta gamma", base}}, fonts, 20, word * 1.5f, 1.25f);
  ASSERT_EQ(wrapped.lines.size(), 3u);
  EXPECT_NEAR(wrapped.lines[0].width, word, 1e-3f);
  EXPECT_FLOAT_EQ(wrapped.extent.y, 3 * 20 * 1.25f);
  auto broken = UiTextLayout::Make({TextRun{"alphaalphaalpha", base}}, fonts, 20, word * 1.5f, 1);
  EXPECT_EQ(broken.lines.size(), 3u);
  for (const auto& line : broken.lines) EXPECT_LE(line.width, word * 1.5f + 1e-3f);

  // Placed in a 300 x 100 box: centred lines sit around the box's middle.
  auto placed = wrapped.Place({0, 0}, {300, 100}, TextAnchor::MiddleCenter, false);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_NEAR(placed[0].origin.x, (300 - wrapped.lines[0].width) / 2, 1e-3f);
  EXPECT_NEAR(placed[0].origin.y, (100 - 75) / 2.0f, 1e-3f);
  // Truncated to a box two lines tall.
  EXPECT_EQ(wrapped.Place({0, 0}, {300, 50}, TextAnchor::UpperLeft, true).size(), 2u);
  EXPECT_EQ(wrapped.Place({0, 0}, {300, 5}, TextAnchor::UpperLeft, true).size(), 1u);  // the first always shows
}

TEST_F(UiFontsTest, TheMeasurerAgreesWithTheLayoutAndTheDrawnGlyphs) {
  ASSERT_TRUE(fonts.Build(atlas, {}, {}));
  UiTextMeasurer measurer(fonts);
  const Vector2 size = measurer.Measure("Start game", 32, true, 0, 1);
  const ImFont* bold = fonts.Get(true, 32);
  EXPECT_NEAR(size.x, bold->CalcTextSizeA(32, FLT_MAX, 0, "Start game").x, 0.01f);
  EXPECT_FLOAT_EQ(size.y, 32);
  EXPECT_EQ(measurer.Measure("", 32, false, 0, 1), Vector2(0, 0));
}

}  // namespace
}  // namespace Engine::Testing
