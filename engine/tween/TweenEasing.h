#pragma once
// Private to engine/tween: the one table from Ease to tweeny's easing objects.
#include <cstdint>  // tweeny needs it before its headers with g++ 12 in C++20
#include <tweeny/tweeny.h>

#include "engine/tween/Ease.h"

namespace Engine::Detail {

/// Calls `f` with tweeny's easing object for `ease` (each easing is its own type, hence the visitor).
template <typename F>
decltype(auto) VisitEase(Ease ease, F&& f) {
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return f(E::linear);
    case Ease::InQuad: return f(E::quadraticIn);
    case Ease::OutQuad: return f(E::quadraticOut);
    case Ease::InOutQuad: return f(E::quadraticInOut);
    case Ease::InCubic: return f(E::cubicIn);
    case Ease::OutCubic: return f(E::cubicOut);
    case Ease::InOutCubic: return f(E::cubicInOut);
    case Ease::InQuart: return f(E::quarticIn);
    case Ease::OutQuart: return f(E::quarticOut);
    case Ease::InOutQuart: return f(E::quarticInOut);
    case Ease::InQuint: return f(E::quinticIn);
    case Ease::OutQuint: return f(E::quinticOut);
    case Ease::InOutQuint: return f(E::quinticInOut);
    case Ease::InSine: return f(E::sinusoidalIn);
    case Ease::OutSine: return f(E::sinusoidalOut);
    case Ease::InOutSine: return f(E::sinusoidalInOut);
    case Ease::InExpo: return f(E::exponentialIn);
    case Ease::OutExpo: return f(E::exponentialOut);
    case Ease::InOutExpo: return f(E::exponentialInOut);
    case Ease::InCirc: return f(E::circularIn);
    case Ease::OutCirc: return f(E::circularOut);
    case Ease::InOutCirc: return f(E::circularInOut);
    case Ease::InBack: return f(E::backIn);
    case Ease::OutBack: return f(E::backOut);
    case Ease::InOutBack: return f(E::backInOut);
    case Ease::InElastic: return f(E::elasticIn);
    case Ease::OutElastic: return f(E::elasticOut);
    case Ease::InOutElastic: return f(E::elasticInOut);
    case Ease::InBounce: return f(E::bounceIn);
    case Ease::OutBounce: return f(E::bounceOut);
    case Ease::InOutBounce: return f(E::bounceInOut);
  }
  return f(E::linear);
}

}  // namespace Engine::Detail
