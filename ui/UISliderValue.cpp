#include "ui/UISliderValue.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Framework::UI {

void UISliderValue::Awake() {
  if (!m_Text) m_Text = GetComponent<Engine::Text>();
  if (!m_Slider) Engine::Log::Error("UISliderValue '{}': m_Slider is not set", name());
}

void UISliderValue::OnEnable() {
  if (Engine::Slider* slider = m_Slider.Get()) Show(slider->value());
}

void UISliderValue::LateUpdate() {
  if (Engine::Slider* slider = m_Slider.Get(); slider && (!m_HasShown || slider->value() != m_Shown)) Show(slider->value());
}

std::string UISliderValue::Format(float value) const {
  const Engine::Slider* slider = m_Slider.Get();
  const float bottom = slider ? std::min(slider->m_MinValue, slider->m_MaxValue) : 0.0f;
  if (!m_MinText.empty() && value <= bottom) return m_MinText;
  const std::string number = std::abs(value - std::round(value)) < 1e-4f ? fmt::format("{}", std::lround(value))
                                                                          : fmt::format("{:.1f}", value);
  try {
    return fmt::format(fmt::runtime(m_Format), number);
  } catch (const fmt::format_error&) {
    return number;  // a bad format in the data: the plain number rather than nothing
  }
}

void UISliderValue::Show(float value) {
  m_Shown = value;
  m_HasShown = true;
  if (Engine::Text* text = m_Text.Get()) text->SetText(Format(value));
}

}  // namespace Framework::UI
