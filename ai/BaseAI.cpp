#include "ai/BaseAI.h"

#include "ai/AntiStackAI.h"
#include "ai/FrameworkNpcAgent.h"
#include "character/CharacterAbilities.h"
#include "character/Health.h"
#include "character/MovementAbilities.h"
#include "character/NavMeshAgentMovement.h"
#include "character/NpcCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "framework/FrameworkMode.h"
#include "framework/NetworkManager.h"

namespace Framework::AI {

using Engine::Vector3;

void BaseAI::Initialize(FrameworkNpcAgent* agent, Framework::FrameworkMode* mode) {
  m_Agent = agent;
  m_Mode = mode;
  m_Character = GetComponent<Controller::Character::NpcCharacter>();
  m_NavMeshAgent = GetComponent<Engine::NavMeshAgent>();
  m_AgentMovement = nullptr;
  m_SpeedChange = nullptr;
  if (auto* abilities = GetComponent<Controller::Character::CharacterAbilities>()) {
    m_AgentMovement = abilities->GetAbility<Controller::Character::NavMeshAgentMovement>();
    m_SpeedChange = abilities->GetAbility<Controller::Character::SpeedChange>();
  }
}

void BaseAI::OnStart() {
  m_LastTimeStackCheck = Framework::NetworkManager::GetTime();
  m_LastSavedPosition = transform()->position();
}

void BaseAI::OnStop() {}

void BaseAI::Update() {
  if (CanUpdateAI()) UpdateAI();
}

void BaseAI::UpdateAI() { CheckStack(); }

bool BaseAI::CanUpdateAI() const {
  const Controller::Character::NpcCharacter* character = m_Character.Get();
  const Controller::Character::CharacterHealth* health = character ? character->Health() : nullptr;
  return m_Mode && (!health || health->IsAlive());
}

void BaseAI::CheckStack() {
  if (!ShouldCheckStack()) return;
  const FrameworkNpcAgent* agent = m_Agent.Get();
  if (!agent) return;
  const float now = Framework::NetworkManager::GetTime();
  if (!(now > m_LastTimeStackCheck + agent->StackCheckFrequency())) return;
  m_LastTimeStackCheck = now;
  const Vector3 previous = m_LastSavedPosition;
  m_LastSavedPosition = transform()->position();
  const float limit = agent->StackMaxDistance();
  if (Engine::SqrMagnitude(m_LastSavedPosition - previous) < limit * limit) OnStacked();
}

bool BaseAI::IsRunning() const {
  const FrameworkNpcAgent* agent = m_Agent.Get();
  return agent && agent->CurrentAI() == this;
}

void BaseAI::OnStacked() {
  FrameworkNpcAgent* agent = m_Agent.Get();
  // Without a recovery behaviour on the bot the stuck bot keeps what it does.
  if (agent && agent->AntiStackAI()) agent->SetAIType(agent->AntiStackAI());
}

void BaseAI::SetDestination(const Vector3& destination) {
  const float stopping = GetStoppingDistance();
  if (Engine::NavMeshAgent* agent = m_NavMeshAgent.Get()) {
    agent->SetStoppingDistance(stopping);
    agent->SetIsStopped(false);
  }
  if (m_AgentMovement) {
    m_AgentMovement->SetArrivedDistance(stopping);
    m_AgentMovement->SetDestination(destination);
  }
}

bool BaseAI::HasArrived() const {
  const Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  if (!agent) return false;
  const float remaining =
      agent->pathPending() || !agent->isOnNavMesh() ? Engine::Mathf::Infinity : agent->remainingDistance();
  return remaining <= agent->stoppingDistance();
}

bool BaseAI::SamplePosition(const Vector3& position) const {
  const Engine::NavMeshAgent* agent = m_NavMeshAgent.Get();
  if (!agent) return false;
  Engine::NavMeshHit hit;
  if (!Engine::NavMesh::SamplePosition(position, hit, agent->height() * 2, Engine::NavMesh::AllAreas)) return false;
  Engine::NavMeshPath path;
  if (!Engine::NavMesh::CalculatePath(transform()->position(), hit.position, Engine::NavMesh::AllAreas, path))
    return false;
  return path.status == Engine::NavMeshPathStatus::PathComplete;
}

}  // namespace Framework::AI
