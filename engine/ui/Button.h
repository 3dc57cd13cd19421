#pragma once
// A push button. Click() is what a tap or a click does: it raises onClick when the button is
// interactable, and does nothing otherwise (headless tests and the autopilot press buttons this way).
#include "engine/core/Delegate.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Button : public Selectable {
  ENGINE_TYPE(Button)
 public:
  Signal<> onClick;
  /// Raises onClick if interactable; returns whether it did.
  bool Click();
};

}  // namespace Engine
