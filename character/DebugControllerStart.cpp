/*
 * Boots a lone player by initialising it directly from Start.
 */
#include "character/DebugControllerStart.h"

#include "character/PlayerCharacter.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Controller::Character {

void DebugControllerStart::Start() {
  if (PlayerCharacter* player = GetComponent<PlayerCharacter>()) player->Initialize(0);
  else Engine::Log::Error("DebugControllerStart on '{}': no PlayerCharacter on the object", name());
  // Runs even when no player was found, so the frame rate request does not depend on it.
  Engine::Application::SetTargetFrameRate(kTargetFrameRate);
}

}  // namespace Controller::Character
