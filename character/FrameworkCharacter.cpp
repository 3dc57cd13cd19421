#include "character/FrameworkCharacter.h"

#include <algorithm>

#include "character/BaseCharacter.h"
#include "character/CharacterSkin.h"
#include "character/CharacterSkinHandler.h"
#include "character/PlayerCharacter.h"
#include "character/SkinManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/FrameworkData.h"
#include "framework/SaveManager.h"
#include "social/NicknameDatabase.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/core/Time.h"
#include "framework/INetworkCharacter.h"
#include "toolkit/EventHandler.h"

namespace Framework::Character {

using Toolkit::EventHandler;
using Toolkit::Events;

void FrameworkCharacter::Awake() {
  m_Character = GetComponent<Controller::Character::BaseCharacter>();
  // Only the player's character is a PlayerCharacter; it is made before PlayerCharacter::Local is set.
  if (GetComponent<Controller::Character::PlayerCharacter>())
    m_FakeNickname = ::Framework::FakeNickname(Engine::DeviceSystemLanguage(), Framework::FrameworkData::Nickname());
  else
    m_FakeNickname = Framework::NicknameDatabase::GetRandomNickname();
  EventHandler::Subscribe(Events::OnMatchEnded, this, &FrameworkCharacter::OnMatchEnded);
}

void FrameworkCharacter::OnDestroy() {
  EventHandler::Unsubscribe(Events::OnMatchEnded, this, &FrameworkCharacter::OnMatchEnded);
}

void FrameworkCharacter::Start() { OnSpawned(); }

void FrameworkCharacter::OnSpawned() {
  WearSpawnSkin();
  for (const auto& powerUp : m_PowerUps)
    if (powerUp) powerUp->Initialize(this);
}

void FrameworkCharacter::WearSpawnSkin() {
  auto* handler = GetComponent<Controller::Character::CharacterSkinHandler>();
  if (!handler) return;  // a character without skins keeps the body of its template
  const bool isLocal = m_Character && m_Character.Get() == Controller::Character::PlayerCharacter::Local();
  const std::string wanted = isLocal ? Framework::SaveManager::SavedPlayerSkin() : std::string();
  Framework::Skins::SkinManager* skins = Framework::Skins::SkinManager::Instance();
  Controller::Character::CharacterSkin* skin = skins ? skins->GetPlayerSkin(wanted) : nullptr;
  if (!skin) return;
  handler->SetSkin(skin);
  m_SkinName = skin->gameObject()->name();
  if (isLocal) Engine::Log::Info("FrameworkCharacter: the player wears the skin '{}'", m_SkinName);
}

Framework::Powerups::PowerUp* FrameworkCharacter::GetPowerUp(std::type_index type) const {
  for (const auto& p : m_PowerUps) {
    if (!p) continue;
    const Framework::Powerups::PowerUp& powerUp = *p;
    if (std::type_index(typeid(powerUp)) == type) return p.get();
  }
  return nullptr;
}

bool FrameworkCharacter::TryStartPowerUp(Framework::Powerups::PowerUp* powerUp) {
  if (!powerUp || !powerUp->TryStart()) return false;
  if (std::find(m_ActivePowerUps.begin(), m_ActivePowerUps.end(), powerUp) == m_ActivePowerUps.end())
    m_ActivePowerUps.push_back(powerUp);
  powerUp->OnPowerUpStart();
  EventHandler::Execute<Framework::Powerups::PowerUp*, bool>(gameObject(), Events::OnPowerUpStartStop, powerUp, true);
  return true;
}

bool FrameworkCharacter::TryStopPowerUp(Framework::Powerups::PowerUp* powerUp) {
  auto it = std::find(m_ActivePowerUps.begin(), m_ActivePowerUps.end(), powerUp);
  if (!powerUp || it == m_ActivePowerUps.end()) return false;
  powerUp->OnPowerUpStop();
  // OnPowerUpStop may have changed the list: look the entry up again.
  std::erase(m_ActivePowerUps, powerUp);
  EventHandler::Execute<Framework::Powerups::PowerUp*, bool>(gameObject(), Events::OnPowerUpStartStop, powerUp, false);
  return true;
}

bool FrameworkCharacter::IsPowerUpActive(std::type_index type) const {
  return std::any_of(m_ActivePowerUps.begin(), m_ActivePowerUps.end(),
                     [&](const Framework::Powerups::PowerUp* p) { return std::type_index(typeid(*p)) == type; });
}

void FrameworkCharacter::Update() {
  const float now = Engine::Time::time();
  // Last to first; a stop may shrink the list by more than one entry, so the index is pulled back to
  // the last valid entry each time.
  for (ptrdiff_t i = static_cast<ptrdiff_t>(m_ActivePowerUps.size()) - 1; i >= 0; --i) {
    i = std::min(i, static_cast<ptrdiff_t>(m_ActivePowerUps.size()) - 1);
    if (i < 0) break;
    Framework::Powerups::PowerUp* powerUp = m_ActivePowerUps[static_cast<size_t>(i)];
    if (powerUp->StartTime() + static_cast<float>(powerUp->Duration()) > now) continue;
    powerUp->OnPowerUpStop();
    std::erase(m_ActivePowerUps, powerUp);
  }
}

void FrameworkCharacter::OnMatchEnded(Framework::GameMatch::GameMatchResult) {
  Controller::Character::BaseCharacter* character = m_Character.Get();
  Framework::INetworkCharacter* identity =
      character ? character->NetworkCharacter() : GetComponent<Framework::INetworkCharacter>();
  if (identity) identity->Despawn();
}

}  // namespace Framework::Character
