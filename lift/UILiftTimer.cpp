/*
 * Ties a countdown to the elevator's state signal. Awake looks up the elevator through the current
 * map, subscribes and hides the object; WaitingClose then shows it and starts the timer, while
 * another state or the timer's end hides it again.
 */
#include "lift/UILiftTimer.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "framework/MapManager.h"
#include "lift/LiftMap.h"
#include "lift/LiftObject.h"

namespace Framework::UI {

using Framework::Lift::LiftState;

void UILiftTimer::Awake() {
  UITimer::Awake();
  auto* mapManager = Framework::Maps::MapManager::Instance();
  // With no manager, or a map that is not a LiftMap, m_Lift stays null: nothing is subscribed and
  // the timer stays hidden.
  if (auto* map = dynamic_cast<Framework::Lift::LiftMap*>(mapManager ? mapManager->CurrentMap() : nullptr))
    m_Lift = map->LiftObject();
  if (Framework::Lift::LiftObject* lift = m_Lift.Get())
    lift->OnStateChanged.Add(Engine::Delegate<void(LiftState)>(this, &UILiftTimer::OnLiftStateChanged));
  gameObject()->SetActive(false);
}

void UILiftTimer::OnDestroy() {
  UITimer::OnDestroy();
  if (Framework::Lift::LiftObject* lift = m_Lift.Get())
    lift->OnStateChanged.Remove(Engine::Delegate<void(LiftState)>(this, &UILiftTimer::OnLiftStateChanged));
}

void UILiftTimer::OnLiftStateChanged(LiftState state) {
  if (state == LiftState::WaitingClose) {
    gameObject()->SetActive(true);
    StartTimer(m_Lift ? m_Lift->LiftCloseTime() : 0);
  } else {
    gameObject()->SetActive(false);
  }
}

void UILiftTimer::OnTimerEnded() {
  UITimer::OnTimerEnded();
  gameObject()->SetActive(false);
}

std::string UILiftTimer::FormatValue() const {
  // Only the seconds within the minute are shown: 45 gives 45, 75 gives 15.
  const int seconds = (value % 3600) % 60;
  if (m_Lift && m_Lift->State() == LiftState::WaitingClose)
    return fmt::format("The elevator will leave in {0}", seconds);
  return fmt::format("The elevator will open in {0}", seconds);
}

}  // namespace Framework::UI
