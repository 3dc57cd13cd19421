#include "app/BotWander.h"

#include <cmath>

#include "character/CharacterAbilities.h"
#include "character/NavMeshAgentMovement.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"

namespace Lift {

void BotWander::Start() {
  if (auto* abilities = GetComponent<Controller::Character::CharacterAbilities>())
    m_Movement = abilities->GetAbility<Controller::Character::NavMeshAgentMovement>();
}

void BotWander::Update() {
  if (!m_Movement) return;
  const float now = Engine::Time::time();
  if (!m_Movement->IsActive() || now - m_PickedAt > kGiveUpTime) PickPlace();
}

void BotWander::PickPlace() {
  m_PickedAt = Engine::Time::time();
  const Engine::Vector3 from = transform()->position();
  const float angle = Engine::Random::Range(0.0f, 2.0f * Engine::Mathf::PI);
  const float distance = Engine::Random::Range(2.0f, kRange);
  const Engine::Vector3 wish = from + Engine::Vector3(std::cos(angle), 0, std::sin(angle)) * distance;
  Engine::NavMeshHit hit;
  if (Engine::NavMesh::SamplePosition(wish, hit, 3.0f, Engine::NavMesh::AllAreas)) m_Movement->SetDestination(hit.position);
}

}  // namespace Lift
