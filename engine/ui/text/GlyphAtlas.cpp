#include "engine/ui/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Engine {
namespace {
constexpr int kPadding = 1;  // empty pixels between glyphs so bilinear sampling never bleeds
}

GlyphAtlas::GlyphAtlas(FontChain& fonts, int initialHeight)
    : m_Fonts(fonts), m_InitialHeight(std::clamp(initialHeight, 16, kMaxHeight)), m_Height(m_InitialHeight),
      m_Pixels(static_cast<size_t>(kWidth) * static_cast<size_t>(m_Height), 0) {}

void GlyphAtlas::Reset() {
  m_Glyphs.clear();
  m_Height = m_InitialHeight;
  m_Pixels.assign(static_cast<size_t>(kWidth) * static_cast<size_t>(m_Height), 0);
  m_ShelfY = m_ShelfHeight = m_ShelfX = 0;
  ++m_Generation;
  ++m_Version;
}

bool GlyphAtlas::Reserve(int w, int h, int& x, int& y) {
  if (w + kPadding > kWidth || h + kPadding > kMaxHeight) return false;
  if (m_ShelfX + w + kPadding > kWidth) {
    m_ShelfY += m_ShelfHeight;
    m_ShelfX = m_ShelfHeight = 0;
  }
  while (m_ShelfY + std::max(m_ShelfHeight, h + kPadding) > m_Height) {
    if (m_Height >= kMaxHeight) return false;
    // Rows are top first: growing downwards keeps every glyph where it was.
    m_Height = std::min(kMaxHeight, m_Height * 2);
    m_Pixels.resize(static_cast<size_t>(kWidth) * static_cast<size_t>(m_Height), 0);
  }
  x = m_ShelfX;
  y = m_ShelfY;
  m_ShelfX += w + kPadding;
  m_ShelfHeight = std::max(m_ShelfHeight, h + kPadding);
  return true;
}

const AtlasGlyph* GlyphAtlas::Get(int face, long em26_6, uint32_t glyph) {
  const Key key{face, em26_6, glyph};
  if (auto it = m_Glyphs.find(key); it != m_Glyphs.end()) return &it->second;
  FT_Face f = m_Fonts.Face(face);
  if (!f) return nullptr;
  m_Fonts.SetSize(face, em26_6);
  // Light hinting fits the outlines vertically only, so the shaped (unhinted) advances still hold.
  if (FT_Load_Glyph(f, glyph, FT_LOAD_TARGET_LIGHT) != 0 || FT_Render_Glyph(f->glyph, FT_RENDER_MODE_LIGHT) != 0)
    return nullptr;
  const FT_Bitmap& bm = f->glyph->bitmap;
  AtlasGlyph g;
  g.left = f->glyph->bitmap_left;
  g.top = f->glyph->bitmap_top;
  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
    int x = 0, y = 0;
    if (!Reserve(w, h, x, y)) {
      // Full: start again (a glyph too large for any picture is not drawn).
      if (w + kPadding > kWidth || h + kPadding > kMaxHeight) return nullptr;
      Reset();
      if (!Reserve(w, h, x, y)) return nullptr;
    }
    for (int row = 0; row < h; ++row) {
      const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
      std::memcpy(&m_Pixels[static_cast<size_t>(y + row) * kWidth + static_cast<size_t>(x)], src,
                  static_cast<size_t>(w));
    }
    g.x = x;
    g.y = y;
    g.width = w;
    g.height = h;
    ++m_Version;
  }
  return &m_Glyphs.emplace(key, g).first->second;
}

}  // namespace Engine
