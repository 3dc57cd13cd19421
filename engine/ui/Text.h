#pragma once
// A text widget. The string keeps its markup (<b>, <i>, <color=#RRGGBB>; see RichText.h); layouts
// measure it without the tags. Preferred sizes come from the installed TextMeasurer.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiEnums.h"

namespace Engine {

enum class FontStyle : uint8_t { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : uint8_t { Truncate, Overflow };

class Text : public Graphic {
  ENGINE_TYPE(Text)
 public:
  std::string m_Text;
  /// [Units: canvas units, Limit: > 0]
  int m_FontSize = 14;
  FontStyle m_FontStyle = FontStyle::Normal;
  TextAnchor m_Alignment = TextAnchor::UpperLeft;
  /// Whether tags are markup (true) or shown as written (false).
  bool m_RichText = true;
  float m_LineSpacing = 1;
  HorizontalWrapMode m_HorizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode m_VerticalOverflow = VerticalWrapMode::Truncate;

  const std::string& text() const { return m_Text; }
  /// Sets the text and asks the layout around it to adapt.
  void SetText(std::string text);
  int fontSize() const { return m_FontSize; }
  void SetFontSize(int size);
  TextAnchor alignment() const { return m_Alignment; }
  void SetAlignment(TextAnchor a) { m_Alignment = a; }

  /// The text as shown, without markup.
  const std::string& plainText() const;
  /// Styled runs for drawing (one run when rich text is off).
  std::vector<TextRun> runs() const;

  /// Width on one line, and height when wrapped to the current width [Units: canvas units].
  float preferredWidth() const;
  float preferredHeight() const;

 private:
  bool bold() const { return m_FontStyle == FontStyle::Bold || m_FontStyle == FontStyle::BoldAndItalic; }
  Vector2 Measure(float wrapWidth) const;

  // Layout asks for the same sizes several times per rebuild: remember the last answer.
  mutable std::string m_PlainSource, m_Plain;
  mutable bool m_PlainRich = true;
  mutable bool m_HavePlain = false;
  struct MeasureKey {
    uint64_t measurer;  // TextMeasure::Generation()
    float fontSize, wrapWidth, lineSpacing;
    bool bold;
    bool operator==(const MeasureKey&) const = default;
  };
  // Two slots: the one-line size (preferred width) and the wrapped size (preferred height).
  struct MeasureSlot {
    MeasureKey key{};
    Vector2 size{0, 0};
    bool valid = false;
  };
  mutable MeasureSlot m_Measures[2];
};

}  // namespace Engine
