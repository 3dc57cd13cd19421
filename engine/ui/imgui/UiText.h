#pragma once
// Text with markup, shaped and laid out for drawing. Styled runs (RichText::Parse: <b> picks the bold
// faces, <color=#RRGGBB> the colour, <i> the regular faces slanted) are joined into paragraphs and each
// paragraph is shaped by TextShaper (libraqm over the font chain: Arabic joined and right to left, Thai
// marks in place, CJK in its own glyphs). Lines break the way the headless measurer breaks them (greedy
// at spaces, a word longer than a line between glyph clusters), measured with the shaped advances; a
// paragraph that wraps is shaped again line by line in its own direction, so each line is in visual
// order on its own. Then the lines are placed in a box by the text's alignment. The same layout
// measures text for the layouts (UiTextMeasurer), so what is drawn is what was measured.
//
// Sizes: a font size is the pixel height from the primary face's highest ascender to its lowest
// descender; lines are fontSize x lineSpacing apart. Layout works in any unit (canvas units for
// measuring, pixels for drawing).
//
// Text is made safe before shaping: invalid UTF-8 shows as U+FFFD, tabs as spaces, other control
// characters are left out.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <imgui.h>

#include "engine/core/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/TextShaper.h"

namespace Engine {

struct UiGlyph {
  int face = -1;
  uint32_t glyph = 0;
  /// The run it was shaped from (colour, italic), and its cluster's byte offset in the text.
  size_t run = 0;
  uint32_t cluster = 0;
  /// The pen position plus the glyph's offset, from the line's left edge and baseline (y up).
  float x = 0, y = 0;
  float advance = 0;
};

struct UiTextLine {
  std::vector<UiGlyph> glyphs;
  float width = 0;
  /// The line's bytes in the text (runs joined) [begin, end).
  size_t begin = 0, end = 0;
  TextDirection direction = TextDirection::LeftToRight;
};

struct UiTextLayout {
  std::vector<TextRun> runs;
  /// The runs' texts joined (after the safety pass): what glyph clusters and line ranges index.
  std::string text;
  std::vector<UiTextLine> lines;
  float size = 0, lineHeight = 0, ascent = 0;
  /// The em size it was shaped at [Units: 1/64 of the layout unit].
  long em = 0;
  /// Widest line, and the lines' total height.
  Vector2 extent{0, 0};

  /// Lays out `runs` at `size`, breaking lines to `wrapWidth` (0: only at line breaks).
  static UiTextLayout Make(std::vector<TextRun> runs, TextShaper& shaper, float size, float wrapWidth,
                           float lineSpacing);
  /// Top-left corner of each line in a box (ImGui space: y down) for an alignment; lines that do not fit
  /// the box's height are left out when `truncate` (the first line always shows).
  struct Placed {
    size_t line;
    Vector2 origin;
  };
  std::vector<Placed> Place(Vector2 boxMin, Vector2 boxMax, TextAnchor alignment, bool truncate) const;
  /// The line's text, for tests and tools.
  std::string LineText(size_t line) const;
};

/// Layouts kept between frames: a text that does not change is shaped once. Entries not asked for in
/// `keepFrames` frames are dropped at EndFrame.
class UiTextLayoutCache {
 public:
  explicit UiTextLayoutCache(TextShaper& shaper, int keepFrames = 120) : m_Shaper(shaper), m_KeepFrames(keepFrames) {}
  const UiTextLayout& Get(const std::vector<TextRun>& runs, float size, float wrapWidth, float lineSpacing);
  void EndFrame();
  void Clear() { m_Entries.clear(); }
  size_t size() const { return m_Entries.size(); }
  TextShaper& shaper() { return m_Shaper; }

 private:
  struct Entry {
    UiTextLayout layout;
    uint64_t used = 0;
  };
  TextShaper& m_Shaper;
  int m_KeepFrames;
  uint64_t m_Frame = 0;
  std::unordered_map<std::string, Entry> m_Entries;
};

/// The texture id glyph quads are recorded with while a frame is drawn; their texture coordinates are
/// atlas pixels until ResolveGlyphQuads turns them into the atlas texture's coordinates.
ImTextureID GlyphTextureMarker();

/// Draws laid-out text into an ImGui draw list with glyphs from `atlas`. `alpha` multiplies every run's
/// colour. Glyph quads use GlyphTextureMarker() (see ResolveGlyphQuads).
void DrawText(ImDrawList& drawList, GlyphAtlas& atlas, const UiTextLayout& layout,
              const std::vector<UiTextLayout::Placed>& placed, float alpha);
/// After a frame's drawing: glyph quads get the atlas texture `texture` (null: ImGui's own) and texture
/// coordinates for an atlas of the given size.
void ResolveGlyphQuads(ImDrawData& data, ImTextureID texture, int atlasWidth, int atlasHeight);

/// Measures texts for the layouts with the shaper (what the UI renderer installs while it runs).
class UiTextMeasurer final : public TextMeasurer {
 public:
  explicit UiTextMeasurer(UiTextLayoutCache& layouts) : m_Layouts(layouts) {}
  Vector2 Measure(std::string_view plainText, float fontSize, bool bold, float wrapWidth,
                  float lineSpacing) const override;

 private:
  UiTextLayoutCache& m_Layouts;
};

}  // namespace Engine
