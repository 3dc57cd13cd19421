#pragma once
// Shaped glyphs rasterised by FreeType into one coverage picture the UI draws its text from. A glyph is
// rasterised the first time it is asked for and kept, keyed by face, em size and glyph id. The picture
// is 1024 pixels wide and grows downwards on demand (doubling, up to 4096); when even that is full it
// starts again empty (generation() changes) and glyphs are rasterised anew as texts ask for them.
//
// Pixels are one byte of coverage each, rows top first (row 0 is texture coordinate v = 0).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ui/text/FontChain.h"

namespace Engine {

struct AtlasGlyph {
  /// Where it lies in the picture [Units: pixels]; width or height 0 for a glyph with no ink (a space).
  int x = 0, y = 0, width = 0, height = 0;
  /// From the pen position on the baseline to the picture's top-left corner (y up) [Units: pixels].
  int left = 0, top = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kMaxHeight = 4096;

  explicit GlyphAtlas(FontChain& fonts, int initialHeight = 256);

  /// The glyph at em size `em26_6` [Units: 1/64 pixel], rasterised on first use; null when the face
  /// cannot render it.
  const AtlasGlyph* Get(int face, long em26_6, uint32_t glyph);

  int width() const { return kWidth; }
  int height() const { return m_Height; }
  const std::vector<uint8_t>& pixels() const { return m_Pixels; }
  /// Changes whenever pixels change.
  uint64_t version() const { return m_Version; }
  /// Changes when the picture starts again empty (places handed out before are stale).
  uint64_t generation() const { return m_Generation; }
  size_t glyphCount() const { return m_Glyphs.size(); }

 private:
  struct Key {
    int face;
    long em;
    uint32_t glyph;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return (static_cast<size_t>(k.glyph) * 0x9E3779B97F4A7C15ull) ^ (static_cast<size_t>(k.em) << 20) ^
             static_cast<size_t>(k.face);
    }
  };
  bool Reserve(int w, int h, int& x, int& y);
  void Reset();

  FontChain& m_Fonts;
  int m_InitialHeight;
  int m_Height;
  std::vector<uint8_t> m_Pixels;
  std::unordered_map<Key, AtlasGlyph, KeyHash> m_Glyphs;
  // Shelf packing: the current shelf's top, height and the next free x on it.
  int m_ShelfY = 0, m_ShelfHeight = 0, m_ShelfX = 0;
  uint64_t m_Version = 1, m_Generation = 1;
};

}  // namespace Engine
