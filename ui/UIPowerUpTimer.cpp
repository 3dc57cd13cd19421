#include "ui/UIPowerUpTimer.h"

#include "engine/ui/Image.h"

namespace Framework::UI {

void UIPowerUpTimer::Awake() {
  UITimer::Awake();
  m_StartValue = 1;
}

void UIPowerUpTimer::OnEnable() {
  StopTimer();
  Refresh();
}

void UIPowerUpTimer::StartTimer(int value) {
  UITimer::StartTimer(value);
  m_StartValue = value;
  Refresh();
}

void UIPowerUpTimer::StopTimer() {
  UITimer::StopTimer();
  Refresh();
}

void UIPowerUpTimer::OnChangeValue() { Refresh(); }

void UIPowerUpTimer::Refresh() {
  Engine::Image* image = m_TimerImage.Get();
  if (!image) return;
  // A start with 0 (a power-up without a duration) has nothing left to show.
  image->SetFillAmount(m_StartValue != 0 ? static_cast<float>(Value()) / static_cast<float>(m_StartValue) : 0.0f);
}

}  // namespace Framework::UI
