#pragma once
// The base of every bot behaviour. The agent (FrameworkNpcAgent) keeps exactly one behaviour enabled
// and running; the others stay disabled and get no updates. A behaviour walks the bot through the
// character's navigation ability and, while it runs, checks once every StackCheckFrequency seconds
// whether the bot has moved at all (a bot that has not is handed to the stuck recovery).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class NavMeshAgent;
}
namespace Controller::Character {
class NavMeshAgentMovement;
class NpcCharacter;
class SpeedChange;
}  // namespace Controller::Character
namespace Framework {
class FrameworkMode;
}

namespace Framework::AI {

class FrameworkNpcAgent;

class BaseAI : public Engine::Component {
  ENGINE_TYPE(BaseAI)
 public:
  Controller::Character::NpcCharacter* Character() const { return m_Character.Get(); }
  Engine::NavMeshAgent* NavMeshAgent() const { return m_NavMeshAgent.Get(); }
  FrameworkNpcAgent* Agent() const { return m_Agent.Get(); }
  Framework::FrameworkMode* Mode() const { return m_Mode.Get(); }
  Controller::Character::SpeedChange* SpeedChange() const { return m_SpeedChange; }

  /// Takes the agent and the match's mode (may be null) and looks up the character's parts.
  virtual void Initialize(FrameworkNpcAgent* agent, Framework::FrameworkMode* mode);
  /// The behaviour becomes the running one: the stuck check gets a full interval from now.
  virtual void OnStart();
  virtual void OnStop();
  /// Per frame while enabled: UpdateAI when CanUpdateAI allows.
  void Update() override;
  /// The base runs the stuck check and nothing else.
  virtual void UpdateAI();
  /// The bot is stuck: the agent's recovery behaviour takes over (when the bot has one).
  virtual void OnStacked();
  virtual bool ShouldCheckStack() const { return m_CheckStack; }
  /// A mode is set and the bot is alive.
  virtual bool CanUpdateAI() const;
  /// Walks to `destination`, arriving within GetStoppingDistance().
  virtual void SetDestination(const Engine::Vector3& destination);
  /// The remaining path (infinite while planned or off the navmesh) is within the stopping distance.
  virtual bool HasArrived() const;
  virtual float GetStoppingDistance() const { return m_StoppingDistance; }
  /// A navmesh point lies within twice the agent's height of `position` and a complete path leads
  /// there from the bot.
  bool SamplePosition(const Engine::Vector3& position) const;
  /// This is the agent's running behaviour (an update that handed over mid-way is not any more).
  bool IsRunning() const;

  // ---- Set in the editor ----
  bool m_CheckStack = true;
  /// Arrival distance of this behaviour's destinations. [Units: m]
  float m_StoppingDistance = 0.3f;

 protected:
  Controller::Character::NavMeshAgentMovement* m_AgentMovement = nullptr;  // an ability of the bot's set
  Engine::Vector3 m_LastSavedPosition{0, 0, 0};
  float m_LastTimeStackCheck = 0;

 private:
  void CheckStack();

  Engine::Ref<Controller::Character::NpcCharacter> m_Character;
  Engine::Ref<Engine::NavMeshAgent> m_NavMeshAgent;
  Engine::Ref<FrameworkNpcAgent> m_Agent;
  Engine::Ref<Framework::FrameworkMode> m_Mode;
  Controller::Character::SpeedChange* m_SpeedChange = nullptr;  // an ability of the bot's set
};

}  // namespace Framework::AI
