#pragma once
// Leaves a running match at once: the match is abandoned as lost, with no finish window, no coins and
// no ad. Outside a match it does nothing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
}

namespace Framework::UI {

class UIExitButton : public Engine::Component {
  ENGINE_TYPE(UIExitButton)
 public:
  /// The button on this object, found on creation.
  Engine::Button* Button() const { return m_Button.Get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnClick();

  Engine::Ref<Engine::Button> m_Button;
};

}  // namespace Framework::UI
