#include "lift/EnemyHitTrigger.h"

#include "ai/NpcEnemyAgent.h"
#include "character/Health.h"
#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "framework/NetworkManager.h"
#include "toolkit/EventHandler.h"

namespace Framework::Lift {

using Controller::Character::BaseCharacter;
using Controller::Character::PlayerCharacter;

void EnemyHitTrigger::Awake() {
  m_Collider = GetComponent<Engine::Collider>();
  if (!m_EnemyAgent) m_EnemyAgent = GetComponentInParent<Controller::AI::NpcEnemyAgent>();
}

void EnemyHitTrigger::Update() {
  Engine::Collider* collider = m_Collider.Get();
  // Applies to a collider that is off for whatever reason, not just after a hit. After a hit at 10
  // s with m_HitTime 2, it comes back in the first frame later than 12 s.
  if (collider && !collider->enabled() && Framework::NetworkManager::GetTime() > m_LastHitTime + m_HitTime)
    collider->SetEnabled(true);
}

void EnemyHitTrigger::OnTriggerEnter(Engine::Collider* other) {
  if (!other) return;
  Engine::SceneObject* root = other->transform()->root()->gameObject();
  PlayerCharacter* player = root->GetComponent<PlayerCharacter>();
  if (!player) return;
  Controller::Character::Health* health = player->GetComponent<Controller::Character::Health>();
  if (!health || health->CurrentHealth() <= 0) return;

  Controller::AI::NpcEnemyAgent* agent = m_EnemyAgent.Get();
  Controller::Character::NpcCharacter* enemy = agent ? agent->Character() : nullptr;
  Engine::Transform* enemyTransform = enemy ? enemy->transform() : transform();
  health->Damage(1, enemyTransform->position(), enemyTransform->forward(), enemyTransform->gameObject());

  const Engine::Vector3 force = m_Force * 100.0f * (Engine::Vec3::up + transform()->forward());
  Toolkit::EventHandler::Execute<BaseCharacter*, Engine::Vector3>(
      player->gameObject(), Toolkit::CharacterEvents::OnCharacterPush, static_cast<BaseCharacter*>(enemy), force);

  if (Engine::Collider* collider = m_Collider.Get()) collider->SetEnabled(false);
  m_LastHitTime = Framework::NetworkManager::GetTime();
}

}  // namespace Framework::Lift
