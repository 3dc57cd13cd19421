#include "character/PowerUp.h"

#include "character/FrameworkCharacter.h"
#include "engine/core/Time.h"

namespace Framework::Powerups {

void PowerUp::SetFrameworkCharacter(Framework::Character::FrameworkCharacter* owner) { m_FrameworkCharacter = owner; }

void PowerUp::Initialize(Framework::Character::FrameworkCharacter* character) { SetFrameworkCharacter(character); }

void PowerUp::OnPowerUpStart() {
  m_StartTime = Engine::Time::time();
  m_IsActive = true;
}

void PowerUp::OnPowerUpStop() {
  m_StartTime = -1;
  m_IsActive = false;
}

}  // namespace Framework::Powerups
