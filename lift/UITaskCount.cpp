/*
 * Keeps a text and a fill bar in step with the number of finished tasks. OnMatchStarted looks up
 * the mode and the map data, and both it and OnTaskCompleted end in Refresh, which reads the
 * counts afresh instead of adding up events. Until a match starts both sources are null, and
 * Refresh shows 0/0.
 */
#include "lift/UITaskCount.h"

#include <fmt/format.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/MapManager.h"
#include "lift/LiftMapData.h"
#include "lift/LiftMode.h"
#include "toolkit/EventHandler.h"

namespace Framework::UI {

using Toolkit::EventHandler;
using Toolkit::Events;

void UITaskCount::Awake() {
  EventHandler::Subscribe(Events::OnMatchStarted, this, &UITaskCount::OnMatchStarted);
  EventHandler::Subscribe(Events::OnTaskCompleted, this, &UITaskCount::OnTaskCompleted);
}

void UITaskCount::OnDestroy() {
  EventHandler::Unsubscribe(Events::OnMatchStarted, this, &UITaskCount::OnMatchStarted);
  EventHandler::Unsubscribe(Events::OnTaskCompleted, this, &UITaskCount::OnTaskCompleted);
}

void UITaskCount::OnMatchStarted() {
  m_Mode = Framework::Lift::LiftMode::Current();
  auto* mapManager = Framework::Maps::MapManager::Instance();
  m_MapData =
      mapManager ? std::dynamic_pointer_cast<Framework::Lift::LiftMapData>(mapManager->CurrentMapDataPtr()) : nullptr;
  Refresh();
}

void UITaskCount::OnTaskCompleted(Framework::Tasks::Task*) { Refresh(); }

void UITaskCount::Refresh() {
  const int completed = m_Mode ? m_Mode->CompletedTasks() : 0;
  const int total = m_MapData ? m_MapData->TaskCount() : 0;
  if (Engine::Text* text = m_CounterText.Get())
    text->SetText(fmt::format("Machines Completed: {0}/{1}", completed, total));
  // 2 of 3 fills about 0.67 of the bar; a total of 0 leaves it empty instead of dividing by zero.
  if (Engine::Image* bar = m_ProgressBar.Get())
    bar->SetFillAmount(total > 0 ? static_cast<float>(completed) / static_cast<float>(total) : 0.0f);
}

}  // namespace Framework::UI
