#pragma once
// A value picked between a minimum and a maximum (a volume, a sensitivity). The logic only: dragging
// is the renderer's (it turns a pointer position into SetNormalizedValue); code and tests call SetValue.
// The value always lies between the two limits (whichever is larger is the top), and with
// m_WholeNumbers it is rounded to a whole number.
#include "engine/core/Delegate.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Slider : public Selectable {
  ENGINE_TYPE(Slider)
 public:
  float m_MinValue = 0;
  float m_MaxValue = 1;
  bool m_WholeNumbers = false;
  float m_Value = 0;

  /// Raised with the new value when SetValue (or a drag) changed it.
  Signal<float> onValueChanged;

  float value() const { return Constrain(m_Value); }
  float minValue() const { return m_MinValue; }
  float maxValue() const { return m_MaxValue; }
  bool wholeNumbers() const { return m_WholeNumbers; }
  /// Clamps (and rounds with whole numbers), stores, and raises onValueChanged when the value changed.
  void SetValue(float value);
  /// The same without raising onValueChanged (restoring saved settings into the UI).
  void SetValueWithoutNotify(float value);
  /// Changes the limits; the value is constrained to them again (raising onValueChanged if it moved).
  void SetRange(float minValue, float maxValue);
  void SetWholeNumbers(bool whole);

  /// Where the value lies between the limits, 0..1 (0 when the limits are equal).
  float normalizedValue() const;
  /// Sets the value from a 0..1 position along the track (what a drag does).
  void SetNormalizedValue(float normalized);

  /// The value clamped to the limits, rounded with whole numbers.
  float Constrain(float value) const;

 private:
  void Set(float value, bool notify);
};

/// Registers Engine.Slider and its fields (called from the UI type registration).
void RegisterSliderType();

}  // namespace Engine
