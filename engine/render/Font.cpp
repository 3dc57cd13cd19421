/*
 * Reads TrueType data with stb_truetype to measure text and to bake glyphs into an atlas texture.
 * Fonts from files and from memory all pass through FromMemory, which checks the bytes and sets up
 * the Face. Measuring reads the Face's tables directly and needs no atlas. Drawing needs an order:
 * RequestCharacters, then atlas(), which bakes if something new was asked for, then GetGlyph,
 * whose table is filled only by a bake. A Font without a Face measures 0 and has no atlas.
 */
#include "engine/render/Font.h"

#include <array>
#include <fstream>
#include <sstream>

#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Utf8.h"

namespace Engine {

// `info` points into the bytes of `data`, so the two must live together and `data` must not change
// once the font is initialised.
struct Font::Face {
  std::string data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units
  // Pixels per font unit, from the ascent to the descent: with 1000 and -200, size 48 gives 48 /
  // 1200 = 0.04.
  float ScaleFor(int fontSize) const { return stbtt_ScaleForPixelHeight(&info, static_cast<float>(fontSize)); }
};

namespace {

// The ranges every atlas holds: printable ASCII, Latin-1, Latin Extended-A, Cyrillic.
constexpr std::array<std::pair<char32_t, char32_t>, 4> kBaseRanges{
    {{0x20, 0x7E}, {0xA0, 0xFF}, {0x100, 0x17F}, {0x400, 0x4FF}}};

int SizeOrDefault(int fontSize) { return fontSize > 0 ? fontSize : Font::kDefaultFontSize; }

bool ReadSystemFile(const std::string& path, std::string& out) {
  // A system font, not a game asset: it is not read through AssetIO (the Android build ships the font
  // under assets/Fonts instead).
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  // An empty file counts as a failure, so the caller reports it as missing.
  return !out.empty();
}

}  // namespace

Font::Font() = default;
Font::~Font() = default;

std::shared_ptr<Font> Font::FromMemory(std::string ttf, const std::string& name) {
  auto face = std::make_unique<Face>();
  // The bytes must reach their final place before a pointer to them is taken, as moving a string
  // can change its address.
  face->data = std::move(ttf);
  const auto* bytes = reinterpret_cast<const unsigned char*>(face->data.data());
  // Data too short for a font header is turned away before the library reads it. Index 0 takes the
  // first font of a collection.
  int offset = face->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&face->info, bytes, offset)) {
    Log::Error("{}: not a TrueType font", name);
    return nullptr;
  }
  stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
  auto font = std::make_shared<Font>();
  font->m_Face = std::move(face);
  font->SetName(name);
  return font;
}

std::shared_ptr<Font> Font::LoadTtf(const std::string& file) {
  std::string bytes;
  if (!AssetIO::ReadFile(file, bytes)) {
    Log::Error("{}: the font cannot be read", file);
    return nullptr;
  }
  return FromMemory(std::move(bytes), file);
}

std::shared_ptr<Font> Font::Default(FontStyle style) {
  static std::array<std::shared_ptr<Font>, 4> fonts;
  static std::array<bool, 4> tried{};
  const size_t i = static_cast<size_t>(style) & 3;
  // `tried` is separate from the pointer so that a failure is remembered too: later calls return
  // null without reading files or logging again.
  if (tried[i]) return fonts[i];
  tried[i] = true;
  static constexpr const char* kStyleNames[4] = {"Regular", "Bold", "Italic", "BoldItalic"};
  const std::string file = std::string("NotoSans-") + kStyleNames[i] + ".ttf";
  std::string bytes;
  if (AssetIO::ReadFile("Fonts/" + file, bytes)) {
    // The system's copy is tried only when this file cannot be read; if it is read but is not a
    // font, the result stays null.
    fonts[i] = FromMemory(std::move(bytes), "Fonts/" + file);
  } else if (const std::string system = "/usr/share/fonts/truetype/noto/" + file; ReadSystemFile(system, bytes)) {
    fonts[i] = FromMemory(std::move(bytes), system);
  } else {
    Log::Error("Font {} is neither in assets/Fonts nor installed (fonts-noto-core): labels in it are not drawn", file);
  }
  if (fonts[i]) fonts[i]->SetName(std::string("NotoSans-") + kStyleNames[i]);
  return fonts[i];
}

bool Font::HasCharacter(char32_t c) const { return m_Face && stbtt_FindGlyphIndex(&m_Face->info, static_cast<int>(c)) != 0; }

bool Font::GetCharacterAdvance(char32_t c, int fontSize, float& advance) const {
  advance = 0;
  if (!m_Face) return false;
  int glyph = stbtt_FindGlyphIndex(&m_Face->info, static_cast<int>(c));
  // Glyph 0 is TrueType's "missing character" glyph, so it means the font lacks `c`.
  if (glyph == 0) return false;
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&m_Face->info, glyph, &adv, &lsb);
  advance = adv * m_Face->ScaleFor(SizeOrDefault(fontSize));
  return true;
}

float Font::ascent(int fontSize) const {
  return m_Face ? m_Face->ascent * m_Face->ScaleFor(SizeOrDefault(fontSize)) : 0;
}
float Font::descent(int fontSize) const {
  return m_Face ? m_Face->descent * m_Face->ScaleFor(SizeOrDefault(fontSize)) : 0;
}
float Font::lineHeight(int fontSize) const {
  if (!m_Face) return 0;
  // The descent is negative, so subtracting it adds the part below the baseline: 1000 - (-200) + 0
  // units at 0.04 is 48 pixels.
  return (m_Face->ascent - m_Face->descent + m_Face->lineGap) * m_Face->ScaleFor(SizeOrDefault(fontSize));
}

float Font::MeasureWidth(std::string_view text, int fontSize) const {
  float widest = 0, line = 0;
  for (size_t i = 0; i < text.size();) {
    // Next moves `i` past the character it reads; the loop has no other step.
    char32_t c = Utf8::Next(text, i);
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    float adv;
    if (GetCharacterAdvance(c, fontSize, adv)) line += adv;
  }
  // The last line has no '\n' to close it, so it is compared here.
  return std::max(widest, line);
}

void Font::RequestCharacters(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t c = Utf8::Next(text, i);
    if (c < 0x20) continue;
    bool inBase = false;
    for (auto [lo, hi] : kBaseRanges) inBase = inBase || (c >= lo && c <= hi);
    // The order of the tests matters: a character enters m_Wanted only if the font has it, and one
    // already there makes insert report false, so repeated text causes no new bake.
    if (!inBase && HasCharacter(c) && m_Wanted.insert(c).second) m_AtlasDirty = true;
  }
}

const Texture2D* Font::atlas() {
  if (!m_Face) return nullptr;
  if (!m_AtlasDirty) return m_Atlas.get();
  // Cleared before baking so that a failure is not repeated on each call; the next new character
  // sets it again. Until then the previous atlas and its glyphs stay in use, or null if there was
  // none.
  m_AtlasDirty = false;
  // Grow until everything fits: 512 x 512 holds the base ranges at the bake size with room for more.
  for (int w = 512, h = 512; w <= kMaxAtlasSize && h <= kMaxAtlasSize;) {
    if (Bake(w, h)) return m_Atlas.get();
    // Width and height double in turn: 512 x 512, 1024 x 512, 1024 x 1024, 2048 x 1024, 2048 x
    // 2048.
    if (h < w) h *= 2;
    else w *= 2;
  }
  Log::Error("Font '{}': {} characters do not fit a {} x {} atlas", name(), m_Wanted.size(), kMaxAtlasSize,
             kMaxAtlasSize);
  return m_Atlas.get();
}

bool Font::Bake(int width, int height) {
  // packed[i] below belongs to codepoints[i], so this order must not change between packing and
  // filling m_Glyphs.
  std::vector<int> codepoints;
  for (auto [lo, hi] : kBaseRanges)
    for (char32_t c = lo; c <= hi; ++c)
      if (HasCharacter(c)) codepoints.push_back(static_cast<int>(c));
  for (char32_t c : m_Wanted) codepoints.push_back(static_cast<int>(c));

  std::vector<unsigned char> bitmap(static_cast<size_t>(width) * height, 0);
  std::vector<stbtt_packedchar> packed(codepoints.size());
  stbtt_pack_context pc;
  // The stride 0 means rows without gaps. One pixel of padding keeps bilinear filtering from
  // picking up the neighbouring glyph.
  if (!stbtt_PackBegin(&pc, bitmap.data(), width, height, 0, 1, nullptr)) return false;
  stbtt_PackSetOversampling(&pc, 1, 1);
  stbtt_pack_range range{};
  range.font_size = static_cast<float>(kBakeSize);
  range.array_of_unicode_codepoints = codepoints.data();
  range.num_chars = static_cast<int>(codepoints.size());
  range.chardata_for_range = packed.data();
  const bool fitted = stbtt_PackFontRanges(&pc, reinterpret_cast<const unsigned char*>(m_Face->data.data()), 0, &range, 1) != 0;
  // Frees the packer's memory, so it must come before the return on failure. Nothing in the font
  // has changed by then, which lets atlas() try a larger size.
  stbtt_PackEnd(&pc);
  if (!fitted) return false;

  // stb_truetype writes rows top-down; textures keep row 0 at the bottom.
  std::vector<uint8_t> rows(bitmap.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(&bitmap[static_cast<size_t>(height - 1 - y) * width], width, &rows[static_cast<size_t>(y) * width]);
  auto tex = std::make_shared<Texture2D>(width, height, Texture2D::Format::Alpha8);
  tex->SetName(name() + " atlas");
  tex->SetFilterMode(Texture2D::FilterMode::Bilinear);
  tex->SetWrapMode(Texture2D::WrapMode::Clamp);
  tex->SetPixelData(std::move(rows));
  // Releases the previous texture, so a pointer from an earlier atlas() call may no longer be
  // valid.
  m_Atlas = std::move(tex);

  m_Glyphs.clear();
  for (size_t i = 0; i < codepoints.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph g;
    // v is flipped along with the rows: in a 512-pixel-high atlas, rows 0 to 64 from the top
    // become v 0.875 to 1.
    g.uv = Vector4(p.x0 / float(width), 1 - p.y1 / float(height), p.x1 / float(width), 1 - p.y0 / float(height));
    // stb_truetype measures y downwards from the baseline, so the values are negated and change
    // places: -30 and 5 give a bottom of -5 and a top of 30.
    g.quad = Vector4(p.xoff, -p.yoff2, p.xoff2, -p.yoff);
    g.advance = p.xadvance;
    m_Glyphs[static_cast<char32_t>(codepoints[i])] = g;
  }
  ++m_AtlasVersion;
  return true;
}

bool Font::GetGlyph(char32_t c, Glyph& out) const {
  auto it = m_Glyphs.find(c);
  if (it == m_Glyphs.end()) return false;
  out = it->second;
  return true;
}

}  // namespace Engine
