#pragma once
// Scales the shop's preview to the screen's shape: reference aspect / screen aspect, clamped to
// [m_MinScale, m_MaxScale], on all three axes; worked out on creation and again before the first frame
// (later screen changes are not followed). 16:9 gives 1; 4:3 gives 1.33, clamped to 1.2; 2:1 gives 0.89.
#include "engine/core/Component.h"

namespace Framework::UI::Shop {

class UISkinShopResizer : public Engine::Component {
  ENGINE_TYPE(UISkinShopResizer)
 public:
  /// The scale for a screen of `width` x `height` pixels.
  float ScaleFor(int width, int height) const;

  void Awake() override { Resize(); }
  void Start() override { Resize(); }

  float m_MinScale = 0.8f;
  float m_MaxScale = 1.2f;
  /// Width over height the preview was laid out for (16:9).
  float m_ReferenceAspect = 1.7777778f;

 private:
  void Resize();
};

}  // namespace Framework::UI::Shop
