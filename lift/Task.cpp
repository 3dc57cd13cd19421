/*
 * Carries a machine from untouched to completed. Progress comes from working time in Update and
 * from AddProgress calls, such as a won mini-game's bonus, and AddProgress calls Complete once the
 * total reaches 1. Interact and StopInteract bracket the work: the subscription to mini-game
 * results lasts just as long as m_IsInteracting is set.
 */
#include "lift/Task.h"

#include <cmath>

#include "character/BaseCharacter.h"
#include "character/CharacterAbilities.h"
#include "character/Interact.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/AudioClipSet.h"
#include "framework/AudioManager.h"
#include "framework/FrameworkManager.h"
#include "lift/LiftGameData.h"
#include "lift/LiftMode.h"
#include "lift/MiniGame.h"
#include "toolkit/EventHandler.h"
#include "ui/OffScreenIndicator.h"

namespace Framework::Tasks {

using Controller::Character::BaseCharacter;
using Toolkit::EventHandler;
using Toolkit::Events;

void Task::Awake() { EventHandler::Subscribe(Events::OnMatchStarted, this, &Task::OnMatchStarted); }

void Task::OnDestroy() {
  EventHandler::Unsubscribe(Events::OnMatchStarted, this, &Task::OnMatchStarted);
  if (m_IsInteracting) EventHandler::Unsubscribe(Events::OnMiniGameCompleted, this, &Task::OnMiniGameCompleted);
}

void Task::Update() {
  if (m_IsInteracting) AddProgress(Engine::Time::deltaTime() * m_ProgressSpeed);
}

// Stores the value but does not complete the machine; that is left to AddProgress. m_LastProgress
// moves only when the signal is raised, so small steps add up: at 0.05 per second, a raise comes
// about every 0.3 s.
void Task::SetProgress(float value) {
  m_Progress = value;
  if (std::fabs(m_LastProgress - value) > kProgressChangeStep) {
    m_LastProgress = value;
    OnProgressChanged.Invoke(value);
  }
}

void Task::AddProgress(float addProgress) {
  SetProgress(m_Progress + addProgress);
  // The sum may overshoot, as 0.95 + 0.15 = 1.1 does; Complete then sets it to 1.
  if (m_Progress >= 1.0f) Complete();
}

bool Task::CanInteract(BaseCharacter*) const { return !m_IsInteracting && !m_IsCompleted; }

void Task::Interact(BaseCharacter* character) {
  m_IsInteracting = true;
  m_Character = character;
  EventHandler::Subscribe(Events::OnMiniGameCompleted, this, &Task::OnMiniGameCompleted);
  // Sent last, so handlers already find IsInteracting true and the worker set.
  EventHandler::Execute<Task*, bool>(Events::OnTaskStartEnd, this, true);
}

void Task::StopInteract() {
  m_IsInteracting = false;
  EventHandler::Unsubscribe(Events::OnMiniGameCompleted, this, &Task::OnMiniGameCompleted);
  EventHandler::Execute<Task*, bool>(Events::OnTaskStartEnd, this, false);
  // The worker is still needed here, so m_Character is cleared only at the end; handlers of the
  // event above can still read it.
  if (BaseCharacter* worker = m_Character.Get())
    if (auto* abilities = worker->GetComponent<Controller::Character::CharacterAbilities>())
      abilities->TryStopAbility<Framework::Character::Abilities::Interact>();
  m_Character = nullptr;
}

void Task::OnMiniGameCompleted(MiniGame* miniGame, bool isSuccess) {
  if (auto* gameData = dynamic_cast<Framework::Lift::LiftGameData*>(Framework::FrameworkManager::GameData())) {
    const auto& sounds = isSuccess ? gameData->MiniGameSuccessSounds() : gameData->MiniGameFailSounds();
    if (auto* audio = Framework::AudioManager::Instance()) audio->PlayAudioClipSet(m_MiniGameSource.Get(), sounds.get());
  }
  // The null mini-game passed by Complete gets the sound but never a bonus.
  if (miniGame && isSuccess) AddProgress(m_SuccessMiniGameProgress);
}

void Task::Complete() {
  if (m_IsCompleted) return;
  // The mode is cached at match start; a machine that missed that event falls back to the current
  // one.
  Framework::Lift::LiftMode* mode = m_Mode ? m_Mode.Get() : Framework::Lift::LiftMode::Current();
  if (mode && mode->OffScreenIndicator()) mode->OffScreenIndicator()->RemoveTarget(transform());
  // Set before the calls below: a nested Complete then returns at once, and CanInteract stays
  // false after StopInteract clears the working flag.
  m_IsCompleted = true;
  m_Progress = 1.0f;
  if (BaseCharacter* worker = m_Character.Get()) {
    OnMiniGameCompleted(nullptr, false);
    if (mode) mode->OnCharacterFailMiniGame(worker);
    StopInteract();
  }
  if (mode) mode->OnTaskCompleted(this);
}

void Task::OnMatchStarted() {
  m_Mode = Framework::Lift::LiftMode::Current();
  if (m_Mode && m_Mode->OffScreenIndicator())
    m_Mode->OffScreenIndicator()->SetTarget(transform(), Engine::Vector3(0, 1, 0), m_IndicatorPrefab);
}

}  // namespace Framework::Tasks
