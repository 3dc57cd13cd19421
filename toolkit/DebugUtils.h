#pragma once
// Timed debugging shapes for the editor views. The game has no editor views, so every function here
// draws nothing: it is kept so calls in game code need no #ifdefs.
#include "engine/core/Math.h"

namespace Toolkit {

class DebugUtils {
 public:
  DebugUtils() = delete;
  /// No-op. A wire sphere shown for `duration` seconds. [Units: world units, s]
  static void DrawWireSphere(const Engine::Vector3& center, float radius,
                             const Engine::Color& color = Engine::Color::White(), float duration = 0) {}
};

}  // namespace Toolkit
