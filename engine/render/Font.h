#pragma once
// A TrueType font (stb_truetype): metrics at any size, and a baked bitmap atlas for drawing 3D labels.
// Metrics need no GPU, so text widths are the same headless and windowed.
//
// Sizes: a font size is the pixel height from the highest ascender to the lowest descender (the
// convention Dear ImGui uses too, so UI and 3D text agree). Advances are those of the font's own
// tables, without kerning: the width of a line is the sum of the advances of the characters the font
// has (characters it lacks add nothing and are not drawn).
//
// The atlas holds printable ASCII, Latin-1, Latin Extended-A and Cyrillic, plus every other character
// asked for with RequestCharacters (labels ask for their text). It is baked on first use and again
// when a label asks for a character it does not have yet.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"
#include "engine/ui/Text.h"

namespace Engine {

class Texture2D;

class Font : public Asset {
  ENGINE_TYPE(Font)
 public:
  /// Size used when a label gives 0. [Units: pixels]
  static constexpr int kDefaultFontSize = 16;
  /// Pixel size glyphs are baked at; smaller and larger text scales the bitmaps.
  static constexpr int kBakeSize = 48;
  static constexpr int kMaxAtlasSize = 2048;

  Font();
  ~Font() override;

  /// A font from the bytes of a TTF file; null (logged) when they are not one. `name` is for messages.
  static std::shared_ptr<Font> FromMemory(std::string ttf, const std::string& name);
  /// A TTF file read through AssetIO (path relative to the assets root).
  static std::shared_ptr<Font> LoadTtf(const std::string& file);
  /// Noto Sans in the given style: assets/Fonts/NotoSans-<Style>.ttf when the game ships it, else the
  /// system's copy. Null (logged once) when neither exists.
  static std::shared_ptr<Font> Default(FontStyle style = FontStyle::Normal);

  bool HasCharacter(char32_t c) const;
  /// Advance of a character at a size [Units: pixels]; false (advance 0) when the font lacks it.
  bool GetCharacterAdvance(char32_t c, int fontSize, float& advance) const;
  /// Above the baseline, below it (negative), and from one baseline to the next. [Units: pixels]
  float ascent(int fontSize) const;
  float descent(int fontSize) const;
  float lineHeight(int fontSize) const;
  /// Widest line of UTF-8 text ('\n' breaks lines). [Units: pixels]
  float MeasureWidth(std::string_view text, int fontSize) const;

  // --- The atlas.
  struct Glyph {
    /// Texture coordinates: u0, v0 (bottom-left), u1, v1.
    Vector4 uv{0};
    /// Quad from the pen position at kBakeSize, y up from the baseline: x0, y0 (bottom), x1, y1.
    Vector4 quad{0};
    float advance = 0;
  };
  /// Adds the characters of UTF-8 text to the atlas (re-baked at the next atlas() call if any is new).
  void RequestCharacters(std::string_view text);
  /// The atlas bitmap (single channel), baked now if needed. Null when baking failed.
  const Texture2D* atlas();
  /// A character's glyph in the current atlas (call atlas() first); false when it is not in it.
  bool GetGlyph(char32_t c, Glyph& out) const;
  /// Increases every time the atlas is baked again (labels rebuild their quads).
  uint64_t atlasVersion() const { return m_AtlasVersion; }

 private:
  struct Face;
  bool Bake(int width, int height);

  std::unique_ptr<Face> m_Face;
  std::set<char32_t> m_Wanted;
  bool m_AtlasDirty = true;
  uint64_t m_AtlasVersion = 0;
  std::shared_ptr<Texture2D> m_Atlas;
  std::map<char32_t, Glyph> m_Glyphs;
};

}  // namespace Engine
