/*
 * The setters lead to Set, which stores what Constrain returns and raises onValueChanged only if
 * the stored number differs and notify is true. Reads through value() constrain again, so a number
 * the type registry writes straight into m_Value is still clamped on the way out.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace Engine {

float Slider::Constrain(float value) const {
  const float lo = std::min(m_MinValue, m_MaxValue);
  const float hi = std::max(m_MinValue, m_MaxValue);
  // NaN fails both comparisons in std::clamp and would pass through, so it becomes the lower limit
  // first.
  if (std::isnan(value)) value = lo;
  value = std::clamp(value, lo, hi);
  if (m_WholeNumbers) {
    value = std::round(value);
    // Limits that are not whole themselves: stay inside them.
    if (value < lo) value = std::ceil(lo);
    // With a top of 3.7, a value of 3.7 rounds to 4 and comes back to 3.
    if (value > hi) value = std::floor(hi);
  }
  return value;
}

void Slider::Set(float value, bool notify) {
  const float before = m_Value;
  m_Value = Constrain(value);
  if (notify && m_Value != before) onValueChanged.Invoke(m_Value);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetRange(float minValue, float maxValue) {
  m_MinValue = minValue;
  m_MaxValue = maxValue;
  // Moves the stored value if needed: 8 in 0..10 becomes 5 once the limits are 0..5.
  Set(m_Value, true);
}

void Slider::SetWholeNumbers(bool whole) {
  m_WholeNumbers = whole;
  Set(m_Value, true);
}

float Slider::normalizedValue() const {
  const float lo = std::min(m_MinValue, m_MaxValue);
  const float hi = std::max(m_MinValue, m_MaxValue);
  if (hi - lo <= 0) return 0;
  return (value() - lo) / (hi - lo);
}

void Slider::SetNormalizedValue(float normalized) {
  const float lo = std::min(m_MinValue, m_MaxValue);
  const float hi = std::max(m_MinValue, m_MaxValue);
  // Constrain would turn NaN into the lower limit; returning here keeps the old value.
  if (std::isnan(normalized)) return;
  SetValue(lo + std::clamp(normalized, 0.0f, 1.0f) * (hi - lo));
}

void RegisterSliderType() {
  TypeRegistry::Register<Slider>("Engine.Slider")
      .Field("m_Interactable", &Selectable::m_Interactable)
      .Field("m_TargetGraphic", &Selectable::m_TargetGraphic)
      .Field("m_MinValue", &Slider::m_MinValue)
      .Field("m_MaxValue", &Slider::m_MaxValue)
      .Field("m_WholeNumbers", &Slider::m_WholeNumbers)
      .Field("m_Value", &Slider::m_Value);
}

}  // namespace Engine
