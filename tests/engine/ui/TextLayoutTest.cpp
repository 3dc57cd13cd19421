// Shaped text: the font chain and its fallbacks, libraqm's shaping (joined Arabic right to left, Thai
// marks, CJK by region), lines broken with the shaped widths, the glyph atlas, and texts drawn through
// the UI's draw list with the atlas texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <imgui_internal.h>  // ImDrawListSharedData: a draw list outside a frame

#include "engine/ui/OutsideText.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/imgui/UiText.h"
#include "engine/ui/text/FontChain.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/TextShaper.h"

namespace Engine::Testing {
namespace {

bool FontInstalled(const std::string& file) {
  for (const char* dir : {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"})
    if (std::filesystem::exists(std::string(dir) + "/" + file)) return true;
  return false;
}

// Needs Debian's fonts-noto-core and fonts-noto-cjk (scripts/install-deps).
class ShapedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FontInstalled("NotoSans-Regular.ttf")) GTEST_SKIP() << "Noto Sans is not installed";
  }
  UiTextLayout Lay(const std::string& markup, float size = 20, float wrap = 0, float spacing = 1) {
    return UiTextLayout::Make(RichText::Parse(markup, Color(1, 1, 1, 1)), shaper, size, wrap, spacing);
  }
  // The font file of each glyph of a one-line layout, in visual order.
  std::vector<std::string> FilesOf(const UiTextLayout& L) {
    std::vector<std::string> files;
    for (const UiGlyph& g : L.lines.at(0).glyphs) files.push_back(chain.FileOf(g.face));
    return files;
  }
  FontChain chain;
  TextShaper shaper{chain};
};

TEST_F(ShapedTextTest, FacesOpenOnlyWhenACharacterNeedsThem) {
  EXPECT_EQ(chain.openedCount(), 0u);  // nothing drawn, nothing opened
  Lay("Start game");
  EXPECT_EQ(chain.openedCount(), 1u);  // Latin: the primary face only, not the CJK collection
  Lay("مرحبا");
  EXPECT_EQ(chain.openedCount(), 2u);
}

TEST_F(ShapedTextTest, EachCharacterTakesTheFirstFaceOfTheChainThatHasIt) {
  if (!FontInstalled("NotoSansCJK-Regular.ttc")) GTEST_SKIP() << "Noto Sans CJK is not installed";
  struct Case {
    const char* text;
    const char* file;
    int index;  // in a collection
  };
  const Case cases[] = {
      {"Hello", "NotoSans-Regular.ttf", 0},
      {"Ölçü, ağaç", "NotoSans-Regular.ttf", 0},
      {"Привет", "NotoSans-Regular.ttf", 0},
      {"Xin chào", "NotoSans-Regular.ttf", 0},
      {"مرحبا بك", "NotoSansArabic-Regular.ttf", 0},  // the space stays with the Arabic face
      {"สวัสดีครับ", "NotoSansThai-Regular.ttf", 0},
      {"こんにちは", "NotoSansCJK-Regular.ttc", 0},  // Japanese: kana
      {"안녕하세요", "NotoSansCJK-Regular.ttc", 1},  // Korean face of the collection
      {"你好", "NotoSansCJK-Regular.ttc", 2},        // Han only: Simplified Chinese
      {"♛♔", "NotoSansSymbols2-Regular.ttf", 0},
      {"⚓⛧", "NotoSansSymbols-Regular.ttf", 0},
      {"𝓐𝓑", "NotoSansMath-Regular.ttf", 0},  // decorative letters in nicknames
  };
  for (const Case& c : cases) {
    if (!FontInstalled(c.file)) continue;
    const UiTextLayout L = Lay(c.text);
    ASSERT_EQ(L.lines.size(), 1u) << c.text;
    for (const UiGlyph& g : L.lines[0].glyphs) {
      EXPECT_EQ(chain.FileOf(g.face), c.file) << c.text;
      EXPECT_EQ(chain.IndexOf(g.face), c.index) << c.text;
      EXPECT_NE(g.glyph, 0u) << c.text << ": a missing-glyph box";
    }
  }
  // Emoji outlines come from the last font of the chain.
  if (std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) EXPECT_EQ(FilesOf(Lay("😀")).at(0), "DejaVuSans.ttf");
  // Bold text uses the bold chain.
  const UiTextLayout bold = Lay("<b>Go مرحبا</b>");
  const auto files = FilesOf(bold);
  EXPECT_TRUE(std::count(files.begin(), files.end(), "NotoSans-Bold.ttf") >= 2);
  EXPECT_TRUE(std::count(files.begin(), files.end(), "NotoSansArabic-Bold.ttf") >= 5);
}

TEST_F(ShapedTextTest, ArabicIsJoinedAndRightToLeftAndThaiMarksSitOnTheirLetters) {
  // Visual order: the first letter of an Arabic word is the rightmost glyph.
  const UiTextLayout ar = Lay("بيت");
  ASSERT_EQ(ar.lines.size(), 1u);
  const auto& g = ar.lines[0].glyphs;
  ASSERT_EQ(g.size(), 3u);
  EXPECT_GT(g.front().cluster, g.back().cluster);
  EXPECT_EQ(g.back().cluster, 0u);
  EXPECT_EQ(ar.lines[0].direction, TextDirection::RightToLeft);
  // Joined: the letter beh has a different glyph at a word's start than alone.
  const uint32_t alone = Lay("ب").lines[0].glyphs[0].glyph;
  EXPECT_NE(g.back().glyph, alone);

  // A Thai tone mark over a consonant takes no advance of its own and is moved onto its letter.
  const UiTextLayout th = Lay("ก่");
  ASSERT_EQ(th.lines[0].glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(th.lines[0].glyphs[1].advance, 0.0f);
  EXPECT_EQ(th.lines[0].glyphs[1].cluster, th.lines[0].glyphs[0].cluster);  // one cluster: never split

  // Left-to-right text inside a right-to-left line keeps its own order: "GO" reads G then O.
  const UiTextLayout mixed = Lay("اضغط GO الآن");
  std::vector<uint32_t> latin;
  for (const UiGlyph& x : mixed.lines[0].glyphs)
    if (chain.FileOf(x.face) == "NotoSans-Regular.ttf" && mixed.text[x.cluster] != ' ') latin.push_back(x.cluster);
  ASSERT_EQ(latin.size(), 2u);
  EXPECT_LT(latin[0], latin[1]);
}

TEST_F(ShapedTextTest, MarkupRunsKeepTheirColourAndUnknownTagsShowAsWritten) {
  const UiTextLayout L = Lay("Press <b>E</b> to <color=#FF0000>run</color> <wave>");
  ASSERT_EQ(L.lines.size(), 1u);
  EXPECT_EQ(L.LineText(0), "Press E to run <wave>");
  std::string red, bold;
  for (const UiGlyph& g : L.lines[0].glyphs) {
    if (L.runs[g.run].color == Color(1, 0, 0, 1)) red += L.text[g.cluster];
    if (L.runs[g.run].bold) bold += L.text[g.cluster];
  }
  EXPECT_EQ(red, "run");
  EXPECT_EQ(bold, "E");
  // Glyphs follow each other by their advances.
  const auto& g = L.lines[0].glyphs;
  for (size_t i = 1; i < g.size(); ++i) EXPECT_NEAR(g[i].x, g[i - 1].x + g[i - 1].advance, 0.02f);
  EXPECT_NEAR(L.lines[0].width, g.back().x + g.back().advance, 0.02f);
}

TEST_F(ShapedTextTest, LinesBreakAtSpacesWithShapedWidthsAndEachLineIsInVisualOrder) {
  const float word = Lay("alpha").extent.x;
  const UiTextLayout wrapped = Lay("alpha beta gamma", 20, word * 1.5f, 1.25f);
  ASSERT_EQ(wrapped.lines.size(), 3u);
  EXPECT_EQ(wrapped.LineText(0), "alpha");  // the spaces vanish at the breaks
  EXPECT_EQ(wrapped.LineText(2), "gamma");
  EXPECT_NEAR(wrapped.lines[0].width, word, 1e-3f);
  EXPECT_FLOAT_EQ(wrapped.extent.y, 3 * 20 * 1.25f);
  // A word longer than a line breaks between clusters.
  const UiTextLayout broken = Lay("alphaalphaalpha", 20, word * 1.5f);
  EXPECT_EQ(broken.lines.size(), 3u);
  for (const auto& line : broken.lines) EXPECT_LE(line.width, word * 1.5f + 1e-3f);
  // Hard breaks, an empty line between.
  EXPECT_EQ(Lay("a\n\nb").lines.size(), 3u);

  // An Arabic paragraph wrapped: every line fits, lines take the words in reading order, and each
  // line on its own runs right to left (its first word's glyphs rightmost).
  const std::string para = "مرحبا بك في اللعبة الجديدة يا صديقي العزيز";
  const float width = Lay(para).extent.x;
  const UiTextLayout ar = Lay(para, 20, width * 0.4f);
  ASSERT_GE(ar.lines.size(), 3u);
  std::string joined;
  for (size_t i = 0; i < ar.lines.size(); ++i) {
    EXPECT_LE(ar.lines[i].width, width * 0.4f + 1e-3f);
    joined += (i ? " " : "") + ar.LineText(i);
    const auto& g = ar.lines[i].glyphs;
    EXPECT_EQ(g.back().cluster, ar.lines[i].begin) << i;
  }
  EXPECT_EQ(joined, para);

  // Placed in a 300 x 100 box: centred lines sit around the box's middle; truncation keeps the first.
  const auto placed = wrapped.Place({0, 0}, {300, 100}, TextAnchor::MiddleCenter, false);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_NEAR(placed[0].origin.x, (300 - wrapped.lines[0].width) / 2, 1e-3f);
  EXPECT_NEAR(placed[0].origin.y, (100 - 75) / 2.0f, 1e-3f);
  EXPECT_EQ(wrapped.Place({0, 0}, {300, 50}, TextAnchor::UpperLeft, true).size(), 2u);
  EXPECT_EQ(wrapped.Place({0, 0}, {300, 5}, TextAnchor::UpperLeft, true).size(), 1u);
}

TEST_F(ShapedTextTest, TheMeasurerAnswersWhatTheLayoutDrawsAndKeepsLayouts) {
  UiTextLayoutCache cache(shaper, 2);
  UiTextMeasurer measurer(cache);
  const Vector2 size = measurer.Measure("Start game", 32, true, 0, 1);
  EXPECT_NEAR(size.x, Lay("<b>Start game</b>", 32).extent.x, 1e-3f);
  EXPECT_FLOAT_EQ(size.y, 32);
  EXPECT_EQ(measurer.Measure("", 32, false, 0, 1), Vector2(0, 0));
  EXPECT_EQ(cache.size(), 1u);
  const std::vector<TextRun> runs{TextRun{"Start game", Color::White(), true, false}};
  EXPECT_EQ(&cache.Get(runs, 32, 0, 1), &cache.Get(runs, 32, 0, 1));  // shaped once
  for (int i = 0; i < 60; ++i) cache.EndFrame();
  EXPECT_EQ(cache.size(), 0u);  // not asked for: dropped
}

TEST_F(ShapedTextTest, GlyphsAreRasterisedOnceAndTheAtlasGrowsWithoutMovingThem) {
  GlyphAtlas atlas(chain, 64);
  const UiTextLayout L = Lay("Wg", 40);
  const UiGlyph& w = L.lines[0].glyphs[0];
  const AtlasGlyph* first = atlas.Get(w.face, L.em, w.glyph);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->width, 10);
  EXPECT_GT(first->top, 10);  // a capital stands on the baseline
  const AtlasGlyph kept = *first;
  const uint64_t version = atlas.version();
  EXPECT_EQ(atlas.Get(w.face, L.em, w.glyph), first);  // cached: nothing drawn again
  EXPECT_EQ(atlas.version(), version);
  // Ink where the glyph was put.
  int ink = 0;
  for (int y = kept.y; y < kept.y + kept.height; ++y)
    for (int x = kept.x; x < kept.x + kept.width; ++x) ink += atlas.pixels()[static_cast<size_t>(y) * atlas.width() + x] > 128;
  EXPECT_GT(ink, kept.width * 2);
  // Many glyphs at a large size fill 64 rows many times over: the picture grows, old glyphs stay put.
  const UiTextLayout many = Lay("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 72);
  for (const UiGlyph& g : many.lines[0].glyphs) ASSERT_NE(atlas.Get(g.face, many.em, g.glyph), nullptr);
  EXPECT_GT(atlas.height(), 64);
  EXPECT_EQ(atlas.generation(), 1u);
  const AtlasGlyph* again = atlas.Get(w.face, L.em, w.glyph);
  EXPECT_EQ(again->x, kept.x);
  EXPECT_EQ(again->y, kept.y);
  // A space has no ink.
  const UiTextLayout space = Lay("a b", 40);
  const UiGlyph& sp = space.lines[0].glyphs[1];
  const AtlasGlyph* s = atlas.Get(sp.face, space.em, sp.glyph);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width * s->height, 0);
}

TEST_F(ShapedTextTest, DrawnGlyphQuadsTakeTheAtlasTextureAndItsCoordinates) {
  GlyphAtlas atlas(chain);
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGui::GetIO().Fonts->Build();
  ImDrawListSharedData shared;
  ImDrawList dl(&shared);
  dl._ResetForNewFrame();
  dl.PushClipRectFullScreen();
  const UiTextLayout L = Lay("Hi <i>there</i>", 24);
  DrawText(dl, atlas, L, L.Place({10, 10}, {300, 60}, TextAnchor::UpperLeft, false), 1);
  ImDrawList* lists[] = {&dl};
  ImDrawData data;
  data.Valid = true;
  data.CmdLists = lists;
  data.CmdListsCount = 1;
  const auto texture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(42));
  ResolveGlyphQuads(data, texture, atlas.width(), atlas.height());
  int quads = 0;
  for (const ImDrawCmd& cmd : dl.CmdBuffer) {
    if (cmd.ElemCount == 0) continue;
    EXPECT_EQ(cmd.TextureId, texture);
    quads += static_cast<int>(cmd.ElemCount) / 6;
  }
  EXPECT_EQ(quads, 7);  // one per inked glyph (the space has none)
  for (const ImDrawVert& v : dl.VtxBuffer) {
    EXPECT_GE(v.uv.x, 0);
    EXPECT_LE(v.uv.x, 1);
    EXPECT_GE(v.uv.y, 0);
    EXPECT_LE(v.uv.y, 1);
  }
  // The italic run is slanted: its quads' top edge lies right of the bottom edge.
  const ImDrawVert& topLeft = dl.VtxBuffer[dl.VtxBuffer.Size - 4];
  const ImDrawVert& bottomLeft = dl.VtxBuffer[dl.VtxBuffer.Size - 1];
  EXPECT_GT(topLeft.pos.x, bottomLeft.pos.x);
  ImGui::DestroyContext(ctx);
}

// Hostile names and lines, cleaned and laid out the way a chat line shows them: "name: message", each
// outside piece isolated and escaped inside the game's own markup, then a second message below.
TEST_F(ShapedTextTest, HostileNamesAndLinesStayInertAndInsideTheirOwnPlace) {
  std::string longLine(10000, 'w');
  std::string longWords;
  for (int i = 0; i < 2000; ++i) longWords += "word ";
  std::string zalgo = "Z";
  for (int i = 0; i < 60; ++i) zalgo += "\u0301\u0316";
  struct Case {
    const char* what;
    std::string name, line;
  };
  const Case cases[] = {
      {"markup", "<color=#FF0000>Admin</color>", "<b>bold</b> <size=300>big</size> <i>x"},
      {"nested and unclosed tags", "<b><i><color=#00FF00>", "<color=#FF0000><b>never closed <lt> </b></i></color></color>"},
      {"a broken tag", "<color=#FF00", "<<<>>> </ > <b"},
      {"right-to-left override in the name", "\u202Eevil", "hello"},
      {"override and isolates in the line", "Zed", "\u2067abc\u202Edef\u2069\u202C ghi"},
      {"an Arabic name before a Latin line", "مرحبا", "hello there"},
      {"zero-width characters", "\u200BA\u200Bd\u2060m\uFEFFin\u200D", "in\u200Bvisible \u200E\u200F"},
      {"a 10,000-character line", "Long", longLine},
      {"a 10,000-character line of words", "Words", longWords},
      {"invalid UTF-8", std::string("\xFF\xFEname\xC0\xBC", 8), std::string("bad \xE2\x82 \xED\xA0\x80 end", 14)},
      {"emoji sequences", "👨\u200D👩\u200D👧\u200D👦", "👍🏽 🇯🇵 🏳️\u200D🌈 ❤️ 1️⃣"},
      {"stacked marks", zalgo, zalgo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = OutsideText::Nickname(c.name), line = OutsideText::ChatLine(c.line);
    EXPECT_TRUE(Utf8::IsValid(name) && Utf8::IsValid(line));
    EXPECT_LE(Utf8::Length(name), OutsideText::kNicknameLimit + 2 * OutsideText::kMarksPerCharacter);
    for (const std::string* s : {&name, &line})
      for (size_t i = 0; i < s->size();) {
        const char32_t ch = Utf8::Next(*s, i);
        EXPECT_FALSE(OutsideText::IsRemoved(ch)) << "U+" << std::hex << static_cast<uint32_t>(ch);
      }
    const std::string markup = "<color=#FFD24A>" + RichText::Escape(OutsideText::Isolate(name)) + "</color>: " +
                               RichText::Escape(OutsideText::Isolate(line)) + "\nnext message";
    const UiTextLayout L = Lay(markup, 20, 400);
    ASSERT_GE(L.lines.size(), 2u);
    // Nothing interpreted: the shown text is exactly the pieces, and only the name is gold.
    const std::string shown = "\u2068" + name + "\u2069: \u2068" + line + "\u2069\nnext message";
    EXPECT_EQ(L.text, shown);
    const size_t colon = L.text.find("\u2069: ") + 3;  // the ':' after the name's isolate
    for (const UiTextLine& l : L.lines)
      for (const UiGlyph& g : l.glyphs) {
        EXPECT_EQ(L.runs[g.run].color == Color(1, 0xD2 / 255.0f, 0x4A / 255.0f, 1), g.cluster < colon);
        EXPECT_FALSE(L.runs[g.run].bold);
      }
    // The first line reads name, then ':', then the message, left to right: the name's glyphs all lie
    // left of the ':' and the message's right of it, whatever direction either has.
    const UiTextLine& first = L.lines[0];
    float colonX = -1;
    for (const UiGlyph& g : first.glyphs)
      if (g.cluster == colon) colonX = g.x;
    ASSERT_GE(colonX, 0);
    for (const UiGlyph& g : first.glyphs) {
      if (g.cluster < colon) EXPECT_LE(g.x, colonX) << g.cluster;
      if (g.cluster > colon) EXPECT_GT(g.x, colonX) << g.cluster;
    }
    // The message below is its own paragraph: in order, untouched by what came before.
    const UiTextLine& last = L.lines.back();
    EXPECT_EQ(L.LineText(L.lines.size() - 1), "next message");
    for (size_t i = 1; i < last.glyphs.size(); ++i) EXPECT_GT(last.glyphs[i].cluster, last.glyphs[i - 1].cluster);
    EXPECT_EQ(last.direction, TextDirection::LeftToRight);
  }
  // Raw, uncleaned input straight into the layout (a text set by mistake) never crashes either.
  for (const Case& c : cases) {
    const UiTextLayout raw = Lay(c.name + "\n" + c.line, 20, 300);
    EXPECT_FALSE(raw.lines.empty()) << c.what;
  }
}

}  // namespace
}  // namespace Engine::Testing
