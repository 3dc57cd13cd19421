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

std::string Text::plainText() const { return m_RichText ? RichText::StripTags(m_Text) : m_Text; }

std::vector<TextRun> Text::runs() const {
  if (m_RichText) return RichText::Parse(m_Text, m_Color, bold());
  return {TextRun{m_Text, m_Color, bold(), m_FontStyle == FontStyle::Italic || m_FontStyle == FontStyle::BoldAndItalic}};
}

float Text::preferredWidth() const {
  return TextMeasure::Get().Measure(plainText(), static_cast<float>(m_FontSize), bold(), 0, m_LineSpacing).x;
}

float Text::preferredHeight() const {
  const float width = m_HorizontalOverflow == HorizontalWrapMode::Wrap && rectTransform()
                          ? std::max(rectTransform()->rect().width, 1e-3f)
                          : 0.0f;
  return TextMeasure::Get().Measure(plainText(), static_cast<float>(m_FontSize), bold(), width, m_LineSpacing).y;
}

}  // namespace Engine
