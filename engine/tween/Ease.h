#pragma once
// Easing curves of the tween manager. Each one maps to one of tweeny's bundled easings; Evaluate gives
// the curve itself for code that blends by hand (cameras, UI fades driven by a timer).
#include <cstdint>

namespace Engine {

enum class Ease : uint8_t {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

/// Number of values of Ease (for tables and registration).
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The name used in data files ("OutBack").
const char* EaseName(Ease ease);

/// The eased fraction at time fraction `t` [Limit: 0..1]: 0 at t = 0, 1 at t = 1 (Back and Elastic
/// overshoot in between).
float EvaluateEase(Ease ease, float t);

}  // namespace Engine
