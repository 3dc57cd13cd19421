#pragma once
// The main menu window (start button, nickname field, coins and gifts are its editor content).
#include "ui/UIBaseWindow.h"

namespace Framework::UI {

class UIMenuWindow : public UIBaseWindow {
  ENGINE_TYPE(UIMenuWindow)
};

}  // namespace Framework::UI
