/*
 * Runs a single timer through the sorted gift times and switches the button between its ready and
 * not-ready looks. InitializeTimers copies the times from the popup's gifts, and OnTimerEnd takes
 * them off the front, restarting the timer with the difference to the next one. What remains in
 * m_Timers also tells OnCollectGift whether there is still a countdown to show. m_ListensToTimer
 * records whether OnTimerEnd is registered, so the end of the chain and OnDestroy do not both
 * remove it.
 */
#include "ui/UIGiftButton.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "lift/UITimer.h"
#include "toolkit/EventHandler.h"
#include "ui/GiftData.h"
#include "ui/UIGiftListPopup.h"

namespace Framework::UI {

using Toolkit::EventHandler;
using Toolkit::Events;

namespace {

void SetActive(const Engine::Ref<Engine::Transform>& t, bool active) {
  if (Engine::Transform* transform = t.Get()) transform->gameObject()->SetActive(active);
}

}  // namespace

void UIGiftButton::Awake() {
  m_Button = GetComponent<Engine::Button>();
  if (Engine::Button* button = m_Button.Get()) button->onClick.Add({this, &UIGiftButton::OnClick});
  m_Animator = GetComponent<Engine::Animator>();
  SetActive(m_ReadyContent, false);
  SetActive(m_NotReadyContent, true);
  InitializeTimers();
  EventHandler::Subscribe(Events::OnCollectGift, this, &UIGiftButton::OnCollectGift);
}

void UIGiftButton::OnDestroy() {
  if (Engine::Button* button = m_Button.Get()) button->onClick.Remove({this, &UIGiftButton::OnClick});
  EventHandler::Unsubscribe(Events::OnCollectGift, this, &UIGiftButton::OnCollectGift);
  if (UITimer* timer = m_Timer.Get(); timer && m_ListensToTimer) timer->OnEnd.Remove({this, &UIGiftButton::OnTimerEnd});
}

void UIGiftButton::OnClick() {
  if (UIGiftListPopup* popup = m_Popup.Get()) popup->Show();
}

void UIGiftButton::InitializeTimers() {
  m_Timers.clear();
  if (UIGiftListPopup* popup = m_Popup.Get())
    for (const auto& gift : popup->Gifts())
      if (gift) m_Timers.push_back(gift->Time());
  // Ascending order keeps the step between neighbours at zero or more, whatever order the gifts
  // have in the list.
  std::sort(m_Timers.begin(), m_Timers.end());
  UITimer* timer = m_Timer.Get();
  if (m_Timers.empty() || !timer) return;
  // Registered before the check below, because OnTimerEnd may start the next countdown at once and
  // needs to hear of its end.
  timer->OnEnd.Add({this, &UIGiftButton::OnTimerEnd});
  m_ListensToTimer = true;
  if (m_Timers.front() <= timer->endValue) {
    OnTimerEnd();  // the first gift is ready from the start
    return;
  }
  timer->StartTimer(m_Timers.front());
}

// With times 60, 60 and 180 the timer first runs for 60; its end takes off both 60s (the step
// between them is 0) and starts a countdown of 180 - 60 = 120.
void UIGiftButton::OnTimerEnd() {
  UITimer* timer = m_Timer.Get();
  // Gifts due at the same time end together: a step of 0 is taken here rather than started as a
  // countdown, which would never reach its end value.
  while (!m_Timers.empty()) {
    const int reached = m_Timers.front();
    m_Timers.erase(m_Timers.begin());
    SetActive(m_ReadyContent, true);
    SetActive(m_NotReadyContent, false);
    SetIsReady(true);
    if (m_Timers.empty() || !timer) break;
    if (const int step = m_Timers.front() - reached; step > 0) {
      timer->StartTimer(step);
      return;
    }
  }
  if (timer && m_ListensToTimer) {
    timer->OnEnd.Remove({this, &UIGiftButton::OnTimerEnd});
    m_ListensToTimer = false;
  }
}

void UIGiftButton::OnCollectGift(GiftData* gift) {
  // The gifts themselves are asked, not the argument, so a row has to collect its gift before it
  // publishes the event.
  if (UIGiftListPopup* popup = m_Popup.Get())
    for (const auto& g : popup->Gifts())
      if (g && g->IsReady() && !g->IsCollected()) return;
  SetActive(m_ReadyContent, false);
  // With no time left to reach, both looks stay hidden.
  SetActive(m_NotReadyContent, !m_Timers.empty());
  SetIsReady(false);
}

void UIGiftButton::SetIsReady(bool isReady) {
  m_IsReady = isReady;
  if (Engine::Animator* animator = m_Animator.Get()) animator->SetBool("IsReady", isReady);
}

}  // namespace Framework::UI
