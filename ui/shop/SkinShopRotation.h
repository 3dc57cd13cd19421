#pragma once
// Turns a preview model about its own up axis while the primary pointer is held and dragged (the
// mouse's left button, or a finger: touches drive the same pointer and "Mouse X").
#include "engine/core/Component.h"

namespace Framework::UI::Shop {

class SkinShopRotation : public Engine::Component {
  ENGINE_TYPE(SkinShopRotation)
 public:
  /// [Units: degrees per unit of "Mouse X" per second]
  static constexpr float m_RotationSpeed = 300;

  void Update() override;
};

}  // namespace Framework::UI::Shop
