/*
 * Ties a mode to the event bus for as long as its component lives, and turns a decided outcome
 * into bus events and a sound.
 */
#include "framework/FrameworkMode.h"

#include "framework/AudioClipSet.h"
#include "framework/AudioManager.h"
#include "framework/FrameworkData.h"
#include "framework/FrameworkManager.h"
#include "toolkit/EventHandler.h"

namespace Framework {

using Toolkit::EventHandler;
using Toolkit::Events;

void FrameworkMode::Awake() {
  EventHandler::Subscribe(Events::OnMatchStarted, this, &FrameworkMode::HandleMatchStarted);
}

void FrameworkMode::OnDestroy() {
  EventHandler::Unsubscribe(Events::OnMatchStarted, this, &FrameworkMode::HandleMatchStarted);
}

void FrameworkMode::OnGameEnd(GameFinish type) {
  // Both events go out before m_IsFinished is set, so a handler run inside Execute still reads
  // IsFinished() as false.
  EventHandler::Execute(Events::OnGameFinished, type);
  EventHandler::Execute(Events::OnMatchPaused, true);
  m_IsFinished = true;
  Framework::FrameworkData* data = FrameworkManager::FrameworkData();
  // Without the data asset only the sound is skipped; the outcome is already published.
  if (!data) return;
  const std::shared_ptr<AudioClipSet>& sounds = type == GameFinish::Win ? data->WinSounds() : data->LoseSounds();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioClipSet(m_FinishAudioSource.Get(), sounds.get());
}

}  // namespace Framework
