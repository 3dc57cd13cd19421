/*
 * Follows one task at a time: OnTaskStartEnd shows or hides the panel, each progress signal fills
 * the bar, and mini-games are started from the list gathered in Awake. A launch goes from
 * OnProgressChanged to LaunchMiniGame; OnMiniGameCompleted then clears the running game and moves
 * the progress mark from which the next launch is measured. The progress handler has to be removed
 * from the same task it was added to, before m_Task moves on.
 */
#include "lift/UITask.h"

#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "lift/MiniGame.h"
#include "lift/Task.h"
#include "toolkit/EventHandler.h"

namespace Framework::UI {

using Framework::Tasks::MiniGame;
using Framework::Tasks::Task;
using Toolkit::EventHandler;
using Toolkit::Events;

void UITask::Awake() {
  if (m_MiniGamesParent)
    for (MiniGame* game : m_MiniGamesParent->gameObject()->GetComponentsInChildren<MiniGame>(true))
      m_MiniGames.emplace_back(game);
  gameObject()->SetActive(false);
  EventHandler::Subscribe(Events::OnTaskStartEnd, this, &UITask::OnTaskStartEnd);
  EventHandler::Subscribe(Events::OnMiniGameCompleted, this, &UITask::OnMiniGameCompleted);
}

void UITask::OnDestroy() {
  EventHandler::Unsubscribe(Events::OnTaskStartEnd, this, &UITask::OnTaskStartEnd);
  EventHandler::Unsubscribe(Events::OnMiniGameCompleted, this, &UITask::OnMiniGameCompleted);
  if (Task* task = m_Task.Get())
    task->OnProgressChanged.Remove(Engine::Delegate<void(float)>(this, &UITask::OnProgressChanged));
}

void UITask::OnTaskStartEnd(Task* task, bool isStart) {
  if (!task) return;
  const Engine::Delegate<void(float)> progressHandler(this, &UITask::OnProgressChanged);
  if (isStart) {
    if (Task* previous = m_Task.Get()) previous->OnProgressChanged.Remove(progressHandler);
    // Mark, game and task are set before the OnProgressChanged call below, which reads all three.
    // With the mark at the current progress, a positive frequency launches nothing yet.
    m_LastMiniGameProgress = task->Progress();
    m_MiniGame = nullptr;
    m_Task = task;
    task->OnProgressChanged.Add(progressHandler);
    OnProgressChanged(task->Progress());
    gameObject()->SetActive(true);
    return;
  }
  if (MiniGame* game = m_MiniGame.Get(); game && game->IsActive()) game->StopMiniGame(true, true);
  m_MiniGame = nullptr;
  if (Task* current = m_Task.Get()) current->OnProgressChanged.Remove(progressHandler);
  m_Task = nullptr;
  gameObject()->SetActive(false);
}

void UITask::OnProgressChanged(float progress) {
  Task* task = m_Task.Get();
  if (!task) return;
  if (Engine::Image* bar = m_ProgressBar.Get()) bar->SetFillAmount(task->Progress());
  // With the mark at 0 and a frequency of 0.25 a game starts at 0.25; if it ends when progress is
  // 0.5, the next one waits for 0.75.
  if (task->UseMiniGame() && !m_MiniGame && progress >= m_LastMiniGameProgress + task->MiniGameFrequency())
    LaunchMiniGame();
}

void UITask::LaunchMiniGame() {
  Task* task = m_Task.Get();
  const Engine::TypeInfo* wanted = task->MiniGameType().GetValue();
  if (!wanted) return;
  for (const auto& ref : m_MiniGames) {
    MiniGame* game = ref.Get();
    if (game && Engine::TypeRegistry::Find(std::string_view(game->TypeName())) == wanted) {
      m_MiniGame = game;
      game->StartMiniGame(task);
      return;
    }
  }
}

void UITask::OnMiniGameCompleted(MiniGame*, bool) {
  m_MiniGame = nullptr;
  if (Task* task = m_Task.Get()) m_LastMiniGameProgress = task->Progress();
}

}  // namespace Framework::UI
