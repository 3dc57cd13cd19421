// The game's shaping checked against HarfBuzz's own command-line shaper: for lines in each of the
// fourteen languages the game ships, the glyph ids, advances, offsets and clusters the UI lays out equal
// what `hb-shape` (Debian's libharfbuzz-bin) prints for the same font file, face and size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include <unistd.h>

#include "engine/ui/RichText.h"
#include "engine/ui/imgui/UiText.h"
#include "engine/ui/text/FontChain.h"
#include "engine/ui/text/TextShaper.h"

namespace Engine::Testing {
namespace {

struct Expected {
  uint32_t glyph, cluster;
  int advance, dx, dy;  // 1/64 pixel
};

// Runs hb-shape over one run of text; empty when it could not run.
std::vector<Expected> HbShape(const std::string& fontPath, int faceIndex, long em26_6, const std::string& text,
                              bool rtl, bool& ran) {
  const std::string file = (std::filesystem::temp_directory_path() / ("lift-oracle-" + std::to_string(getpid()) + ".txt")).string();
  std::ofstream(file, std::ios::binary) << text;
  const std::string cmd = "LC_ALL=C hb-shape --font-funcs=ft --font-size=" + std::to_string(em26_6) +
                          " --face-index=" + std::to_string(faceIndex) + " --no-glyph-names --utf8-clusters" +
                          " --direction=" + (rtl ? "rtl" : "ltr") + " --text-file='" + file + "' '" + fontPath + "' 2>&1";
  std::string out;
  ran = false;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ran = pclose(p) == 0;
  }
  std::filesystem::remove(file);
  std::vector<Expected> glyphs;
  static const std::regex item(R"((\d+)=(\d+)(?:@(-?\d+),(-?\d+))?\+(-?\d+))");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), item); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    glyphs.push_back({static_cast<uint32_t>(std::stoul(m[1])), static_cast<uint32_t>(std::stoul(m[2])), std::stoi(m[5]),
                      m[3].matched ? std::stoi(m[3]) : 0, m[4].matched ? std::stoi(m[4]) : 0});
  }
  if (glyphs.empty()) ADD_FAILURE() << cmd << "\n" << out;
  return glyphs;
}

struct Line {
  const char* language;
  const char* text;
};

// Chat-like lines in the fourteen languages of the nickname and phrase tables.
const Line kLines[] = {
    {"English", "Where are you from? nice skin"},
    {"Arabic", "مرحبا، كيف حالك؟ هيا نلعب"},
    {"French", "Bonjour, ça va très bien"},
    {"German", "Guten Morgen, Nachtjäger"},
    {"Korean", "안녕하세요 반가워요"},
    {"Japanese", "こんにちは、元気ですか"},
    {"Chinese", "你好，我们一起玩吧"},
    {"Spanish", "Hola, buenos días, ¿qué tal?"},
    {"Portuguese", "Olá, tudo bem? Não sei"},
    {"Russian", "Привет, как дела?"},
    {"Indonesian", "Selamat pagi, apa kabar"},
    {"Vietnamese", "Xin chào, bạn khỏe không? Tiếng Việt"},
    {"Turkish", "Merhaba, nasılsın? Günaydın"},
    {"Thai", "สวัสดีครับ เล่นด้วยกันไหม"},
};

TEST(TextOracleTest, GlyphsAndAdvancesEqualHbShapeInEveryLanguage) {
  if (std::system("hb-shape --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "hb-shape is not installed (libharfbuzz-bin)";
  FontChain chain;
  TextShaper shaper(chain);
  if (!chain.available()) GTEST_SKIP() << "Noto Sans is not installed";
  int compared = 0;
  for (const Line& line : kLines) {
    for (float size : {20.0f, 37.0f}) {
      const UiTextLayout L = UiTextLayout::Make({TextRun{line.text, Color::White()}}, shaper, size, 0, 1);
      ASSERT_EQ(L.lines.size(), 1u) << line.language;
      const auto& g = L.lines[0].glyphs;
      ASSERT_FALSE(g.empty()) << line.language;
      // The glyphs of one face in one reading direction are one run of the shaper: compare run by run.
      size_t start = 0;
      while (start < g.size()) {
        size_t end = start + 1;
        int order = 0;  // +1 clusters rise (left to right), -1 they fall (right to left)
        while (end < g.size() && g[end].face == g[start].face) {
          const int step = g[end].cluster > g[end - 1].cluster ? 1 : g[end].cluster < g[end - 1].cluster ? -1 : 0;
          if (step != 0 && order != 0 && step != order) break;
          if (step != 0) order = step;
          ++end;
        }
        uint32_t lo = UINT32_MAX, hi = 0;
        for (size_t i = start; i < end; ++i) {
          lo = std::min(lo, g[i].cluster);
          hi = std::max(hi, g[i].cluster);
        }
        // The run's text reaches up to the next cluster of the line (or the end).
        size_t stop = L.text.size();
        for (const UiGlyph& x : g)
          if (x.cluster > hi) stop = std::min<size_t>(stop, x.cluster);
        const std::string piece = L.text.substr(lo, stop - lo);
        bool ran = false;
        const auto want = HbShape(chain.PathOf(g[start].face), chain.IndexOf(g[start].face), L.em, piece, order < 0, ran);
        ASSERT_TRUE(ran) << "hb-shape failed";
        ASSERT_EQ(want.size(), end - start) << line.language << " " << size << ": \"" << piece << "\"";
        float pen = 0;  // the pen position before the run's first glyph
        for (size_t i = 0; i < start; ++i) pen += g[i].advance;
        for (size_t i = start; i < end; ++i) {
          const Expected& e = want[i - start];
          const UiGlyph& got = g[i];
          const std::string where = std::string(line.language) + " " + std::to_string(size) + " glyph " + std::to_string(i);
          EXPECT_EQ(got.glyph, e.glyph) << where;
          EXPECT_EQ(got.cluster, lo + e.cluster) << where;
          EXPECT_EQ(std::lround(got.advance * 64), e.advance) << where;
          EXPECT_EQ(std::lround((got.x - pen) * 64), e.dx) << where;
          EXPECT_EQ(std::lround(got.y * 64), e.dy) << where;
          pen += got.advance;
          ++compared;
        }
        start = end;
      }
    }
  }
  EXPECT_GT(compared, 300);
}

}  // namespace
}  // namespace Engine::Testing
