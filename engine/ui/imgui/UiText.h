#pragma once
// Text with markup laid out with the UI fonts: styled runs (RichText::Parse: <b> picks the bold face,
// <color=#RRGGBB> the colour, <i> a slanted regular face) broken into lines the way the headless
// measurer breaks them (greedy at spaces, words longer than a line between characters), then placed in
// a box by the text's alignment. The same layout measures text for the layouts (UiTextMeasurer), so
// what is drawn is what was measured.
//
// Sizes: a font size is the pixel height from the highest ascender to the lowest descender (ImGui's
// convention, also the 3D text's); lines are fontSize x lineSpacing apart. Layout works in any unit
// (canvas units for measuring, pixels for drawing): advances scale with the size.
#include <string>
#include <vector>

#include <imgui.h>

#include "engine/core/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiEnums.h"

namespace Engine {

class UiFonts;

struct UiTextPiece {
  /// The run it comes from, and its bytes [begin, end) in that run's text.
  size_t run = 0;
  size_t begin = 0, end = 0;
  /// From the line's start, and across.
  float x = 0, width = 0;
};

struct UiTextLine {
  std::vector<UiTextPiece> pieces;
  float width = 0;
};

struct UiTextLayout {
  std::vector<TextRun> runs;
  std::vector<UiTextLine> lines;
  float size = 0, lineHeight = 0;
  /// Widest line, and the lines' total height.
  Vector2 extent{0, 0};

  /// Lays out `runs` at `size`, breaking lines to `wrapWidth` (0: only at line breaks). Characters the
  /// atlas lacks are asked for through fonts.Want when `fonts` is not const.
  static UiTextLayout Make(std::vector<TextRun> runs, UiFonts& fonts, float size, float wrapWidth, float lineSpacing);
  /// Top-left corner of each line in a box (ImGui space: y down) for an alignment; lines that do not fit
  /// the box's height are left out when `truncate` (the first line always shows).
  struct Placed {
    size_t line;
    Vector2 origin;
  };
  std::vector<Placed> Place(Vector2 boxMin, Vector2 boxMax, TextAnchor alignment, bool truncate) const;
};

/// Draws laid-out text into an ImGui draw list. `alpha` multiplies every run's colour.
void DrawText(ImDrawList& drawList, UiFonts& fonts, const UiTextLayout& layout,
              const std::vector<UiTextLayout::Placed>& placed, float alpha);

/// Measures texts for the layouts with the UI fonts (what the UI renderer installs while it runs).
class UiTextMeasurer final : public TextMeasurer {
 public:
  explicit UiTextMeasurer(UiFonts& fonts) : m_Fonts(fonts) {}
  Vector2 Measure(std::string_view plainText, float fontSize, bool bold, float wrapWidth,
                  float lineSpacing) const override;

 private:
  UiFonts& m_Fonts;
};

}  // namespace Engine
