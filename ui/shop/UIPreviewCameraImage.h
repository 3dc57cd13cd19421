#pragma once
// Shows a preview camera's live picture in the Image on this object (the shop's turnable model, the
// menu's selected skin). The camera draws into a texture the size of the image on screen, made here,
// and its object (with the preview's light) is active only while this image is shown, so a hidden
// preview costs nothing during a match.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Camera;
class Image;
class RenderTexture;
}  // namespace Engine

namespace Framework::UI::Shop {

class UIPreviewCameraImage : public Engine::Component {
  ENGINE_TYPE(UIPreviewCameraImage)
 public:
  /// The picture the camera draws into (null until shown).
  const std::shared_ptr<Engine::RenderTexture>& Texture() const { return m_Texture; }

  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

  /// The preview camera. Set in the editor.
  Engine::Ref<Engine::Camera> m_Camera;

 private:
  void FitTexture();

  std::shared_ptr<Engine::RenderTexture> m_Texture;
};

}  // namespace Framework::UI::Shop
