#pragma once
// Base of the UI components: each lives on an object with a RectTransform (added in Awake if missing,
// so a subclass that overrides Awake calls UIBehaviour::Awake first).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

class RectTransform;

class UIBehaviour : public Component {
 public:
  /// Never null after Awake.
  RectTransform* rectTransform() const;
  void Awake() override;

 private:
  mutable Ref<RectTransform> m_Rect;
};

}  // namespace Engine
