#pragma once
// Base of the drawn widgets (Text, Image): a colour, whether pointer hits stop on it, and its entry in
// the UiSystem's registry while it is enabled.
#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Canvas;

class Graphic : public UIBehaviour {
 public:
  Color m_Color = Color::White();
  bool m_RaycastTarget = true;

  const Color& color() const { return m_Color; }
  void SetColor(const Color& c) { m_Color = c; }
  bool raycastTarget() const { return m_RaycastTarget; }
  void SetRaycastTarget(bool v) { m_RaycastTarget = v; }

  Canvas* canvas() const;
  /// The colour's alpha times every CanvasGroup above.
  float EffectiveAlpha() const;
  /// Whether a pointer hit can stop on this widget now (raycast target, enabled, not let through).
  bool IsRaycastable() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  int m_RegistryIndex = -1;
};

}  // namespace Engine
