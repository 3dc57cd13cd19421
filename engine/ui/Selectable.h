#pragma once
// Base of the widgets a player acts on (Button, Toggle, InputField): an interactable flag that, with the
// object's activity and the CanvasGroups above, decides whether actions reach it.
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Graphic;

class Selectable : public UIBehaviour {
 public:
  bool m_Interactable = true;
  /// The graphic that shows the widget's state (tinted by the renderer when not interactable).
  Ref<Graphic> m_TargetGraphic;

  bool interactable() const { return m_Interactable; }
  void SetInteractable(bool v) { m_Interactable = v; }
  /// Interactable, enabled on an active object, and no CanvasGroup above forbids it.
  bool IsInteractable() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  int m_RegistryIndex = -1;
};

}  // namespace Engine
