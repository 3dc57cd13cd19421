/*
 * Counts in whole seconds on a coroutine that another component may run. StartTimer and
 * ResumeTimer launch TimerRoutine, which calls Tick once a second until m_IsEnabled drops or the
 * timer object is gone. Tick changes the value, tells the listeners, then ends the timer through
 * OnTimerEnded when endValue is reached.
 */
#include "lift/UITimer.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Framework::UI {

void UITimer::Awake() {
  if (!m_IsInitialized) Initialize();
}

void UITimer::Initialize() {
  if (!m_CoroutineBehaviour) m_CoroutineBehaviour = this;
  m_TimerText = gameObject()->GetComponentInChildren<Engine::Text>(true);
  m_IsInitialized = true;
}

void UITimer::SetValue(int newValue) {
  value = newValue;
  if (Engine::Text* text = m_TimerText.Get()) text->SetText(FormatValue());
}

std::string UITimer::FormatValue() const {
  // 3725 leaves 125 once the hour is dropped, so 2 minutes and 5 seconds: "02:05".
  const int minutes = (value % 3600) / 60;
  const int seconds = (value % 3600) % 60;
  return fmt::format("{0:02}:{1:02}", minutes, seconds);
}

void UITimer::StartTimer(int startValue) {
  if (m_IsEnabled) StopTimer();
  if (!m_CoroutineBehaviour) m_CoroutineBehaviour = this;
  m_IsEnabled = true;
  SetValue(startValue);
  StartRoutine(false);
}

void UITimer::StopTimer() {
  m_IsEnabled = false;
  SetValue(endValue);
  if (Engine::Component* owner = m_CoroutineBehaviour.Get()) owner->StopCoroutine(m_TimerCounter);
  m_TimerCounter = {};
}

void UITimer::PauseTimer() {
  m_IsEnabled = false;
  if (Engine::Component* owner = m_CoroutineBehaviour.Get()) owner->StopCoroutine(m_TimerCounter);
  m_TimerCounter = {};
}

void UITimer::ResumeTimer() {
  m_IsEnabled = true;
  StartRoutine(true);
}

void UITimer::StartRoutine(bool resumed) {
  if (Engine::Component* owner = m_CoroutineBehaviour.Get())
    m_TimerCounter = owner->StartCoroutine(TimerRoutine(resumed));
}

void UITimer::OnTimerEnded() {
  // StopTimer clears m_IsEnabled before OnEnd is raised, so a listener already finds the timer
  // stopped.
  StopTimer();
  OnEnd.Invoke();
}

void UITimer::Tick() {
  SetValue(value + changeStep);
  OnValueChanged.Invoke(value);
  OnChangeValue();
  // The match is exact, so endValue has to lie a whole number of steps from the start: 3 with a
  // step of -1 ends on the third tick.
  if (value == endValue) OnTimerEnded();
}

Engine::Coroutine UITimer::TimerRoutine(bool resumed) {
  // The routine may run on another component than the timer: never touch the timer once it is gone.
  Engine::Ref<UITimer> self(this);
  if (!resumed) {
    if (!m_IsEnabled) co_return;
    co_await Engine::WaitForSeconds(1.0f);
    if (!self) co_return;
  }
  for (;;) {
    Tick();
    if (!self || !m_IsEnabled) co_return;
    co_await Engine::WaitForSeconds(1.0f);
    if (!self) co_return;
  }
}

}  // namespace Framework::UI
