#pragma once
// Scrolls a decorative surface's texture: adds UvSpeed to the main texture offset every frame (per frame,
// not scaled by frame time). Until the renderer's materials land, the offset lives on this component
// (MainTextureOffset) for the renderer to read.
#include "engine/core/Component.h"

namespace Framework::Maps {

class UvScrollingAnimation : public Engine::Component {
  ENGINE_TYPE(UvScrollingAnimation)
 public:
  void Update() override;

  const Engine::Vector2& MainTextureOffset() const { return m_MainTextureOffset; }

  /// Texture offset added per frame. [Units: texture widths per frame] Set in the editor.
  Engine::Vector2 UvSpeed{0, 0};

 private:
  Engine::Vector2 m_MainTextureOffset{0, 0};
};

}  // namespace Framework::Maps
