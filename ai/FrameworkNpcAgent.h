#pragma once
// A bot's agent: it keeps exactly one behaviour (a BaseAI component on the bot) running. A short,
// random while after the match starts it initializes its behaviours and starts the first of
// m_AITypes; from then on it swaps to a weighted random row of m_AITypes each time a drawn
// m_ChangeAITypeTime has passed, and every drawn m_PowerUpUseRate it may start one of its power-ups.
// A behaviour that finds the bot stuck hands it to the recovery behaviour (AntiStackAI); the fake
// chat makes a bot type through its chat behaviour (ChattingAI). The bot's or the local player's death
// switches the bot off for good: it stops where it is, kinematic, and picks nothing more.
#include <vector>

#include "ai/AITypeData.h"
#include "ai/NpcAgent.h"
#include "ai/PowerUpAIData.h"
#include "engine/core/Math.h"
#include "toolkit/MinMax.h"
#include "toolkit/ScheduledEvent.h"

namespace Engine {
class NavMeshAgent;
class SceneObject;
}  // namespace Engine
namespace Controller::Character {
class NpcCharacter;
class PlayerCharacter;
}  // namespace Controller::Character
namespace Framework {
class FrameworkMode;
}
namespace Framework::Character {
class FrameworkCharacter;
}

namespace Framework::AI {

class AntiStackAI;
class BaseAI;
class ChattingAI;

class FrameworkNpcAgent : public Controller::AI::NpcAgent {
  ENGINE_TYPE(FrameworkNpcAgent)
 public:
  float StackMaxDistance() const { return m_StackMaxDistance; }
  float StackCheckFrequency() const { return m_StackCheckFrequency; }
  /// The stuck-recovery behaviour on the bot (null if its template has none).
  Framework::AI::AntiStackAI* AntiStackAI() const { return m_AntiStackAI.Get(); }
  /// The chat behaviour on the bot (null if its template has none).
  Framework::AI::ChattingAI* ChattingAI() const { return m_ChattingAI.Get(); }
  /// When the next power-up attempt is due. [Units: s of game time]
  float NextPowerUpTime() const { return m_LastTimeUsePowerUp + m_PowerUpUseDelay; }
  BaseAI* CurrentAI() const { return m_CurrentAI.Get(); }
  bool IsInitialized() const { return m_IsInitialized; }
  Controller::Character::NpcCharacter* Character() const { return m_Character.Get(); }
  Framework::FrameworkMode* Mode() const { return m_Mode.Get(); }
  /// When the next random choice is due. [Units: s of game time]
  float NextChangeTime() const { return m_LastTimeChange + m_ChangeDelay; }

  /// Stops the running behaviour (if any) and starts `type` (none leaves the bot without one).
  /// Passing the running behaviour restarts it.
  virtual void SetAIType(BaseAI* type);
  /// A weighted random row of m_AITypes.
  virtual void SetRandomType();
  /// A weighted random row of `types`, and a fresh change timer.
  virtual void ChangeAIType(const std::vector<AITypeData>& types);
  void Update() override;
  /// Initializes the listed behaviours and starts the first; once per match, after the start delay.
  virtual void Initialize();
  /// The behaviour of the first row of m_AITypes.
  virtual BaseAI* GetInitialAI() const;
  /// "OnMatchStarted": takes the match's mode, schedules Initialize and watches the player's death.
  virtual void OnMatchStarted();

  /// The creation handler.
  void Awake() override;
  /// The destruction handler: every subscription and the pending initialization go.
  void OnDestroy() override;

  // ---- Set in the editor ----
  /// Delay between match start and the first behaviour. [Units: s]
  FloatMinMax m_StartAfkTime{0.1f, 3.5f};
  /// How long a randomly chosen behaviour runs before the next random choice. [Units: s]
  FloatMinMax m_ChangeAITypeTime{1, 10};
  /// The weighted behaviours; the first row is the initial one. [Limit: at least one row]
  std::vector<AITypeData> m_AITypes;
  /// A bot that moved less than this between two stuck checks is stuck. [Units: m]
  float m_StackMaxDistance = 0.2f;
  /// Seconds between stuck checks. [Units: s]
  float m_StackCheckFrequency = 1;
  /// The weighted power-ups the bot may start (classes its FrameworkCharacter owns).
  std::vector<PowerUpAIData> m_PowerUps;
  /// Chance that a power-up attempt goes ahead. [Limit: 0..1]
  float m_PowerUpUseProbability = 0.5f;
  /// Seconds between power-up attempts. [Units: s]
  FloatMinMax m_PowerUpUseRate{5, 10};

 protected:
  Controller::Character::PlayerCharacter* Player() const;

  Engine::Ref<BaseAI> m_CurrentAI;
  Engine::Ref<Controller::Character::NpcCharacter> m_Character;
  Engine::Ref<Engine::NavMeshAgent> m_NavMeshAgent;
  float m_LastTimeChange = 0;
  float m_LastTimeUsePowerUp = 0;
  float m_PowerUpUseDelay = 0;
  float m_ChangeDelay = 0;
  bool m_IsInitialized = false;
  Engine::Ref<Framework::AI::AntiStackAI> m_AntiStackAI;
  Engine::Ref<Framework::AI::ChattingAI> m_ChattingAI;
  Engine::Ref<Framework::Character::FrameworkCharacter> m_FrameworkCharacter;
  Engine::Ref<Framework::FrameworkMode> m_Mode;

 private:
  void OnCharacterDeath(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer);
  void OnPlayerDeath(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer);
  /// The running behaviour is disabled (not stopped), the navmesh agent stops, updates end and the
  /// body turns kinematic.
  void SwitchOff();
  void WatchPlayer(Engine::SceneObject* player);
  /// Re-arms the power-up timer, then maybe starts a weighted random power-up of the bot's.
  void TryUsePowerUp();

  Toolkit::ScheduledEventPtr m_InitializeEvent;
  Engine::Ref<Engine::SceneObject> m_WatchedPlayer;  // whose "OnCharacterDeath" this agent listens to
};

}  // namespace Framework::AI
