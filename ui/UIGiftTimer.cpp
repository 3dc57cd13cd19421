/*
 * Extends the base timer's set-up and start; the host is chosen after the base set-up, so the UI
 * manager has the last word.
 */
#include "ui/UIGiftTimer.h"

#include "ui/UIManager.h"

namespace Framework::UI {

void UIGiftTimer::Initialize() {
  UITimer::Initialize();
  if (UIManager* host = UIManager::Instance()) SetCoroutineBehaviour(host);
}

void UIGiftTimer::StartTimer(int startValue) {
  if (!IsInitialized()) Initialize();
  UITimer::StartTimer(startValue);
}

}  // namespace Framework::UI
