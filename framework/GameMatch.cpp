/*
 * Builds a match in two stages: the mode object is created straight away, while the characters
 * arrive later through a callback from the spawn routine. The match turns active when that
 * callback runs, and from then on the pause event switches it off and on. FrameworkMode::OnGameEnd
 * publishes the same event with true, so a finished game also makes the match inactive.
 */
#include "framework/GameMatch.h"

#include "character/BaseCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "framework/BaseMode.h"
#include "framework/BaseModeData.h"
#include "framework/FrameworkManager.h"
#include "framework/NetworkManager.h"
#include "toolkit/EventHandler.h"

namespace Framework {

using Controller::Character::BaseCharacter;
using Toolkit::EventHandler;
using Toolkit::Events;

GameMatch::GameMatch(const NetworkMatch& networkMatch) {
  std::shared_ptr<BaseModeData> data = BaseModeData::LoadMode(networkMatch.ModeIndex);
  // A failure in the mode setup is logged and construction goes on, so Mode() can be null while
  // characters still spawn.
  if (!data) {
    Engine::Log::Error("GameMatch: no mode data with index {} under \"Modes/\"", networkMatch.ModeIndex);
  } else if (!data->ModePrefab()) {
    Engine::Log::Error("GameMatch: the mode data '{}' has no m_ModePrefab", data->resourcePath());
  } else {
    Engine::SceneObject* modeObject = data->ModePrefab()->Instantiate();
    BaseMode* mode = modeObject ? modeObject->GetComponent<BaseMode>() : nullptr;
    if (!mode) {
      Engine::Log::Error("GameMatch: the mode template '{}' has no BaseMode on its root",
                         data->ModePrefab()->resourcePath());
    } else {
      m_Mode = mode;
      mode->Initialize(data);
    }
  }

  FrameworkManager* driver = FrameworkManager::Instance();
  NetworkManager* network = NetworkManager::Instance();
  if (driver && network) {
    // The routine runs on the driver and can outlive this match. The weak token expires with the
    // match, so a late callback is dropped before it touches `this`.
    std::weak_ptr<bool> alive = m_Alive;
    driver->StartCoroutine(network->SpawnCharactersAsync(
        networkMatch, [this, alive](std::vector<Engine::Ref<BaseCharacter>> characters) {
          if (!alive.expired()) OnSpawned(std::move(characters));
        }));
  } else {
    // When both are absent, the message names FrameworkManager.
    Engine::Log::Error("GameMatch: no {} to spawn the characters", driver ? "NetworkManager" : "FrameworkManager");
  }

  EventHandler::Subscribe(Events::OnMatchPaused, Engine::Delegate<void(bool)>(this, &GameMatch::OnMatchPaused));
}

GameMatch::~GameMatch() {
  EventHandler::Unsubscribe(Events::OnMatchPaused, Engine::Delegate<void(bool)>(this, &GameMatch::OnMatchPaused));
}

void GameMatch::OnSpawned(std::vector<Engine::Ref<BaseCharacter>> characters) {
  // Stored before the signal, so OnStarted listeners can already use GetCharacter.
  m_Characters = std::move(characters);
  m_OnStarted.Invoke();
  m_IsActive = true;
}

void GameMatch::OnMatchPaused(bool isPaused) { m_IsActive = !isPaused; }

void GameMatch::Clear() {
  if (BaseMode* mode = m_Mode.Get()) Engine::Destroy(mode->gameObject());
}

Controller::Character::PlayerCharacter* GameMatch::GetLocalPlayer() const {
  return Controller::Character::PlayerCharacter::Local();
}

BaseCharacter* GameMatch::GetCharacter(int actorId) const {
  // Searches by ActorId rather than by index, and skips references whose character is gone.
  for (const auto& ref : m_Characters)
    if (BaseCharacter* character = ref.Get(); character && character->ActorId() == actorId) return character;
  return nullptr;
}

}  // namespace Framework
