/*
 * Gives an Ease its data-file name and its eased value outside any tween.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Math.h"
#include "engine/tween/TweenEasing.h"

namespace Engine {

const char* EaseName(Ease ease) {
  // Indexed by the enum's value, so the order must follow Ease's declaration.
  static constexpr const char* kNames[kEaseCount] = {
      "Linear",   "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",  "OutCubic",  "InOutCubic",
      "InQuart",  "OutQuart",  "InOutQuart", "InQuint",      "OutQuint", "InOutQuint", "InSine",
      "OutSine",  "InOutSine", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",   "OutCirc",
      "InOutCirc", "InBack",   "OutBack",    "InOutBack",    "InElastic", "OutElastic", "InOutElastic",
      "InBounce", "OutBounce", "InOutBounce"};
  int i = static_cast<int>(ease);
  // A value outside the enum, such as a bad cast, reads as "Linear".
  return i >= 0 && i < kEaseCount ? kNames[i] : "Linear";
}

float EvaluateEase(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  // Running from 0 to 1 makes the result the eased fraction itself.
  return Detail::VisitEase(ease, [t](auto easing) { return easing.template run<float>(t, 0.0f, 1.0f); });
}

}  // namespace Engine
