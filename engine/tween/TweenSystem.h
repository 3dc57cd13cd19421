#pragma once
// Drives the tween manager from the main loop: in the AfterUpdate phase (after Update and the coroutine
// pass, before LateUpdate), so cameras and followers see this frame's tweened values, with
// Time::deltaTime for scaled tweens and Time::unscaledDeltaTime for unscaled ones.
#include "engine/core/Application.h"

namespace Engine {

class TweenSystem final : public EngineSystem {
 public:
  const char* SystemName() const override { return "Tween"; }
  void AfterUpdate() override;
  /// Kills what is left, so no tween outlives the run it belongs to.
  void Shutdown() override;
};

}  // namespace Engine
