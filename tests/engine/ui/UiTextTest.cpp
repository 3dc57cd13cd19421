// ImGui's own font atlas (what the text field being edited draws with): glyph ranges from the game's
// strings, the atlas with its fallbacks and rebuilds.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"
#include "engine/ui/RichText.h"
#include "engine/ui/imgui/UiFonts.h"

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

}  // namespace
}  // namespace Engine::Testing
