#pragma once
// The key-bindings section of the settings window: the UIKeyBindingRow children list the actions,
// and m_ResetButton puts every one of them back to the shipped keys (and out of the player's file).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
}

namespace Framework::UI {

class UIKeyBindingRow;

class UIKeyBindingsPanel : public Engine::Component {
  ENGINE_TYPE(UIKeyBindingsPanel)
 public:
  /// The rows under the panel, in hierarchy order.
  std::vector<UIKeyBindingRow*> Rows() const;
  /// Every row's slot back to the shipped keys, stored.
  void ResetToDefaults();

  void Awake() override;
  void OnDestroy() override;

  Engine::Ref<Engine::Button> m_ResetButton;
};

}  // namespace Framework::UI
