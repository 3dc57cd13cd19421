#include "engine/ui/imgui/UiText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ui/Utf8.h"

namespace Engine {
namespace {

constexpr float kItalicSlant = 0.2f;  // horizontal shift per unit of height above the baseline

// Valid UTF-8 with tabs as spaces and no control characters but line breaks.
std::string SafeText(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  const bool valid = Utf8::IsValid(in);
  for (size_t i = 0; i < in.size();) {
    const unsigned char b = static_cast<unsigned char>(in[i]);
    if (valid && b >= 0x80) {
      // Multi-byte characters pass as they are (C1 controls U+0080-U+009F are dropped).
      const size_t n = Utf8::SequenceLength(in, i);
      if (!(n == 2 && b == 0xC2 && static_cast<unsigned char>(in[i + 1]) < 0xA0)) out.append(in.substr(i, n));
      i += n;
      continue;
    }
    const char32_t c = Utf8::Next(in, i);
    if (c == '\t') out += ' ';
    else if (c == '\n' || (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F))) Utf8::Append(out, c);
  }
  return out;
}

struct Breaker {
  // Byte ranges of the lines of one paragraph, with their measured widths.
  struct Range {
    size_t begin = 0, end = 0;
    bool empty = true;
    float width = 0;
  };
  std::vector<Range> lines{Range{}};
  bool lineFromWrap = false;
  void Add(size_t b, size_t e, float w) {
    Range& r = lines.back();
    if (r.empty) r.begin = b;
    r.end = e;
    r.empty = false;
    r.width += w;
  }
  void NewLine(bool fromWrap) {
    lines.emplace_back();
    lineFromWrap = fromWrap;
  }
};

// Greedy breaking at spaces; a word longer than a line breaks between clusters. Spaces wait for the
// next word on the line: at a wrap they vanish, at a paragraph's start they indent.
std::vector<Breaker::Range> BreakLines(std::string_view para, const std::vector<float>& advanceAt,
                                       const std::vector<char>& clusterStart, float wrapWidth) {
  const bool wrap = wrapWidth > 0;
  Breaker br;
  auto width = [&](size_t b, size_t e) {
    float w = 0;
    for (size_t i = b; i < e; ++i) w += advanceAt[i];
    return w;
  };
  size_t spaceBegin = 0, spaceEnd = 0;  // pending spaces
  bool haveSpaces = false;
  size_t i = 0;
  while (i < para.size()) {
    if (para[i] == ' ') {
      const size_t b = i;
      while (i < para.size() && para[i] == ' ') ++i;
      const bool lineEmpty = br.lines.back().empty;
      if (!lineEmpty || !br.lineFromWrap) {
        if (!haveSpaces) spaceBegin = b;
        spaceEnd = i;
        haveSpaces = true;
      }
      continue;
    }
    // A word: up to the next space (clusters never start inside a character, so bytes are safe).
    const size_t wb = i;
    while (i < para.size() && para[i] != ' ') ++i;
    const size_t we = i;
    const float ww = width(wb, we);
    const float sw = haveSpaces ? width(spaceBegin, spaceEnd) : 0;
    if (wrap && !br.lines.back().empty && br.lines.back().width + sw + ww > wrapWidth) {
      br.NewLine(true);
      haveSpaces = false;
    }
    if (haveSpaces) br.Add(spaceBegin, spaceEnd, width(spaceBegin, spaceEnd));
    haveSpaces = false;
    if (wrap && ww > wrapWidth) {
      for (size_t c = wb; c < we;) {
        size_t next = c + 1;
        while (next < we && !clusterStart[next]) ++next;
        const float a = width(c, next);
        if (!br.lines.back().empty && br.lines.back().width + a > wrapWidth) br.NewLine(true);
        br.Add(c, next, a);
        c = next;
      }
    } else {
      br.Add(wb, we, ww);
    }
  }
  return br.lines;
}

}  // namespace

UiTextLayout UiTextLayout::Make(std::vector<TextRun> runs, TextShaper& shaper, float size, float wrapWidth,
                                float lineSpacing) {
  UiTextLayout L;
  L.runs = std::move(runs);
  L.size = size;
  L.lineHeight = size * lineSpacing;
  std::vector<size_t> runStart;
  std::vector<BoldSpan> bold;
  for (TextRun& r : L.runs) {
    r.text = SafeText(r.text);
    runStart.push_back(L.text.size());
    if (r.bold && !r.text.empty()) bold.push_back({L.text.size(), L.text.size() + r.text.size()});
    L.text += r.text;
  }
  if (L.text.empty() || !(size > 0)) return L;
  L.em = shaper.EmSize(size);
  L.ascent = size * shaper.fonts().ascentPerFontSize();
  auto runAt = [&](size_t byte) {
    return static_cast<size_t>(std::upper_bound(runStart.begin(), runStart.end(), byte) - runStart.begin()) - 1;
  };
  auto spansIn = [&](size_t b, size_t e) {
    std::vector<BoldSpan> out;
    for (const BoldSpan& s : bold) {
      const size_t lo = std::max(s.begin, b), hi = std::min(s.end, e);
      if (lo < hi) out.push_back({lo - b, hi - b});
    }
    return out;
  };
  auto makeLine = [&](const std::vector<ShapedGlyph>& shaped, size_t base, size_t b, size_t e, TextDirection dir) {
    UiTextLine line;
    line.begin = b;
    line.end = e;
    line.direction = dir;
    float pen = 0;
    line.glyphs.reserve(shaped.size());
    for (const ShapedGlyph& g : shaped) {
      const uint32_t cluster = static_cast<uint32_t>(base + g.cluster);
      line.glyphs.push_back({g.face, g.glyph, runAt(cluster), cluster, pen + g.offsetX, g.offsetY, g.advance});
      pen += g.advance;
    }
    line.width = pen;
    return line;
  };

  const std::string_view all = L.text;
  size_t pb = 0;
  while (true) {
    const size_t pe = std::min(all.find('\n', pb), all.size());
    const std::string_view para = all.substr(pb, pe - pb);
    if (para.empty()) {
      UiTextLine line;
      line.begin = line.end = pb;
      L.lines.push_back(std::move(line));
    } else {
      const TextDirection dir = TextShaper::ParagraphDirection(para);
      const std::vector<BoldSpan> spans = spansIn(pb, pe);
      const std::vector<ShapedGlyph> shaped = shaper.Shape(para, size, spans, dir);
      std::vector<float> advanceAt(para.size() + 1, 0.0f);
      std::vector<char> clusterStart(para.size() + 1, 0);
      for (const ShapedGlyph& g : shaped) {
        if (g.cluster >= para.size()) continue;
        advanceAt[g.cluster] += g.advance;
        clusterStart[g.cluster] = 1;
      }
      const auto ranges = BreakLines(para, advanceAt, clusterStart, wrapWidth);
      for (const Breaker::Range& r : ranges) {
        if (r.empty) {
          UiTextLine line;
          line.begin = line.end = pb;
          L.lines.push_back(std::move(line));
        } else if (r.begin == 0 && r.end == para.size()) {
          L.lines.push_back(makeLine(shaped, pb, pb, pe, dir));
        } else {
          // Each line is shaped on its own, in the paragraph's direction, so it is in visual order.
          std::vector<BoldSpan> lineSpans = spansIn(pb + r.begin, pb + r.end);
          const auto lineGlyphs = shaper.Shape(para.substr(r.begin, r.end - r.begin), size, lineSpans, dir);
          L.lines.push_back(makeLine(lineGlyphs, pb + r.begin, pb + r.begin, pb + r.end, dir));
        }
      }
    }
    if (pe >= all.size()) break;
    pb = pe + 1;
  }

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

std::string UiTextLayout::LineText(size_t line) const {
  if (line >= lines.size()) return {};
  return text.substr(lines[line].begin, lines[line].end - lines[line].begin);
}

// ---- The cache ----

const UiTextLayout& UiTextLayoutCache::Get(const std::vector<TextRun>& runs, float size, float wrapWidth,
                                           float lineSpacing) {
  std::string key;
  size_t bytes = 3 * sizeof(float);
  for (const TextRun& r : runs) bytes += r.text.size() + 2 + sizeof(Color);
  key.reserve(bytes);
  auto put = [&](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
  put(&size, sizeof size);
  put(&wrapWidth, sizeof wrapWidth);
  put(&lineSpacing, sizeof lineSpacing);
  for (const TextRun& r : runs) {
    const uint32_t n = static_cast<uint32_t>(r.text.size());
    put(&n, sizeof n);
    key += r.text;
    key += static_cast<char>((r.bold ? 1 : 0) | (r.italic ? 2 : 0));
    put(&r.color, sizeof r.color);
  }
  auto [it, fresh] = m_Entries.try_emplace(std::move(key));
  if (fresh) it->second.layout = UiTextLayout::Make(runs, m_Shaper, size, wrapWidth, lineSpacing);
  it->second.used = m_Frame;
  return it->second.layout;
}

void UiTextLayoutCache::EndFrame() {
  ++m_Frame;
  if (m_Frame % 30 != 0) return;
  std::erase_if(m_Entries, [&](const auto& e) { return m_Frame - e.second.used > static_cast<uint64_t>(m_KeepFrames); });
}

// ---- Drawing ----

ImTextureID GlyphTextureMarker() {
  static const char marker = 0;
  return const_cast<char*>(&marker);
}

void DrawText(ImDrawList& dl, GlyphAtlas& atlas, const UiTextLayout& layout,
              const std::vector<UiTextLayout::Placed>& placed, float alpha) {
  if (placed.empty()) return;
  dl.PushTextureID(GlyphTextureMarker());
  for (const auto& p : placed) {
    // Whole pixels at each line's start and baseline keep the glyphs crisp.
    const float left = std::round(p.origin.x);
    const float baseline = std::round(p.origin.y + layout.ascent);
    for (const UiGlyph& g : layout.lines[p.line].glyphs) {
      const TextRun& run = layout.runs[g.run];
      const float a = Mathf::Clamp01(run.color.a * alpha);
      if (a <= 0) continue;
      const AtlasGlyph* ag = atlas.Get(g.face, layout.em, g.glyph);
      if (!ag || ag->width <= 0 || ag->height <= 0) continue;
      const ImU32 col = ImGui::ColorConvertFloat4ToU32(ImVec4(run.color.r, run.color.g, run.color.b, a));
      const float x0 = left + std::round(g.x) + static_cast<float>(ag->left);
      const float y0 = baseline - std::round(g.y) - static_cast<float>(ag->top);
      const ImVec2 uv0(static_cast<float>(ag->x), static_cast<float>(ag->y));
      const ImVec2 uv1(static_cast<float>(ag->x + ag->width), static_cast<float>(ag->y + ag->height));
      const int first = dl.VtxBuffer.Size;
      dl.PrimReserve(6, 4);
      dl.PrimRectUV(ImVec2(x0, y0), ImVec2(x0 + static_cast<float>(ag->width), y0 + static_cast<float>(ag->height)),
                    uv0, uv1, col);
      if (run.italic) {
        // No italic faces are used: slant the glyph quads about the baseline instead.
        for (int v = first; v < dl.VtxBuffer.Size; ++v) dl.VtxBuffer[v].pos.x += (baseline - dl.VtxBuffer[v].pos.y) * kItalicSlant;
      }
    }
  }
  dl.PopTextureID();
}

void ResolveGlyphQuads(ImDrawData& data, ImTextureID texture, int atlasWidth, int atlasHeight) {
  const ImTextureID marker = GlyphTextureMarker();
  const float su = 1.0f / static_cast<float>(std::max(1, atlasWidth));
  const float sv = 1.0f / static_cast<float>(std::max(1, atlasHeight));
  std::vector<char> done;
  for (int l = 0; l < data.CmdListsCount; ++l) {
    ImDrawList& list = *data.CmdLists[l];
    done.assign(static_cast<size_t>(list.VtxBuffer.Size), 0);
    for (ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.TextureId != marker || cmd.UserCallback) continue;
      for (unsigned e = 0; e < cmd.ElemCount; ++e) {
        const unsigned v = cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + e)];
        if (v >= done.size() || done[v]) continue;
        done[v] = 1;
        list.VtxBuffer[static_cast<int>(v)].uv.x *= su;
        list.VtxBuffer[static_cast<int>(v)].uv.y *= sv;
      }
      cmd.TextureId = texture;
    }
  }
}

Vector2 UiTextMeasurer::Measure(std::string_view plainText, float fontSize, bool bold, float wrapWidth,
                                float lineSpacing) const {
  if (plainText.empty() || fontSize <= 0) return {0, 0};
  std::vector<TextRun> runs{TextRun{std::string(plainText), Color::White(), bold, false}};
  return m_Layouts.Get(runs, fontSize, wrapWidth, lineSpacing).extent;
}

}  // namespace Engine
