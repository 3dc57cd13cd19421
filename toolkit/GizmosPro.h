#pragma once
// Debugging shapes for the editor views (wire circles and cylinders). The game has no editor views, so
// every function here draws nothing: it is kept so calls in game code need no #ifdefs.
#include "engine/core/Math.h"

namespace Toolkit {

class GizmosPro {
 public:
  GizmosPro() = delete;
  /// No-op. A circle around `center` in the plane facing `normal`. [Units: world units]
  static void DrawWireCircle(const Engine::Vector3& center, const Engine::Vector3& normal, float radius,
                             const Engine::Color& color = Engine::Color::White()) {}
  /// No-op. An upright cylinder standing on `center`.
  static void DrawWireCylinder(const Engine::Vector3& center, float radius, float height,
                               const Engine::Color& color = Engine::Color::White()) {}
};

}  // namespace Toolkit
