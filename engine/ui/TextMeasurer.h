#pragma once
// How big a text is when drawn. The renderer installs one that asks the real font; until then (and in
// headless runs) an approximation stands in, so layouts that depend on text size behave alike.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  /// Size of plain text (tags already stripped) [Units: canvas units]. wrapWidth > 0 breaks lines at
  /// word boundaries to fit that width (words longer than a line break between characters).
  virtual Vector2 Measure(std::string_view plainText, float fontSize, bool bold, float wrapWidth,
                          float lineSpacing) const = 0;
};

/// The stand-in: every character advances 0.5 x fontSize (East Asian wide characters 1 x, bold 0.55 x),
/// lines are 1.2 x fontSize x lineSpacing apart.
class ApproximateTextMeasurer final : public TextMeasurer {
 public:
  Vector2 Measure(std::string_view plainText, float fontSize, bool bold, float wrapWidth,
                  float lineSpacing) const override;
  static float Advance(char32_t c, float fontSize, bool bold);
};

namespace TextMeasure {
/// The measurer in use (never null).
const TextMeasurer& Get();
/// Installs a measurer; null puts the approximation back.
void Set(std::shared_ptr<TextMeasurer> measurer);
/// Changes whenever a measurer is installed (texts remember sizes per measurer).
uint64_t Generation();
}  // namespace TextMeasure

}  // namespace Engine
