#pragma once
// Scene-wide access to the camera controller and the character templates (one instance, in the start scene).
#include "engine/core/Object.h"
#include "toolkit/Singleton.h"

namespace Controller::Camera {
class CameraController;
}

namespace Framework {

class CharacterManager;

class GameComponents : public Toolkit::Singleton<GameComponents> {
  ENGINE_TYPE(GameComponents)
 public:
  static constexpr const char* kFullTypeName = "Framework.GameComponents";

  /// Null until the camera controller is authored into the start scene.
  Controller::Camera::CameraController* CameraController() const { return m_CameraController.Get(); }
  Framework::CharacterManager* CharacterManager() const { return m_CharacterManager.Get(); }

  /// Set in the editor.
  Engine::Ref<Controller::Camera::CameraController> m_CameraController;
  /// Set in the editor.
  Engine::Ref<Framework::CharacterManager> m_CharacterManager;
};

}  // namespace Framework
