#pragma once
// The menu's start button: starts a game (nothing happens while a match exists or is loading).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
}

namespace Framework::UI {

class UIStartButton : public Engine::Component {
  ENGINE_TYPE(UIStartButton)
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
