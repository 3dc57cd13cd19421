#pragma once
// Beside a UI button: a click toggles the camera between first and third person and remembers the
// choice for the rest of the run. Ignored while the ragdoll view is active.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
}

namespace Controller::Camera {

class CameraSwitchButton : public Engine::Component {
  ENGINE_TYPE(CameraSwitchButton)
 public:
  /// Takes the button on the own object and listens to its clicks.
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  /// Third person from first person, else first person; sets IsFirstPersonSaved accordingly.
  void OnClick();

 private:
  Engine::Ref<Engine::Button> m_Button;
};

}  // namespace Controller::Camera
