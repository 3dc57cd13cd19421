#pragma once
// The gift UI's countdown. Its routine runs on the UI manager, which is always active, so the timers
// of items inside the hidden gift list count down from the start of the game.
#include "lift/UITimer.h"

namespace Framework::UI {

class UIGiftTimer : public UITimer {
  ENGINE_TYPE(UIGiftTimer)
 public:
  /// The timer's own set-up, then the UI manager becomes the host of its routine (the timer itself
  /// when there is no UI manager).
  void Initialize() override;
  /// Initialises first when that has not happened yet (an item in the hidden list has not woken).
  void StartTimer(int startValue) override;
};

}  // namespace Framework::UI
