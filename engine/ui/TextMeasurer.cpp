/*
 * Estimates text size by filling lines greedily with fixed advances per character, and holds the
 * one measurer that callers reach through TextMeasure. Set swaps it and raises the generation,
 * which tells holders of remembered sizes that those came from another measurer. The measurer and
 * the counter are plain shared state without a lock.
 */
#include "engine/ui/TextMeasurer.h"

#include <algorithm>

#include "engine/ui/Utf8.h"

namespace Engine {
namespace {

uint64_t g_Generation = 1;

std::shared_ptr<TextMeasurer>& Current() {
  static std::shared_ptr<TextMeasurer> m = std::make_shared<ApproximateTextMeasurer>();
  return m;
}

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x1F300 && c <= 0x1FAFF);
}

}  // namespace

float ApproximateTextMeasurer::Advance(char32_t c, float fontSize, bool bold) {
  return fontSize * (IsWide(c) ? 1.0f : bold ? 0.55f : 0.5f);
}

Vector2 ApproximateTextMeasurer::Measure(std::string_view text, float fontSize, bool bold, float wrapWidth,
                                         float lineSpacing) const {
  if (text.empty()) return {0, 0};
  const bool wrap = wrapWidth > 0;
  const float space = Advance(U' ', fontSize, bold);
  float widest = 0, line = 0;
  int lines = 1;
  // Tells whether a word was placed, not whether the width is 0. An empty word between two spaces
  // counts, so at size 10 "a  b" measures 5 + 5 + 5 + 5 = 20.
  bool lineEmpty = true;
  auto newLine = [&] {
    widest = std::max(widest, line);
    line = 0;
    lineEmpty = true;
    ++lines;
  };
  auto width = [&](std::string_view word) {
    float w = 0;
    for (size_t i = 0; i < word.size();) w += Advance(Utf8::Next(word, i), fontSize, bold);
    return w;
  };

  size_t pos = 0;
  while (true) {
    // One word: the characters up to the next space or line break.
    const size_t stop = std::min(text.find_first_of(" \n", pos), text.size());
    const std::string_view word = text.substr(pos, stop - pos);
    const float w = width(word);
    const float gap = lineEmpty ? 0 : space;
    // The space before a wrapped word is dropped. At size 10 and wrapWidth 15, "aa bb" needs 10 +
    // 5 + 10 = 25, so it takes two lines, 10 wide and 24 high at lineSpacing 1.
    if (wrap && !lineEmpty && line + gap + w > wrapWidth) newLine();
    if (wrap && w > wrapWidth) {
      // Longer than a whole line: it breaks between characters.
      for (size_t i = 0; i < word.size();) {
        const float a = Advance(Utf8::Next(word, i), fontSize, bold);
        // A character wider than wrapWidth still goes on an empty line, so no blank lines appear.
        if (!lineEmpty && line + a > wrapWidth) newLine();
        line += a;
        lineEmpty = false;
      }
    } else {
      line += (lineEmpty ? 0 : space) + w;
      lineEmpty = false;
    }
    if (stop >= text.size()) break;
    // A break at the very end starts one more line: "a\n" counts as two.
    if (text[stop] == '\n') newLine();
    pos = stop + 1;
  }
  widest = std::max(widest, line);
  return {widest, static_cast<float>(lines) * fontSize * 1.2f * lineSpacing};
}

const TextMeasurer& TextMeasure::Get() { return *Current(); }
void TextMeasure::Set(std::shared_ptr<TextMeasurer> measurer) {
  Current() = measurer ? std::move(measurer) : std::make_shared<ApproximateTextMeasurer>();
  ++g_Generation;
}
uint64_t TextMeasure::Generation() { return g_Generation; }

}  // namespace Engine
