#pragma once
// Shapes one line of UTF-8 text with libraqm (HarfBuzz shaping, FriBidi ordering) over the font chain.
// Raqm does no font fallback: the text is cut into runs by the face that has each character
// (FontChain::FaceFor), and each run is handed to raqm with its own face. Characters that belong to
// whatever surrounds them (spaces, punctuation, digits, combining marks, joiners, variation selectors)
// stay in the face before them when it has them, so a space never splits an Arabic word group and a
// mark stays on its letter.
//
// Output glyphs come in visual order (left to right on screen), with advances and offsets in pixels and
// the byte offset of the cluster they belong to in the input.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/ui/text/FontChain.h"

namespace Engine {

enum class TextDirection : uint8_t { Default, LeftToRight, RightToLeft };

struct ShapedGlyph {
  int face = -1;
  uint32_t glyph = 0;
  /// Byte offset in the shaped text of the first character of the glyph's cluster.
  uint32_t cluster = 0;
  /// [Units: pixels] Offsets: y up.
  float advance = 0, offsetX = 0, offsetY = 0;
};

/// Bytes [begin, end) of the text drawn bold.
struct BoldSpan {
  size_t begin = 0, end = 0;
};

class TextShaper {
 public:
  explicit TextShaper(FontChain& fonts) : m_Fonts(fonts) {}

  /// Shapes `utf8` (valid UTF-8, no line breaks) at `fontSize` (the UI's font size convention, in the
  /// unit the caller lays out in). `direction` Default lets FriBidi take it from the first strong
  /// character. Empty when nothing could be shaped.
  std::vector<ShapedGlyph> Shape(std::string_view utf8, float fontSize, std::span<const BoldSpan> bold = {},
                                 TextDirection direction = TextDirection::Default);

  /// The em size a font size is shaped at [Units: 1/64 pixel, at least 1 pixel].
  long EmSize(float fontSize);
  /// The paragraph direction FriBidi gives the text (from its first strong character outside
  /// isolates; left to right when it has none).
  static TextDirection ParagraphDirection(std::string_view utf8);
  /// The CJK region a text reads as: Korean with Hangul in it, Japanese with kana, else Chinese.
  static CjkRegion RegionOf(std::string_view utf8);
  /// Characters that take the face of the text around them.
  static bool FollowsNeighbour(char32_t c);

  FontChain& fonts() { return m_Fonts; }

 private:
  FontChain& m_Fonts;
};

}  // namespace Engine
