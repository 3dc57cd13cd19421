#pragma once
// Shows a slider's value in a text beside it, kept up to date as the slider moves (by drag, click,
// keys or code, notified or not: the value is compared each frame): "{0}" in m_Format is the value ("{0} %", "{0}°"); at the slider's bottom value
// m_MinText is shown instead when set (the frame cap's "Off").
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Slider;
class Text;
}  // namespace Engine

namespace Framework::UI {

class UISliderValue : public Engine::Component {
  ENGINE_TYPE(UISliderValue)
 public:
  /// What the text reads for `value` (whole numbers are written without a fraction).
  std::string Format(float value) const;

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  Engine::Ref<Engine::Slider> m_Slider;
  /// The text that shows the value; the Text on this object when not set.
  Engine::Ref<Engine::Text> m_Text;
  std::string m_Format = "{0}";
  std::string m_MinText;

 private:
  void Show(float value);

  float m_Shown = 0;
  bool m_HasShown = false;
};

}  // namespace Framework::UI
