#pragma once
// The hitting volume on an enemy's body: when the player's collider enters it, the player loses one
// hit point and is pushed over ("OnCharacterPush", which the player's PushableCharacter takes), and
// the volume stays off for m_HitTime seconds.
#include "engine/core/Component.h"

namespace Engine {
class Collider;
}
namespace Controller::AI {
class NpcEnemyAgent;
}

namespace Framework::Lift {

class EnemyHitTrigger : public Engine::Component {
  ENGINE_TYPE(EnemyHitTrigger)
 public:
  /// Game time (NetworkManager::GetTime) of the last hit.
  float LastHitTime() const { return m_LastHitTime; }
  Engine::Collider* HitCollider() const { return m_Collider.Get(); }

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Engine::Collider* other) override;

  /// The enemy this volume belongs to; the nearest one upward when not set.
  Engine::Ref<Controller::AI::NpcEnemyAgent> m_EnemyAgent;
  /// Seconds before the volume can hit again. [Units: s]
  float m_HitTime = 2;
  /// Push strength factor (the push is m_Force × 100 × (up + the volume's forward)).
  float m_Force = 10;

 private:
  Engine::Ref<Engine::Collider> m_Collider;
  float m_LastHitTime = 0;
};

}  // namespace Framework::Lift
