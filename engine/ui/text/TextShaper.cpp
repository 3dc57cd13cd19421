#include "engine/ui/text/TextShaper.h"

#include <algorithm>
#include <cmath>

#include <fribidi.h>
#include <raqm.h>

#include "engine/ui/Utf8.h"

namespace Engine {
namespace {

bool InRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

struct RaqmOwner {
  raqm_t* rq = raqm_create();
  ~RaqmOwner() {
    if (rq) raqm_destroy(rq);
  }
};

}  // namespace

bool TextShaper::FollowsNeighbour(char32_t c) {
  if (c < 0x80) return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
  return InRange(c, 0x00A0, 0x00BF) || InRange(c, 0x0300, 0x036F) ||  // Latin-1 signs, combining marks
         InRange(c, 0x2000, 0x206F) ||                                 // spaces, joiners, dashes, quotes
         InRange(c, 0x20D0, 0x20FF) ||                                 // combining marks for symbols
         InRange(c, 0xFE00, 0xFE0F) || InRange(c, 0xFE20, 0xFE2F) ||   // variation selectors, half marks
         InRange(c, 0x1F3FB, 0x1F3FF) ||                               // skin tone modifiers
         InRange(c, 0xE0000, 0xE01EF);                                 // tags, variation selectors
}

TextDirection TextShaper::ParagraphDirection(std::string_view utf8) {
  int isolates = 0;  // what an isolate holds does not decide the paragraph's direction
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = Utf8::Next(utf8, i);
    if (c >= 0x2066 && c <= 0x2068) ++isolates;
    else if (c == 0x2069 && isolates > 0) --isolates;
    if (isolates > 0) continue;
    const FriBidiCharType t = fribidi_get_bidi_type(static_cast<FriBidiChar>(c));
    if (FRIBIDI_IS_LETTER(t) || t == FRIBIDI_TYPE_AN) {
      if (FRIBIDI_IS_RTL(t)) return TextDirection::RightToLeft;
      if (FRIBIDI_IS_STRONG(t)) return TextDirection::LeftToRight;
    }
  }
  return TextDirection::LeftToRight;
}

CjkRegion TextShaper::RegionOf(std::string_view utf8) {
  bool kana = false;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = Utf8::Next(utf8, i);
    if (InRange(c, 0xAC00, 0xD7AF) || InRange(c, 0x1100, 0x11FF) || InRange(c, 0x3130, 0x318F))
      return CjkRegion::Korean;
    if (InRange(c, 0x3040, 0x30FF) || InRange(c, 0x31F0, 0x31FF) || InRange(c, 0xFF66, 0xFF9F)) kana = true;
  }
  return kana ? CjkRegion::Japanese : CjkRegion::SimplifiedChinese;
}

long TextShaper::EmSize(float fontSize) {
  const float px = fontSize * m_Fonts.emPerFontSize();
  return std::max(64L, std::lround(static_cast<double>(px) * 64.0));
}

std::vector<ShapedGlyph> TextShaper::Shape(std::string_view utf8, float fontSize, std::span<const BoldSpan> bold,
                                           TextDirection direction) {
  std::vector<ShapedGlyph> out;
  if (utf8.empty() || !(fontSize > 0) || !m_Fonts.available()) return out;
  const long em = EmSize(fontSize);
  const CjkRegion region = RegionOf(utf8);

  // Runs of one face each.
  struct Run {
    size_t begin, end;
    int face;
    bool bold;
  };
  std::vector<Run> runs;
  size_t spanAt = 0;
  for (size_t i = 0; i < utf8.size();) {
    const size_t at = i;
    const char32_t c = Utf8::Next(utf8, i);
    while (spanAt < bold.size() && bold[spanAt].end <= at) ++spanAt;
    const bool isBold = spanAt < bold.size() && bold[spanAt].begin <= at && at < bold[spanAt].end;
    int face = -1;
    if (!runs.empty() && runs.back().bold == isBold && FollowsNeighbour(c) && m_Fonts.Has(runs.back().face, c))
      face = runs.back().face;
    if (face < 0) face = m_Fonts.FaceFor(c, isBold, region);
    if (face < 0) return out;
    if (!runs.empty() && runs.back().face == face && runs.back().bold == isBold) runs.back().end = i;
    else runs.push_back({at, i, face, isBold});
  }
  // A run of neighbour-following characters at the start takes the face of what comes after it.
  if (runs.size() > 1) {
    const std::string_view first = utf8.substr(runs[0].begin, runs[0].end - runs[0].begin);
    bool allFollow = true;
    for (size_t i = 0; i < first.size() && allFollow;) allFollow = FollowsNeighbour(Utf8::Next(first, i));
    if (allFollow) {
      bool covered = true;
      for (size_t i = 0; i < first.size() && covered;) covered = m_Fonts.Has(runs[1].face, Utf8::Next(first, i));
      if (covered && runs[0].bold == runs[1].bold) {
        runs[1].begin = runs[0].begin;
        runs.erase(runs.begin());
      }
    }
  }

  RaqmOwner owner;
  raqm_t* rq = owner.rq;
  if (!rq || !raqm_set_text_utf8(rq, utf8.data(), utf8.size())) return out;
  const raqm_direction_t dir = direction == TextDirection::RightToLeft   ? RAQM_DIRECTION_RTL
                               : direction == TextDirection::LeftToRight ? RAQM_DIRECTION_LTR
                                                                         : RAQM_DIRECTION_DEFAULT;
  raqm_set_par_direction(rq, dir);
  for (const Run& r : runs) {
    m_Fonts.SetSize(r.face, em);
    if (!raqm_set_freetype_face_range(rq, m_Fonts.Face(r.face), r.begin, r.end - r.begin)) return out;
  }
  if (!raqm_layout(rq)) return out;
  size_t count = 0;
  const raqm_glyph_t* glyphs = raqm_get_glyphs(rq, &count);
  if (!glyphs) return out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const raqm_glyph_t& g = glyphs[i];
    int face = -1;
    for (const Run& r : runs)
      if (m_Fonts.Face(r.face) == g.ftface) face = r.face;
    out.push_back({face, g.index, g.cluster, static_cast<float>(g.x_advance) / 64.0f,
                   static_cast<float>(g.x_offset) / 64.0f, static_cast<float>(g.y_offset) / 64.0f});
  }
  return out;
}

}  // namespace Engine
