/*
 * Turns styled runs into lines and then into ImGui vertices. Make walks the characters once,
 * holding back the current word and the spaces before it, and commits both when a space, a line
 * break or the end of the text closes the word. Place turns the line widths into corners inside a
 * box, and DrawText adds each piece's own offset to its line's corner. Pieces are indices and byte
 * offsets into the layout's runs, so they mean nothing without the layout that made them.
 */
#include "engine/ui/imgui/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Utf8.h"
#include "engine/ui/imgui/UiFonts.h"

namespace Engine {
namespace {

constexpr float kItalicSlant = 0.2f;  // horizontal shift per unit of height above the baseline

// Bytes of one run not yet put on a line; a word whose style changes midway takes several
// segments, which still wrap as one word.
struct Segment {
  size_t run, begin, end;
  float width;
};

// ImGui 1.86 holds characters in 16 bits: beyond that it draws the replacement character.
ImWchar AsImGui(char32_t c) { return c <= IM_UNICODE_CODEPOINT_MAX ? static_cast<ImWchar>(c) : ImWchar(0xFFFD); }

}  // namespace

UiTextLayout UiTextLayout::Make(std::vector<TextRun> runs, UiFonts& fonts, float size, float wrapWidth,
                                float lineSpacing) {
  UiTextLayout L;
  L.runs = std::move(runs);
  L.size = size;
  L.lineHeight = size * lineSpacing;
  // No text gives no lines and a zero extent, whereas a lone line break gives two empty lines with
  // height.
  if (std::all_of(L.runs.begin(), L.runs.end(), [](const TextRun& r) { return r.text.empty(); })) return L;

  const bool wrap = wrapWidth > 0;
  L.lines.emplace_back();
  float lineWidth = 0;
  bool lineEmpty = true, lineFromWrap = false;
  std::vector<Segment> word, spaces;
  float wordWidth = 0, spacesWidth = 0;

  // Scales the font's own advance to the asked size: 12 in a font of size 24 becomes 8 at size 16.
  // A missing glyph is requested and measured with the fallback's advance meanwhile.
  auto advance = [&](const TextRun& r, char32_t c) {
    const ImFont* f = fonts.Get(r.bold, size);
    if (!f || f->FontSize <= 0) return 0.0f;
    const ImWchar w = AsImGui(c);
    if (!f->FindGlyphNoFallback(w)) fonts.Want(c);
    return f->GetCharAdvance(w) * size / f->FontSize;
  };
  auto add = [&](const Segment& s) {
    UiTextLine& line = L.lines.back();
    // Bytes that directly follow the last piece in the same run extend it, so a word broken
    // character by character still draws as one piece per line.
    if (!line.pieces.empty() && line.pieces.back().run == s.run && line.pieces.back().end == s.begin) {
      line.pieces.back().end = s.end;
      line.pieces.back().width += s.width;
    } else {
      line.pieces.push_back({s.run, s.begin, s.end, lineWidth, s.width});
    }
    lineWidth += s.width;
    line.width = lineWidth;
  };
  auto newLine = [&](bool fromWrap) {
    L.lines.emplace_back();
    lineWidth = 0;
    lineEmpty = true;
    lineFromWrap = fromWrap;
    spaces.clear();
    spacesWidth = 0;
  };
  auto flushWord = [&] {
    if (word.empty()) return;
    // With wrapWidth 100, a line at 60, spaces of 5 and a word of 40 make 105, so the word wraps;
    // a word of 35 fits exactly. newLine empties the spaces, so the loop below adds none and the
    // word starts at 0.
    if (wrap && !lineEmpty && lineWidth + spacesWidth + wordWidth > wrapWidth) newLine(true);
    for (const Segment& s : spaces) add(s);
    if (wrap && wordWidth > wrapWidth) {
      // Longer than a whole line: it breaks between characters.
      for (const Segment& s : word) {
        const std::string_view text = L.runs[s.run].text;
        for (size_t i = s.begin; i < s.end;) {
          const size_t at = i;
          const float a = advance(L.runs[s.run], Utf8::Next(text, i));
          // The lineEmpty test lets a character wider than wrapWidth sit alone on a line instead
          // of leaving an empty line before it.
          if (!lineEmpty && lineWidth + a > wrapWidth) newLine(true);
          add({s.run, at, i, a});
          lineEmpty = false;
        }
      }
    } else {
      for (const Segment& s : word) add(s);
    }
    lineEmpty = false;
    word.clear();
    spaces.clear();
    wordWidth = spacesWidth = 0;
  };

  for (size_t r = 0; r < L.runs.size(); ++r) {
    const std::string_view text = L.runs[r].text;
    for (size_t i = 0; i < text.size();) {
      const size_t at = i;
      const char32_t c = Utf8::Next(text, i);
      if (c == '\n') {
        flushWord();
        newLine(false);
        continue;
      }
      const float a = advance(L.runs[r], c);
      if (c == ' ') {
        // Must come before this space is stored, because flushWord clears the waiting spaces.
        flushWord();
        // Spaces wait for the next word on the line: at a wrap they vanish, at a line's start they indent.
        if (!lineEmpty || !lineFromWrap) {
          spaces.push_back({r, at, i, a});
          spacesWidth += a;
        }
        continue;
      }
      if (!word.empty() && word.back().run == r && word.back().end == at) {
        word.back().end = i;
        word.back().width += a;
      } else {
        word.push_back({r, at, i, a});
      }
      wordWidth += a;
    }
  }
  // The last word has no space after it to commit it. Trailing spaces stay behind and do not count
  // in the width.
  flushWord();

  for (const UiTextLine& line : L.lines) L.extent.x = std::max(L.extent.x, line.width);
  L.extent.y = static_cast<float>(L.lines.size()) * L.lineHeight;
  return L;
}

std::vector<UiTextLayout::Placed> UiTextLayout::Place(Vector2 boxMin, Vector2 boxMax, TextAnchor alignment,
                                                      bool truncate) const {
  std::vector<Placed> out;
  if (lines.empty() || lineHeight <= 0) return out;
  const Vector2 box = boxMax - boxMin;
  size_t count = lines.size();
  if (truncate) {
    // The hundredth of a line absorbs rounding: a box 59.9 high with lines of 20 gives 3.005 and
    // fits three lines, not two.
    const auto fit = static_cast<size_t>(std::floor((box.y + 0.01f * lineHeight) / lineHeight));
    count = std::clamp<size_t>(fit, 1, lines.size());
  }
  // Counts only the lines that show, so centring and bottom alignment apply to the visible block.
  const float total = static_cast<float>(count) * lineHeight;
  const int a = static_cast<int>(alignment);
  // Relies on TextAnchor listing three columns per row, top row first: value 5 gives row 1, column
  // 2, the middle right.
  const int row = a / 3, column = a % 3;
  float y = row == 0 ? boxMin.y : row == 1 ? boxMin.y + (box.y - total) * 0.5f : boxMax.y - total;
  for (size_t i = 0; i < count; ++i, y += lineHeight) {
    const float w = lines[i].width;
    const float x = column == 0 ? boxMin.x : column == 1 ? boxMin.x + (box.x - w) * 0.5f : boxMax.x - w;
    out.push_back({i, {x, y}});
  }
  return out;
}

void DrawText(ImDrawList& dl, UiFonts& fonts, const UiTextLayout& layout,
              const std::vector<UiTextLayout::Placed>& placed, float alpha) {
  for (const auto& p : placed) {
    // Whole pixels at each line's start keep the glyphs crisp.
    const Vector2 origin(std::round(p.origin.x), std::round(p.origin.y));
    for (const UiTextPiece& piece : layout.lines[p.line].pieces) {
      const TextRun& run = layout.runs[piece.run];
      const float a = Mathf::Clamp01(run.color.a * alpha);
      ImFont* font = fonts.Get(run.bold, layout.size);
      if (a <= 0 || !font) continue;
      const ImU32 col = ImGui::ColorConvertFloat4ToU32(ImVec4(run.color.r, run.color.g, run.color.b, a));
      const char* text = run.text.data();
      // Marks where this piece's vertices begin, so the slant below moves no text drawn earlier.
      const int first = dl.VtxBuffer.Size;
      dl.AddText(font, layout.size, ImVec2(origin.x + piece.x, origin.y), col, text + piece.begin, text + piece.end);
      if (run.italic) {
        // No italic face is baked: slant the glyph quads about the baseline instead.
        const float baseline = origin.y + font->Ascent * layout.size / font->FontSize;
        // With y pointing down, a vertex 10 above the baseline moves 2 to the right, and one below
        // it moves left.
        for (int v = first; v < dl.VtxBuffer.Size; ++v)
          dl.VtxBuffer[v].pos.x += (baseline - dl.VtxBuffer[v].pos.y) * kItalicSlant;
      }
    }
  }
}

Vector2 UiTextMeasurer::Measure(std::string_view plainText, float fontSize, bool bold, float wrapWidth,
                                float lineSpacing) const {
  if (plainText.empty() || fontSize <= 0) return {0, 0};
  // The text is taken literally as one run, without parsing markup; the colour has no effect on
  // the size.
  std::vector<TextRun> runs{TextRun{std::string(plainText), Color::White(), bold, false}};
  return UiTextLayout::Make(std::move(runs), m_Fonts, fontSize, wrapWidth, lineSpacing).extent;
}

}  // namespace Engine
