// The game's shaping checked against HarfBuzz's own command-line shaper: for lines in each of the
// fourteen languages the game ships (every nickname and phrase of the chat data, and a few lines of our
// own at a second size), the glyph ids, advances, offsets and clusters the UI lays out equal what
// `hb-shape` (Debian's libharfbuzz-bin) prints for the same font file, face and size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <unistd.h>

#include "engine/data/JsonFile.h"  // Json
#include "engine/ui/RichText.h"
#include "engine/ui/imgui/UiText.h"
#include "engine/ui/text/FontChain.h"
#include "engine/ui/text/TextShaper.h"

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;

struct Expected {
  uint32_t glyph, cluster;
  int advance, dx, dy;  // 1/64 pixel
};

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs hb-shape over the lines of a text file; one glyph list per line.
std::vector<std::vector<Expected>> HbShape(const std::string& fontPath, int faceIndex, long em26_6, bool rtl,
                                           const std::vector<std::string>& lines, const std::string& before = {},
                                           const std::string& after = {}) {
  const std::string file = (fs::temp_directory_path() / ("lift-oracle-" + std::to_string(getpid()) + ".txt")).string();
  {
    std::ofstream out(file, std::ios::binary);
    for (const std::string& l : lines) out << l << '\n';
  }
  std::string cmd = "LC_ALL=C.UTF-8 hb-shape --font-funcs=ft --font-size=" + std::to_string(em26_6) +
                    " --face-index=" + std::to_string(faceIndex) + " --no-glyph-names --utf8-clusters --direction=" +
                    (rtl ? "rtl" : "ltr") + " --text-file=" + Quoted(file) + " " + Quoted(fontPath);
  if (!before.empty()) cmd += " --text-before=" + Quoted(before);
  if (!after.empty()) cmd += " --text-after=" + Quoted(after);
  std::string out;
  if (FILE* p = popen((cmd + " 2>&1").c_str(), "r")) {
    char buf[8192];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (pclose(p) != 0) ADD_FAILURE() << cmd << "\n" << out;
  }
  fs::remove(file);
  std::vector<std::vector<Expected>> result;
  static const std::regex item(R"((\d+)=(\d+)(?:@(-?\d+),(-?\d+))?\+(-?\d+))");
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] != '[') continue;
    auto& glyphs = result.emplace_back();
    for (auto it = std::sregex_iterator(line.begin(), line.end(), item); it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      glyphs.push_back({static_cast<uint32_t>(std::stoul(m[1])), static_cast<uint32_t>(std::stoul(m[2])),
                        std::stoi(m[5]), m[3].matched ? std::stoi(m[3]) : 0, m[4].matched ? std::stoi(m[4]) : 0});
    }
  }
  return result;
}

// One run of the game's layout: glyphs of one face in one reading direction.
struct Piece {
  std::string where, path, text, before, after;
  int index = 0;
  long em = 0;
  bool rtl = false;
  uint32_t start = 0;  // the piece's first byte in the line
  float pen = 0;       // the pen before its first glyph
  std::vector<UiGlyph> glyphs;
};

class Oracle {
 public:
  Oracle() : m_Shaper(m_Chain) {}
  bool ready() { return m_Chain.available(); }

  // Lays the text out on one line and cuts it into runs to compare.
  void Add(const std::string& where, const std::string& text, float size) {
    const UiTextLayout L = UiTextLayout::Make({TextRun{text, Color::White()}}, m_Shaper, size, 0, 1);
    if (L.lines.size() != 1 || L.lines[0].glyphs.empty()) {
      ADD_FAILURE() << where << ": not one line of glyphs";
      return;
    }
    const auto& g = L.lines[0].glyphs;
    float pen = 0;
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
      Piece p;
      p.where = where;
      p.path = m_Chain.PathOf(g[start].face);
      p.index = m_Chain.IndexOf(g[start].face);
      p.em = L.em;
      // A single cluster reads in the line's direction.
      p.rtl = order < 0 || (order == 0 && L.lines[0].direction == TextDirection::RightToLeft);
      p.text = L.text.substr(lo, stop - lo);
      // HarfBuzz sees the text around a run (Arabic joining looks across it): so does hb-shape.
      p.before = L.text.substr(0, lo);
      p.after = L.text.substr(stop);
      p.start = lo;
      p.pen = pen;
      p.glyphs.assign(g.begin() + static_cast<long>(start), g.begin() + static_cast<long>(end));
      for (size_t i = start; i < end; ++i) pen += g[i].advance;
      m_Pieces.push_back(std::move(p));
      start = end;
    }
  }

  // Shapes every piece with hb-shape (pieces without context in one call per font, size and direction)
  // and compares; returns the number of glyphs compared.
  int Check() {
    std::map<std::tuple<std::string, int, long, bool>, std::vector<const Piece*>> batches;
    for (const Piece& p : m_Pieces) {
      if (p.before.empty() && p.after.empty()) {
        batches[{p.path, p.index, p.em, p.rtl}].push_back(&p);
      } else {
        const auto got = HbShape(p.path, p.index, p.em, p.rtl, {p.text}, p.before, p.after);
        Compare(p, got.empty() ? std::vector<Expected>{} : got[0]);
      }
    }
    for (const auto& [key, pieces] : batches) {
      std::vector<std::string> lines;
      for (const Piece* p : pieces) lines.push_back(p->text);
      const auto got = HbShape(std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key), lines);
      EXPECT_EQ(got.size(), pieces.size()) << std::get<0>(key);
      for (size_t i = 0; i < pieces.size() && i < got.size(); ++i) Compare(*pieces[i], got[i]);
    }
    return m_Compared;
  }

 private:
  void Compare(const Piece& p, const std::vector<Expected>& want) {
    ASSERT_EQ(want.size(), p.glyphs.size()) << p.where << ": \"" << p.text << "\"";
    float pen = p.pen;
    for (size_t i = 0; i < want.size(); ++i) {
      const Expected& e = want[i];
      const UiGlyph& got = p.glyphs[i];
      const std::string where = p.where + " \"" + p.text + "\" glyph " + std::to_string(i);
      EXPECT_EQ(got.glyph, e.glyph) << where;
      EXPECT_EQ(got.cluster, p.start + e.cluster) << where;
      EXPECT_EQ(std::lround(got.advance * 64), e.advance) << where;
      EXPECT_EQ(std::lround((got.x - pen) * 64), e.dx) << where;
      EXPECT_EQ(std::lround(got.y * 64), e.dy) << where;
      pen += got.advance;
      ++m_Compared;
    }
  }

  FontChain m_Chain;
  TextShaper m_Shaper;
  std::vector<Piece> m_Pieces;
  int m_Compared = 0;
};

bool HaveHbShape() { return std::system("hb-shape --version > /dev/null 2>&1") == 0; }

TEST(TextOracleTest, EveryNicknameAndPhraseOfTheChatDataShapesAsHbShapeDoes) {
  if (!HaveHbShape()) GTEST_SKIP() << "hb-shape is not installed (libharfbuzz-bin)";
  const char* assets = std::getenv("LIFT_ASSETS");
  const fs::path folder = fs::path(assets ? assets : "assets") / "Resources/Social/Languages";
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no chat data in " << folder;
  Oracle oracle;
  if (!oracle.ready()) GTEST_SKIP() << "Noto Sans is not installed";
  int languages = 0, strings = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const Json data = Json::parse(in, nullptr, false);
    ASSERT_TRUE(data.is_object()) << entry.path();
    ++languages;
    for (const char* list : {"m_Nicknames", "m_Phrases"}) {
      if (!data.contains(list)) continue;
      for (const Json& s : data[list]) {
        if (!s.is_string() || s.get<std::string>().empty()) continue;
        oracle.Add(entry.path().stem().string() + " " + list, s.get<std::string>(), 20);
        ++strings;
      }
    }
  }
  EXPECT_EQ(languages, 14);
  const int compared = oracle.Check();
  std::printf("[ oracle   ] %d strings in %d languages, %d glyphs equal hb-shape's\n", strings, languages, compared);
  EXPECT_GT(compared, strings * 3);
}

// Lines of our own, at a size between the bakes, so a rounding of the em size would show.
TEST(TextOracleTest, OwnLinesInEveryLanguageShapeAsHbShapeDoesAtAnOddSize) {
  if (!HaveHbShape()) GTEST_SKIP() << "hb-shape is not installed (libharfbuzz-bin)";
  Oracle oracle;
  if (!oracle.ready()) GTEST_SKIP() << "Noto Sans is not installed";
  const std::pair<const char*, const char*> lines[] = {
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
      {"mixed", "GG مرحبا 123 ★ 日本 ok"},
  };
  for (const auto& [language, text] : lines) oracle.Add(language, text, 37);
  EXPECT_GT(oracle.Check(), 250);
}

}  // namespace
}  // namespace Engine::Testing
