#include "ai/FrameworkNpcAgent.h"

#include "ai/AntiStackAI.h"
#include "ai/BaseAI.h"
#include "ai/ChattingAI.h"
#include "character/FrameworkCharacter.h"
#include "character/CharacterLocomotion.h"
#include "character/Health.h"
#include "character/NpcCharacter.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "framework/FrameworkManager.h"
#include "framework/FrameworkMode.h"
#include "framework/GameMatch.h"
#include "framework/NetworkManager.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"
#include "toolkit/Scheduler.h"

namespace Framework::AI {

using Toolkit::CharacterEvents;
using Toolkit::EventHandler;
using Toolkit::Events;

namespace {
float Now() { return Framework::NetworkManager::GetTime(); }
}  // namespace

void FrameworkNpcAgent::Awake() {
  m_Character = GetComponent<Controller::Character::NpcCharacter>();
  m_NavMeshAgent = GetComponent<Engine::NavMeshAgent>();
  m_AntiStackAI = GetComponent<Framework::AI::AntiStackAI>();
  m_ChattingAI = GetComponent<Framework::AI::ChattingAI>();
  m_FrameworkCharacter = GetComponent<Framework::Character::FrameworkCharacter>();
  for (const AITypeData& row : m_AITypes)
    if (BaseAI* ai = row.AI()) ai->SetEnabled(false);
  // The recovery and the chat behaviours can be handed the bot before the match's start: they know
  // their agent from now on (and get the mode with the others, see Initialize).
  for (BaseAI* ai : {static_cast<BaseAI*>(m_AntiStackAI.Get()), static_cast<BaseAI*>(m_ChattingAI.Get())})
    if (ai) {
      ai->Initialize(this, m_Mode.Get());
      ai->SetEnabled(false);
    }
  for (size_t i = 0; i < m_PowerUps.size(); ++i)
    if (!m_PowerUps[i].PowerUp().GetValue())
      Engine::Log::Error("{}: power-up row {} of the bot's agent (m_PowerUps) names no power-up class ('{}')",
                         gameObject()->name(), i, m_PowerUps[i].PowerUp().TypeString());
  if (m_AITypes.empty())
    Engine::Log::Error("{}: the bot's agent lists no behaviour (m_AITypes): it will stand still", gameObject()->name());
  EventHandler::Subscribe(Events::OnMatchStarted, this, &FrameworkNpcAgent::OnMatchStarted);
  EventHandler::Subscribe(gameObject(), CharacterEvents::OnCharacterDeath, this, &FrameworkNpcAgent::OnCharacterDeath);
}

void FrameworkNpcAgent::OnDestroy() {
  EventHandler::Unsubscribe(Events::OnMatchStarted, this, &FrameworkNpcAgent::OnMatchStarted);
  EventHandler::Unsubscribe(gameObject(), CharacterEvents::OnCharacterDeath, this, &FrameworkNpcAgent::OnCharacterDeath);
  WatchPlayer(nullptr);
  if (Toolkit::Scheduler::IsPending(m_InitializeEvent)) Toolkit::Scheduler::Cancel(m_InitializeEvent);
  m_InitializeEvent = nullptr;
}

Controller::Character::PlayerCharacter* FrameworkNpcAgent::Player() const {
  return Controller::Character::PlayerCharacter::Local();
}

void FrameworkNpcAgent::OnMatchStarted() {
  auto* manager = Framework::FrameworkManager::Instance();
  const Framework::GameMatch* match = manager ? manager->CurrentMatch() : nullptr;
  m_Mode = match ? dynamic_cast<Framework::FrameworkMode*>(match->Mode()) : nullptr;
  // A second start (a match restarted on the same bot) replaces the pending initialization.
  if (Toolkit::Scheduler::IsPending(m_InitializeEvent)) Toolkit::Scheduler::Cancel(m_InitializeEvent);
  m_InitializeEvent = Toolkit::Scheduler::Schedule(m_StartAfkTime.GetRandom(), this, &FrameworkNpcAgent::Initialize);
  Controller::Character::PlayerCharacter* player = Player();
  WatchPlayer(player ? player->gameObject() : nullptr);
}

void FrameworkNpcAgent::WatchPlayer(Engine::SceneObject* player) {
  if (Engine::SceneObject* previous = m_WatchedPlayer.Get())
    EventHandler::Unsubscribe(previous, CharacterEvents::OnCharacterDeath, this, &FrameworkNpcAgent::OnPlayerDeath);
  m_WatchedPlayer = player;
  if (player) EventHandler::Subscribe(player, CharacterEvents::OnCharacterDeath, this, &FrameworkNpcAgent::OnPlayerDeath);
}

void FrameworkNpcAgent::Initialize() {
  m_InitializeEvent = nullptr;
  // The recovery and the chat behaviours get the match's mode too: without it their update gate is
  // shut, and a stuck bot would neither jump nor walk out of its corner. They go first, so the mode's
  // steering still belongs to the walking behaviour listed last.
  // A bot the fake chat made type before its start keeps typing until the first behaviour starts.
  for (BaseAI* ai : {static_cast<BaseAI*>(m_AntiStackAI.Get()), static_cast<BaseAI*>(m_ChattingAI.Get())})
    if (ai) {
      ai->Initialize(this, m_Mode.Get());
      if (ai != m_CurrentAI.Get()) ai->SetEnabled(false);
    }
  for (const AITypeData& row : m_AITypes)
    if (BaseAI* ai = row.AI()) {
      ai->Initialize(this, m_Mode.Get());
      ai->SetEnabled(false);
    }
  m_LastTimeChange = Now();
  m_ChangeDelay = m_ChangeAITypeTime.GetRandom();
  SetAIType(GetInitialAI());
  m_IsInitialized = true;
}

BaseAI* FrameworkNpcAgent::GetInitialAI() const { return m_AITypes.empty() ? nullptr : m_AITypes.front().AI(); }

void FrameworkNpcAgent::SetAIType(BaseAI* type) {
  if (BaseAI* current = m_CurrentAI.Get()) {
    current->SetEnabled(false);
    current->OnStop();
    m_CurrentAI = nullptr;
  }
  m_CurrentAI = type;
  if (type) {
    type->OnStart();
    // OnStart may already have handed over to another behaviour (a machine found done, say): only
    // the behaviour still current is enabled.
    if (m_CurrentAI.Get() == type) type->SetEnabled(true);
  }
}

void FrameworkNpcAgent::SetRandomType() { ChangeAIType(m_AITypes); }

void FrameworkNpcAgent::ChangeAIType(const std::vector<AITypeData>& types) {
  const AITypeData row = Probability::GetWeighted(types);
  SetAIType(row.AI());
  m_LastTimeChange = Now();
  m_ChangeDelay = m_ChangeAITypeTime.GetRandom();
}

void FrameworkNpcAgent::Update() {
  if (!m_IsInitialized) return;
  const Controller::Character::NpcCharacter* character = m_Character.Get();
  const Controller::Character::CharacterHealth* health = character ? character->Health() : nullptr;
  if (health && !health->IsAlive()) return;
  // Both timers start at 0: the first power-up attempt comes with the first update.
  if (Now() > m_LastTimeUsePowerUp + m_PowerUpUseDelay) TryUsePowerUp();
  if (Now() > m_LastTimeChange + m_ChangeDelay) SetRandomType();
}

void FrameworkNpcAgent::TryUsePowerUp() {
  // The timer is re-armed whether or not a power-up starts; a refused start waits for the next try.
  m_LastTimeUsePowerUp = Now();
  m_PowerUpUseDelay = m_PowerUpUseRate.GetRandom();
  if (Engine::Random::value() > m_PowerUpUseProbability) return;
  const PowerUpAIData row = Probability::GetWeighted(m_PowerUps);
  // Named classes were checked when the bot woke: an unknown one simply ends the attempt.
  const Engine::TypeInfo* type = Engine::TypeRegistry::Find(row.PowerUp().TypeString());
  Framework::Character::FrameworkCharacter* character = m_FrameworkCharacter.Get();
  if (!type || !character) return;
  if (Framework::Powerups::PowerUp* powerUp = character->GetPowerUp(type->cppType)) character->TryStartPowerUp(powerUp);
}

void FrameworkNpcAgent::OnCharacterDeath(Engine::Vector3, Engine::Vector3, Engine::SceneObject*) { SwitchOff(); }

void FrameworkNpcAgent::OnPlayerDeath(Engine::Vector3, Engine::Vector3, Engine::SceneObject*) { SwitchOff(); }

void FrameworkNpcAgent::SwitchOff() {
  if (BaseAI* current = m_CurrentAI.Get()) current->SetEnabled(false);
  if (Engine::NavMeshAgent* agent = m_NavMeshAgent.Get())
    if (agent->isOnNavMesh()) agent->SetIsStopped(true);
  SetEnabled(false);
  // A start still pending would bring the bot back to life: it goes too.
  if (Toolkit::Scheduler::IsPending(m_InitializeEvent)) Toolkit::Scheduler::Cancel(m_InitializeEvent);
  m_InitializeEvent = nullptr;
  if (const Controller::Character::NpcCharacter* character = m_Character.Get())
    if (const Controller::Character::CharacterLocomotion* motor = character->CharacterLocomotion())
      if (Engine::Rigidbody* body = motor->Rigidbody()) body->SetIsKinematic(true);
}

}  // namespace Framework::AI
