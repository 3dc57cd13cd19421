/*
 * Enters drawn widgets in the UiSystem registry while they are enabled and combines their own
 * settings with the canvas groups above. For Text it also answers the size questions of layout:
 * the preferred sizes go through Measure, which takes the tag-free string from plainText and keeps
 * its last results. The setters mark the layout for rebuild only when the value really changes.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

// ---- Graphic ----

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

float Graphic::EffectiveAlpha() const { return m_Color.a * CanvasGroup::On(gameObject()).alpha; }

bool Graphic::IsRaycastable() const {
  return m_RaycastTarget && isActiveAndEnabled() && CanvasGroup::On(gameObject()).blocksRaycasts;
}

void Graphic::OnEnable() { UiSystem::Register(this); }
void Graphic::OnDisable() { UiSystem::Unregister(this); }

// ---- Text ----

void Text::SetText(std::string text) {
  if (text == m_Text) return;
  m_Text = std::move(text);
  if (rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Text::SetFontSize(int size) {
  if (size == m_FontSize) return;
  m_FontSize = size;
  if (rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

const std::string& Text::plainText() const {
  // m_Text may be written directly (by a data file, by a test): compare rather than trust a flag.
  if (!m_HavePlain || m_PlainRich != m_RichText || m_PlainSource != m_Text) {
    m_PlainSource = m_Text;
    m_PlainRich = m_RichText;
    m_Plain = m_RichText ? RichText::StripTags(m_Text) : m_Text;
    m_HavePlain = true;
    // MeasureKey does not hold the text, so both remembered sizes have to be dropped here when the
    // string changes.
    m_Measures[0].valid = m_Measures[1].valid = false;
  }
  return m_Plain;
}

Vector2 Text::Measure(float wrapWidth) const {
  const std::string& plain = plainText();  // first: it drops the remembered size when the text changed
  const TextMeasurer& measurer = TextMeasure::Get();
  const MeasureKey key{TextMeasure::Generation(), static_cast<float>(m_FontSize), wrapWidth, m_LineSpacing, bold()};
  // Unwrapped and wrapped sizes have separate slots, so asking for the width (wrap 0) and then the
  // height (wrap 200, say) does not push out the first answer.
  MeasureSlot& slot = m_Measures[wrapWidth > 0 ? 1 : 0];
  if (!slot.valid || !(key == slot.key)) {
    slot.size = measurer.Measure(plain, key.fontSize, key.bold, wrapWidth, m_LineSpacing);
    slot.key = key;
    slot.valid = true;
  }
  return slot.size;
}

std::vector<TextRun> Text::runs() const {
  if (m_RichText) return RichText::Parse(m_Text, m_Color, bold());
  return {TextRun{m_Text, m_Color, bold(), m_FontStyle == FontStyle::Italic || m_FontStyle == FontStyle::BoldAndItalic}};
}

float Text::preferredWidth() const { return Measure(0).x; }

float Text::preferredHeight() const {
  // The small floor keeps a zero-width rectangle wrapping: a wrap width of 0 would make Measure
  // use the unwrapped slot.
  const float width = m_HorizontalOverflow == HorizontalWrapMode::Wrap && rectTransform()
                          ? std::max(rectTransform()->rect().width, 1e-3f)
                          : 0.0f;
  return Measure(width).y;
}

}  // namespace Engine
