#pragma once
// How to play, on screen: a text that lists walk, look, sprint, jump, crouch, interact, the mini-game
// key, the view switch and pause in the keys of the bindings in force (or the gamepad's buttons while a
// pad is what the player uses), rewritten whenever the bindings or the device change. On the HUD it is
// shown on the first floor only (m_FirstFloorOnly); in the pause menu always.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/input/Input.h"

namespace Engine {
class Text;
}

namespace Framework::UI {

class UIControlsText : public Engine::Component {
  ENGINE_TYPE(UIControlsText)
 public:
  /// The controls as `Compose` writes them for the device.
  static std::string Compose(Engine::Input::Device device, bool oneEntryPerLine);

  void OnEnable() override;
  void Update() override;

  /// One entry per line ("<b>Space</b> jump"); otherwise two lines of entries joined by " · ".
  bool m_OneEntryPerLine = false;
  /// Hidden from the second floor on (the newcomer's hint on the HUD).
  bool m_FirstFloorOnly = false;

 private:
  void Refresh();

  uint32_t m_BindingsVersion = UINT32_MAX;
  Engine::Input::Device m_Device = Engine::Input::Device::KeyboardMouse;
};

}  // namespace Framework::UI
